// The values of a statement as the client library carries them: input
// messages built from the values given (their shape decides the layout, one
// kept per shape), and fetched rows read back column by column.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <QVarLengthArray>
#include <ibase.h>

using namespace Firebird;

// The low bit of an SQL type code marks a nullable column and is masked off first. SHORT and LONG
// with a negative escala are Decimal, otherwise Inteiro. INT64 with a negative escala is Decimal
// and without one is Duplo, as leLinha reads every INT64 as a double. Unknown codes are taken as
// Texto.
TipoCampo tipoDe(unsigned tipoSql, int escala)
{
    switch (tipoSql & ~1u) {
    case SQL_VARYING: return TipoCampo::Texto;
    case SQL_TEXT: return TipoCampo::TextoFixo;
    case SQL_SHORT:
    case SQL_LONG: return escala < 0 ? TipoCampo::Decimal : TipoCampo::Inteiro;
    case SQL_INT64: return escala < 0 ? TipoCampo::Decimal : TipoCampo::Duplo;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TipoCampo::Duplo;
    case SQL_TYPE_DATE: return TipoCampo::Data;
    case SQL_TYPE_TIME: return TipoCampo::Hora;
    case SQL_TIMESTAMP: return TipoCampo::DataHora;
    case SQL_BLOB: return TipoCampo::Blob;
    default: return TipoCampo::Texto;
    }
}

// The wire shape comes from the value's Qt type, not from the parameter: a bool goes as an
// integer, and a QByteArray is a blob only when the described parameter is a blob, otherwise text.
Forma formaDe(const QVariant &v, unsigned tipoDescrito)
{
    if (!v.isValid() || v.isNull())
        return {'N'};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return {'I'};
    case QMetaType::Double:
    case QMetaType::Float: return {'D'};
    case QMetaType::QDate: return {'d'};
    case QMetaType::QTime: return {'t'};
    case QMetaType::QDateTime: return {'s'};
    case QMetaType::QByteArray:
        if ((tipoDescrito & ~1u) == SQL_BLOB)
            return {'B'};
        [[fallthrough]];
    default: break;
    }
    // A text's capacity is the smallest power of two from 64 up that holds its length, in bytes
    // for a QByteArray and in characters for a string: 100 characters give 128. Past 32768 the
    // doubling stops and the result is cut to 32765. Texts of nearby lengths therefore share one
    // kept layout.
    const qsizetype n = v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().size();
    unsigned cap = 64;
    while (cap < unsigned(n) && cap < 32768)
        cap *= 2;
    return {'T', qMin(cap, 32765u)};
}

// The input message for these values: the statement's own parameter types,
// except where a value goes as another type (text, integer, ...), which the
// database converts as it converts a literal.
MensagemEntrada &ConexaoFirebird::Privado::mensagem(ThrowStatusWrapper &st, ComandoPreparado &c, const ValoresSql &valores)
{
    // A count mismatch throws before any layout is built or looked up.
    if (unsigned(valores.size()) != c.nEntrada)
        throw EFirebirdError(QStringLiteral("The statement takes %1 values, %2 were given")
                                 .arg(c.nEntrada)
                                 .arg(valores.size()));
    // The signature has one letter per value and, for a text, its capacity and a comma: the values
    // 5, "abc" and null give IT64,N.
    QVarLengthArray<char, 64> forma;
    QList<Forma> formas;
    formas.reserve(c.nEntrada);
    for (unsigned i = 0; i < c.nEntrada; ++i) {
        const Forma f = formaDe(valores[int(i)], c.tiposEntrada[int(i)]);
        formas.append(f);
        forma.append(f.tipo);
        if (f.tipo == 'T') {
            char capacidade[16];
            const int n = std::snprintf(capacidade, sizeof capacidade, "%u,", f.capacidade);
            forma.append(capacidade, n);
        }
    }
    const QByteArrayView vista(forma.constData(), forma.size());
    // When the same shape is sent again, the last layout is taken without a hash lookup; a set
    // meta shows that one was built.
    if (c.ultimaMensagem.meta && c.ultimaAssinatura == vista)
        return c.ultimaMensagem;
    const QByteArray assinatura = vista.toByteArray();
    auto it = c.mensagens.find(assinatura);
    if (it != c.mensagens.end()) {
        c.ultimaAssinatura = assinatura;
        c.ultimaMensagem = *it;
        return c.ultimaMensagem;
    }
    MensagemEntrada m;
    m.formas = formas;
    // A new layout starts from the statement's described parameters and retypes each one by its
    // shape, each marked nullable (type | 1) so that a null indicator can be sent. A null keeps
    // the described type and a blob the described subtype. A text becomes a VARYING of its
    // capacity, with the described character set only where the parameter is itself text, else 0.
    IMetadataBuilder *b = c.entrada->getBuilder(&st);
    try {
        for (unsigned i = 0; i < c.nEntrada; ++i) {
            const Forma &f = formas[int(i)];
            const unsigned descrito = c.tiposEntrada[int(i)] & ~1u;
            auto define = [&](unsigned tipo, unsigned tam) {
                b->setType(&st, i, tipo | 1u);
                b->setLength(&st, i, tam);
                b->setScale(&st, i, 0);
            };
            switch (f.tipo) {
            case 'N': b->setType(&st, i, c.tiposEntrada[int(i)] | 1u); break;
            case 'I': define(SQL_INT64, 8); break;
            case 'D': define(SQL_DOUBLE, 8); break;
            case 'd': define(SQL_TYPE_DATE, 4); break;
            case 't': define(SQL_TYPE_TIME, 4); break;
            case 's': define(SQL_TIMESTAMP, 8); break;
            case 'B': define(SQL_BLOB, 8); b->setSubType(&st, i, int(c.subtiposEntrada[int(i)])); break;
            case 'T':
                define(SQL_VARYING, f.capacidade);
                b->setCharSet(&st, i, descrito == SQL_TEXT || descrito == SQL_VARYING ? c.charsetsEntrada[int(i)] : 0);
                break;
            }
        }
        m.meta = b->getMetadata(&st);
        b->release();
    } catch (...) {
        b->release();
        throw;
    }
    // Offsets and null offsets are read once here, so preenche places values without asking the
    // metadata again.
    for (unsigned i = 0; i < c.nEntrada; ++i) {
        m.offsets.append(m.meta->getOffset(&st, i));
        m.nulos.append(m.meta->getNullOffset(&st, i));
    }
    m.tamanho = m.meta->getMessageLength(&st);
    // The layout is kept both in the hash and as the last one. The reference returned is to
    // ultimaMensagem, so it holds only until the next call for the same statement.
    c.mensagens.insert(assinatura, m);
    c.ultimaAssinatura = assinatura;
    c.ultimaMensagem = m;
    return c.ultimaMensagem;
}

QByteArray ConexaoFirebird::Privado::preenche(ThrowStatusWrapper &st, ITransaction *tr, const MensagemEntrada &m, const ValoresSql &valores)
{
    // Expects the layout that mensagem built for these same values. The buffer starts zeroed at
    // the message's length. Each value gets its null indicator, -1 for a null and 0 otherwise, and
    // then its data at its offset.
    QByteArray buffer(int(m.tamanho), '\0');
    unsigned char *b = reinterpret_cast<unsigned char *>(buffer.data());
    IUtil *util = master->getUtilInterface();
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores[i];
        unsigned char *p = b + m.offsets[i];
        const short nulo = m.formas[i].tipo == 'N' ? -1 : 0;
        std::memcpy(b + m.nulos[i], &nulo, sizeof nulo);
        switch (m.formas[i].tipo) {
        case 'N': break;
        case 'I': {
            const qint64 x = v.toLongLong();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 'D': {
            const double x = v.toDouble();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 'd': {
            const QDate d = v.toDate();
            const ISC_DATE x = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 't': {
            const QTime t = v.toTime();
            // The client's time fraction counts tenths of a millisecond, hence msec times 10:
            // 12:00:00.250 is sent with fraction 2500.
            const ISC_TIME x = util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                unsigned(t.msec()) * 10);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 's': {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                unsigned(dt.date().day()));
            x.timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case 'B': {
            const QByteArray dados = v.toByteArray();
            ISC_QUAD id;
            // A blob is created in the statement's transaction and written in segments of at most
            // 32768 bytes: 70000 bytes go as 32768, 32768 and 4464. An empty one is created with
            // no segment. Only its id goes into the message.
            IBlob *blob = anexo->createBlob(&st, tr, &id, 0, nullptr);
            for (qsizetype pos = 0; pos < dados.size(); pos += 32768)
                blob->putSegment(&st, unsigned(qMin<qsizetype>(32768, dados.size() - pos)), dados.constData() + pos);
            blob->close(&st);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        case 'T': {
            // A QByteArray is sent as it is, and a string as ParaWin1252 makes it. The two-byte
            // length written first is bounded by the capacity, and only that many bytes follow.
            const QByteArray texto = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ParaWin1252(v.toString());
            const short n = short(qMin<qsizetype>(texto.size(), m.formas[i].capacidade));
            std::memcpy(p, &n, sizeof n);
            std::memcpy(p + 2, texto.constData(), size_t(n));
            break;
        }
        }
    }
    return buffer;
}

QByteArray ConexaoFirebird::Privado::leBlob(ThrowStatusWrapper &st, ITransaction *tr, ISC_QUAD *id)
{
    // Reads in pieces of up to 32768 bytes. RESULT_SEGMENT means a segment was longer than the
    // piece and only partly read, so the loop goes on; any other result, such as the end of the
    // blob, stops it. Errors throw through st.
    IBlob *blob = anexo->openBlob(&st, tr, id, 0, nullptr);
    QByteArray dados;
    char pedaco[32768];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            dados.append(pedaco, lidos);
        else
            break;
    }
    blob->close(&st);
    return dados;
}

// One fetched row, column by column as described.
void ConexaoFirebird::Privado::leLinha(ThrowStatusWrapper &st, ITransaction *tr, const ComandoPreparado &c, const unsigned char *b,
             QList<QVariant> &linha)
{
    IUtil *util = master->getUtilInterface();
    // linha is cleared and reused, so a caller may pass the same list for every row.
    linha.clear();
    linha.reserve(c.infoSaida.size());
    for (const InfoSaida &in : c.infoSaida) {
        if (*reinterpret_cast<const short *>(b + in.nulo)) {
            linha.append(QVariant());
            continue;
        }
        const unsigned char *p = b + in.offset;
        // A negative escala divides by its power of ten: escala -2 with a stored 12345 gives
        // 123.45.
        const double fator = in.escala < 0 ? std::pow(10.0, -in.escala) : 1.0;
        switch (in.tipo & ~1u) {
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, p, sizeof len);
            // A VARYING carries a two-byte length before its bytes; a fixed CHAR below is read at
            // its full described length, padding included.
            linha.append(DeWin1252(reinterpret_cast<const char *>(p + 2), len));
            break;
        }
        case SQL_TEXT: linha.append(DeWin1252(reinterpret_cast<const char *>(p), int(in.tam))); break;
        // SHORT and LONG without a scale come back as int and with one as double; INT64 is always
        // a double.
        case SQL_SHORT: {
            short v;
            std::memcpy(&v, p, sizeof v);
            linha.append(in.escala < 0 ? QVariant(v / fator) : QVariant(int(v)));
            break;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            linha.append(in.escala < 0 ? QVariant(v / fator) : QVariant(int(v)));
            break;
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            linha.append(QVariant(double(v) / fator));
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, p, sizeof v);
            linha.append(QVariant(double(v)));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, sizeof v);
            linha.append(QVariant(v));
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE v;
            std::memcpy(&v, p, sizeof v);
            unsigned a, m, dd;
            util->decodeDate(v, &a, &m, &dd);
            linha.append(QDate(int(a), int(m), int(dd)));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME v;
            std::memcpy(&v, p, sizeof v);
            unsigned h, mi, s, f;
            util->decodeTime(v, &h, &mi, &s, &f);
            // The fraction, in tenths of a millisecond, is divided by 10 to get milliseconds, and
            // the last digit is dropped.
            linha.append(QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP v;
            std::memcpy(&v, p, sizeof v);
            unsigned a, m, dd, h, mi, s, f;
            util->decodeDate(v.timestamp_date, &a, &m, &dd);
            util->decodeTime(v.timestamp_time, &h, &mi, &s, &f);
            linha.append(QDateTime(QDate(int(a), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10))));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            // A blob column is read whole, in the transaction the row was fetched in, before the
            // next column.
            linha.append(leBlob(st, tr, &id));
            break;
        }
        // A type not handled above comes back as null.
        default: linha.append(QVariant());
        }
    }
}
