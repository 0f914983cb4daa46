/*
 * Runs SQL against Firebird through its object interface, with one connection per object. The
 * public calls (executa, percorre, consulta, aplica, executaRetendo) each call conecta first. They
 * then pass through Privado: prepara returns a statement kept by its text (at most 256, least
 * recently used dropped), mensagem builds an input layout for the shapes of the values given,
 * preenche fills it, the engine runs it, and leLinha turns each fetched row into QVariants.
 * Selections share one long-lived read-only transaction, while each write call takes a transaction
 * of its own. Process-wide state sits behind mutexes or an atomic: the registry of live
 * connections that cancelling walks, the default lock wait, and the client libraries loaded by
 * name. desconecta releases the held transaction, the read transaction and every kept statement
 * before it detaches.
 */
#include "data/firebird.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/textos.h"
#include "data/causaerro.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace {

// The cache is keyed by the name as given, not by the resolved path. The library stays loaded
// after the QLibrary goes out of scope, because QLibrary does not unload on destruction, so the
// IMaster pointers in the cache stay usable.
IMaster *mestre(const QString &biblioteca)
{
    // On this platform the location file names a Windows library: when no such
    // file exists the system's client library is used; a file that exists must
    // load as a client library, else the connection fails with the loader's text.
    static QMutex trava;
    static QHash<QString, IMaster *> carregados;
    QMutexLocker l(&trava);
    // An empty name, or a name whose file is absent, falls through to the client linked into the
    // program.
    if (!biblioteca.isEmpty() && QFileInfo::exists(CaminhoLocal(biblioteca))) {
        if (IMaster *m = carregados.value(biblioteca, nullptr))
            return m;
        QLibrary lib(CaminhoLocal(biblioteca));
        using Funcao = IMaster *(*)();
        auto f = reinterpret_cast<Funcao>(lib.resolve("fb_get_master_interface"));
        if (!f)
            throw EFirebirdError(lib.errorString());
        IMaster *m = f();
        carregados.insert(biblioteca, m);
        return m;
    }
    return fb_get_master_interface();
}

// The engine's status is formatted into a fixed buffer of 2048 bytes, then decoded as Windows-1252
// and trimmed.
QString textoStatus(IMaster *m, IStatus *status)
{
    char buffer[2048];
    m->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    return DeWin1252(QByteArray(buffer)).trimmed();
}

// A selection reads in a read-only read-committed transaction: it sees the same
// committed data, and the engine starts it pre-committed, so its end writes
// nothing (a write transaction's commit costs a synchronous page write under
// forced writes, for every read). Both wait for locks, up to the lock timeout.
QByteArray tpb(bool escrita, int esperaSegundos)
{
    // Example: escrita true with esperaSegundos 10 gives version3, write, read_committed,
    // rec_version, wait, lock_timeout, 4, 10, 0, 0, 0. With esperaSegundos 0 no timeout is
    // written, so a wait on a lock has no limit.
    QByteArray t;
    t.append(char(isc_tpb_version3));
    t.append(char(escrita ? isc_tpb_write : isc_tpb_read));
    t.append(char(isc_tpb_read_committed));
    t.append(char(isc_tpb_rec_version));
    t.append(char(isc_tpb_wait));
    if (esperaSegundos > 0) {
        // Length byte, then the value in little-endian order.
        t.append(char(isc_tpb_lock_timeout));
        t.append(char(4));
        for (int i = 0; i < 4; ++i)
            t.append(char((quint32(esperaSegundos) >> (8 * i)) & 0xff));
    }
    return t;
}

// The process-wide lock wait in seconds, used by any connection whose own m_esperaBloqueio is
// negative.
std::atomic<int> g_esperaPadrao{kEsperaBloqueioSegundos};

// The process's live connections, for cancelling what they run.
QMutex &travaRegistro()
{
    // Function-local statics are built on first use, so a connection made during static
    // initialisation still finds the registry and its mutex.
    static QMutex m;
    return m;
}
QSet<ConexaoFirebird *> &registro()
{
    static QSet<ConexaoFirebird *> r;
    return r;
}

CausaErro causaDe(IStatus *status)
{
    return ClassificaErroBanco(status->getErrors());
}

// The held transaction of executaRetendo: a lock it cannot take is refused at once.
const unsigned char kTpbRetida[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};

TipoCampo tipoDe(unsigned tipoSql, int escala)
{
    // Masking bit 0 drops the nullable flag. A negative scale marks an exact numeric. A BIGINT
    // with scale 0 is typed Duplo, matching leLinha, which returns every INT64 as a double.
    // Unknown types are typed as text.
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

} // namespace

namespace {

// A value's shape in an input message: the type sent, and for a text its
// capacity (so that a few messages serve every length).
struct Forma {
    // The letter is also the character written into a message's signature.
    char tipo; // N null, T text, I integer, D double, d date, t time, s timestamp, B blob
    unsigned capacidade = 0;
};

// Null and invalid values travel as 'N' whatever the parameter's type. Bool goes as an integer. A
// QByteArray goes as a blob only when the parameter is described as a blob; anything else goes as
// text.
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
    // For a QByteArray the length counts bytes; for anything else it counts the characters of its
    // string form.
    const qsizetype n = v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().size();
    // The capacity doubles from 64 until it covers the length. For example, 100 gives 128, 5000
    // gives 8192, and 40000 stops at 32768 and is lowered to 32765. Grouping lengths this way
    // keeps the number of distinct layouts per statement small.
    unsigned cap = 64;
    while (cap < unsigned(n) && cap < 32768)
        cap *= 2;
    return {'T', qMin(cap, 32765u)};
}

// One layout per signature: the built metadata, each parameter's data and null-indicator offsets,
// the shapes it was built for, and the total buffer length.
struct MensagemEntrada {
    IMessageMetadata *meta = nullptr;
    QList<unsigned> offsets, nulos;
    QList<Forma> formas;
    unsigned tamanho = 0;
};

// One output column as described: the type with its nullable bit, the byte length, the data and
// null offsets, and the scale (negative for decimals).
struct InfoSaida {
    unsigned tipo, tam, offset, nulo;
    int escala;
};

// The engine reports a row lock that outlived the lock timeout as an update
// conflict ("deadlock", "update conflicts with concurrent update"), the same
// words as a row that another transaction changed and committed while this one
// waited. A conflict that came after waiting the whole timeout is the former
// (the lock manager counts whole seconds, so the wait may be up to one short).
CausaErro causaDaEscrita(IStatus *status, qint64 msEsperados, int esperaSegundos)
{
    // Example: with a lock wait of 10 s, a conflict after 9000 ms meets the 8900 ms threshold and
    // is reported as a lock wait that ran out; a conflict after 200 ms stays an update conflict.
    // With a wait of 0 nothing is ever reclassified.
    const CausaErro c = causaDe(status);
    if (c == CausaErro::ConflitoDeAtualizacao && esperaSegundos > 0
        && msEsperados >= (esperaSegundos - 1) * 1000LL - 100)
        return CausaErro::EsperaDeBloqueioEsgotada;
    return c;
}

} // namespace

// A statement prepared once and kept: its described parameters and columns,
// and one input message layout per shape of values it was given.
struct ComandoPreparado {
    IStatement *stmt = nullptr;
    IMessageMetadata *entrada = nullptr;
    IMessageMetadata *saida = nullptr;
    unsigned nEntrada = 0;
    QList<unsigned> tiposEntrada, charsetsEntrada, subtiposEntrada;
    QList<InfoSaida> infoSaida;
    QList<ColunaResultado> colunas;
    unsigned tamSaida = 0;
    bool temCursor = false;
    // Layouts keyed by the signature that mensagem builds from the values' shapes.
    QHash<QByteArray, MensagemEntrada> mensagens;

    // The layouts and metadata are released first, then the statement is freed. If free fails,
    // only the reference is released, so the statement object is always given up and no exception
    // leaves this method.
    void libera(IMaster *master)
    {
        ThrowStatusWrapper st(master->getStatus());
        for (MensagemEntrada &m : mensagens)
            if (m.meta)
                m.meta->release();
        mensagens.clear();
        if (entrada)
            entrada->release();
        if (saida)
            saida->release();
        entrada = saida = nullptr;
        try {
            if (stmt)
                stmt->free(&st);
        } catch (const FbException &) {
            stmt->release();
        }
        stmt = nullptr;
    }
};

struct ConexaoFirebird::Privado {
    IMaster *master = nullptr;
    IAttachment *anexo = nullptr;
    // Taken by conecta when it publishes the attachment, by desconecta across the detach, and by
    // cancelaOperacao. A cancel from another thread therefore sees either no attachment or a whole
    // one.
    QMutex travaAnexo; // the attachment's life against a cancel from another thread

    // Prepared statements by text, the most recently used last.
    static constexpr int kMaximoComandos = 256;
    // comandos and usoRecente always hold the same texts; prepara and esquece update both
    // together.
    QHash<QByteArray, ComandoPreparado *> comandos;
    QList<QByteArray> usoRecente;
    ITransaction *retida = nullptr; // executaRetendo's open transaction

    QString erro(const FbException &e) const { return textoStatus(master, e.getStatus()); }
    [[noreturn]] void lanca(const FbException &e) const
    {
        throw EFirebirdError(erro(e), causaDe(e.getStatus()));
    }

    // Called from catch blocks, so it must not throw. A close or rollback that fails only drops
    // the reference.
    void descarta(IResultSet *cursor, ITransaction *tr) const
    {
        ThrowStatusWrapper st(master->getStatus());
        try {
            if (cursor)
                cursor->close(&st);
        } catch (const FbException &) {
            cursor->release();
        }
        try {
            if (tr)
                tr->rollback(&st);
        } catch (const FbException &) {
            tr->release();
        }
    }

    // Selections share one read-only read-committed transaction: each
    // statement in it sees what was committed when it runs, exactly as a
    // transaction of its own would, and the engine keeps such a transaction
    // pre-committed, so it holds nothing back. Renewed now and then, dropped on
    // any error.
    ITransaction *leitura = nullptr;
    // Counts the uses since the read transaction started; transacaoDeLeitura resets it when it
    // starts a new one.
    int usosLeitura = 0;
    static constexpr int kUsosPorLeitura = 2000;

    // The first call starts the transaction with the count at 0, and each later call adds one. The
    // call that brings the count to 2001 (the 2002nd call) commits the transaction and starts a
    // fresh one, so one read transaction serves 2001 selections.
    ITransaction *transacaoDeLeitura(ThrowStatusWrapper &st, int espera)
    {
        if (leitura && ++usosLeitura > kUsosPorLeitura)
            encerraLeitura();
        if (!leitura) {
            leitura = inicia(st, false, espera);
            usosLeitura = 0;
        }
        return leitura;
    }
    void encerraLeitura()
    {
        if (!leitura)
            return;
        ThrowStatusWrapper st(master->getStatus());
        try {
            // The transaction is read-only, so this commit writes nothing; the count of uses is
            // what ends it.
            leitura->commit(&st);
        } catch (const FbException &) {
            leitura->release();
        }
        leitura = nullptr;
    }
    void descartaLeitura()
    {
        if (!leitura)
            return;
        // Used after an error: the shared transaction is rolled back and the next selection starts
        // a new one.
        descarta(nullptr, leitura);
        leitura = nullptr;
    }

    ITransaction *inicia(ThrowStatusWrapper &st, bool escrita, int espera)
    {
        const QByteArray t = tpb(escrita, espera);
        // Each call builds its parameter buffer through tpb, with the lock wait in force at that
        // moment.
        return anexo->startTransaction(&st, unsigned(t.size()), reinterpret_cast<const unsigned char *>(t.constData()));
    }

    void liberaComandos()
    {
        // Must run before the detach, because freeing a statement needs its attachment.
        for (ComandoPreparado *c : std::as_const(comandos)) {
            c->libera(master);
            delete c;
        }
        comandos.clear();
        usoRecente.clear();
    }

    void esquece(const QByteArray &texto)
    {
        if (ComandoPreparado *c = comandos.take(texto)) {
            c->libera(master);
            delete c;
        }
        // The text is removed from the recency list even when no statement was kept for it.
        usoRecente.removeOne(texto);
    }

    // The kept statement for a text, prepared now if needed.
    ComandoPreparado *prepara(ThrowStatusWrapper &st, ITransaction *tr, const QByteArray &texto, bool &novo)
    {
        // A hit moves the text to the end of the recency list, unless it is already last.
        // usoRecente is never empty while comandos holds a statement.
        if (ComandoPreparado *c = comandos.value(texto, nullptr)) {
            if (usoRecente.last() != texto) {
                usoRecente.removeOne(texto);
                usoRecente.append(texto);
            }
            novo = false;
            return c;
        }
        // novo is set before preparing, so that a failure during a fresh prepare is never taken by
        // the callers as a stale kept statement.
        novo = true;
        auto *c = new ComandoPreparado;
        try {
            // Dialect 3, with the metadata fetched along with the prepare.
            c->stmt = anexo->prepare(&st, tr, unsigned(texto.size()), texto.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA);
            c->entrada = c->stmt->getInputMetadata(&st);
            c->nEntrada = c->entrada->getCount(&st);
            for (unsigned i = 0; i < c->nEntrada; ++i) {
                c->tiposEntrada.append(c->entrada->getType(&st, i));
                c->charsetsEntrada.append(c->entrada->getCharSet(&st, i));
                c->subtiposEntrada.append(unsigned(c->entrada->getSubType(&st, i)));
            }
            c->saida = c->stmt->getOutputMetadata(&st);
            const unsigned n = c->saida->getCount(&st);
            for (unsigned i = 0; i < n; ++i) {
                InfoSaida in{c->saida->getType(&st, i), c->saida->getLength(&st, i), c->saida->getOffset(&st, i),
                             c->saida->getNullOffset(&st, i), c->saida->getScale(&st, i)};
                c->infoSaida.append(in);
                ColunaResultado col;
                col.nome = DeWin1252(QByteArray(c->saida->getAlias(&st, i)));
                // The column keeps the scale as a count of decimal places: engine scale -2 becomes
                // 2.
                col.escala = -in.escala;
                col.tipo = tipoDe(in.tipo, in.escala);
                col.tamanho = int(in.tam);
                c->colunas.append(col);
            }
            c->tamSaida = c->saida->getMessageLength(&st);
            // Tells percorre whether to open a cursor or to execute once and read a single row.
            c->temCursor = (c->stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        } catch (...) {
            c->libera(master);
            delete c;
            throw;
        }
        comandos.insert(texto, c);
        usoRecente.append(texto);
        // The 257th distinct text evicts the least recently used statement, which is freed at
        // once.
        while (usoRecente.size() > kMaximoComandos)
            esquece(usoRecente.first());
        return c;
    }

    // The input message for these values: the statement's own parameter types,
    // except where a value goes as another type (text, integer, ...), which the
    // database converts as it converts a literal.
    MensagemEntrada &mensagem(ThrowStatusWrapper &st, ComandoPreparado &c, const ValoresSql &valores)
    {
        if (unsigned(valores.size()) != c.nEntrada)
            throw EFirebirdError(QStringLiteral("The statement takes %1 values, %2 were given")
                                     .arg(c.nEntrada)
                                     .arg(valores.size()));
        // Example: the values (42, "abc", null) give the shapes I, T with capacity 64, and N, so
        // the signature is "IT64,N". A later call with (7, "xyz", null) reuses the same layout.
        QByteArray assinatura;
        QList<Forma> formas;
        for (unsigned i = 0; i < c.nEntrada; ++i) {
            const Forma f = formaDe(valores[int(i)], c.tiposEntrada[int(i)]);
            formas.append(f);
            assinatura.append(f.tipo);
            if (f.tipo == 'T')
                assinatura.append(QByteArray::number(f.capacidade)).append(',');
        }
        auto it = c.mensagens.find(assinatura);
        if (it != c.mensagens.end())
            return *it;
        MensagemEntrada m;
        m.formas = formas;
        // The builder starts from the described parameters, so only the types, lengths and scales
        // set below change.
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
                // A null keeps the described type, marked nullable, so its indicator can say null.
                case 'N': b->setType(&st, i, c.tiposEntrada[int(i)] | 1u); break;
                // Every integer goes as BIGINT and every floating value as DOUBLE, whatever the
                // column's type, and the engine converts on assignment.
                case 'I': define(SQL_INT64, 8); break;
                case 'D': define(SQL_DOUBLE, 8); break;
                case 'd': define(SQL_TYPE_DATE, 4); break;
                case 't': define(SQL_TYPE_TIME, 4); break;
                case 's': define(SQL_TIMESTAMP, 8); break;
                case 'B': define(SQL_BLOB, 8); b->setSubType(&st, i, int(c.subtiposEntrada[int(i)])); break;
                case 'T':
                    define(SQL_VARYING, f.capacidade);
                    // Text for a text parameter keeps that column's character set. Text for any
                    // other type gets set 0 (NONE), which the engine converts as it would a
                    // literal.
                    b->setCharSet(&st, i, descrito == SQL_TEXT || descrito == SQL_VARYING ? c.charsetsEntrada[int(i)] : 0);
                    break;
                }
            }
            m.meta = b->getMetadata(&st);
            // The builder is released on both paths. The offsets are then read from the finished
            // metadata, not from the builder.
            b->release();
        } catch (...) {
            b->release();
            throw;
        }
        for (unsigned i = 0; i < c.nEntrada; ++i) {
            m.offsets.append(m.meta->getOffset(&st, i));
            m.nulos.append(m.meta->getNullOffset(&st, i));
        }
        m.tamanho = m.meta->getMessageLength(&st);
        return *c.mensagens.insert(assinatura, m);
    }

    QByteArray preenche(ThrowStatusWrapper &st, ITransaction *tr, const MensagemEntrada &m, const ValoresSql &valores)
    {
        // The buffer starts zeroed, and every parameter gets its null indicator written: -1 for
        // null, 0 otherwise.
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
                // ISC_TIME counts ten-thousandths of a second, so 250 ms is written as 2500.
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
                // The blob is created in the statement's own transaction and written in segments
                // of at most 32768 bytes. For example, 70000 bytes go as 32768, 32768 and 4464.
                // Only its id goes into the message.
                IBlob *blob = anexo->createBlob(&st, tr, &id, 0, nullptr);
                for (qsizetype pos = 0; pos < dados.size(); pos += 32768)
                    blob->putSegment(&st, unsigned(qMin<qsizetype>(32768, dados.size() - pos)), dados.constData() + pos);
                blob->close(&st);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case 'T': {
                // A QByteArray is sent as its bytes; a string is converted to Windows-1252 first.
                // The two-byte length comes first, then the bytes.
                const QByteArray texto = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ParaWin1252(v.toString());
                // At most the capacity is copied, which formaDe caps at 32765.
                const short n = short(qMin<qsizetype>(texto.size(), m.formas[i].capacidade));
                std::memcpy(p, &n, sizeof n);
                std::memcpy(p + 2, texto.constData(), size_t(n));
                break;
            }
            }
        }
        return buffer;
    }

    // The blob is read in the transaction given, since a blob id is only meaningful there. Reading
    // ends at the first result that is neither a full nor a partial segment (no more data).
    QByteArray leBlob(ThrowStatusWrapper &st, ITransaction *tr, ISC_QUAD *id)
    {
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
    void leLinha(ThrowStatusWrapper &st, ITransaction *tr, const ComandoPreparado &c, const unsigned char *b,
                 QList<QVariant> &linha)
    {
        // linha is cleared and refilled, so a caller may reuse one list for every row.
        IUtil *util = master->getUtilInterface();
        linha.clear();
        linha.reserve(c.infoSaida.size());
        for (const InfoSaida &in : c.infoSaida) {
            // A non-zero null indicator gives an invalid QVariant, whatever the column's type.
            if (*reinterpret_cast<const short *>(b + in.nulo)) {
                linha.append(QVariant());
                continue;
            }
            const unsigned char *p = b + in.offset;
            // Example: with scale -2 the factor is 100, and a stored 12345 is returned as 123.45.
            const double fator = in.escala < 0 ? std::pow(10.0, -in.escala) : 1.0;
            switch (in.tipo & ~1u) {
            case SQL_VARYING: {
                short len;
                std::memcpy(&len, p, sizeof len);
                // VARCHAR data starts with a two-byte length, and only that many bytes are
                // decoded.
                linha.append(DeWin1252(reinterpret_cast<const char *>(p + 2), len));
                break;
            }
            // CHAR is decoded at its full described width, padding included.
            case SQL_TEXT: linha.append(DeWin1252(reinterpret_cast<const char *>(p), int(in.tam))); break;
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
                // The fraction comes back in ten-thousandths and is divided by 10 to give
                // milliseconds.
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
                linha.append(leBlob(st, tr, &id));
                break;
            }
            default: linha.append(QVariant());
            }
        }
    }
};

ConexaoFirebird::ConexaoFirebird(QString nome) : m_nome(std::move(nome)), d(new Privado)
{
    QMutexLocker l(&travaRegistro());
    // Registered from construction, so cancelaTodasAsOperacoes reaches a connection even before it
    // has attached.
    registro().insert(this);
}

ConexaoFirebird::~ConexaoFirebird()
{
    {
        QMutexLocker l(&travaRegistro());
        // Unregistered before disconnecting, so a cancel from another thread no longer reaches
        // this object. Errors from the disconnect are swallowed so the destructor never throws.
        registro().remove(this);
    }
    try {
        desconecta();
    } catch (...) {
    }
}

void ConexaoFirebird::defineParametro(const QString &chave, const QString &valor)
{
    // Keys match without regard to case. A match is replaced in place, new spelling included, and
    // keeps its position.
    for (auto &p : m_parametros)
        if (p.first.compare(chave, Qt::CaseInsensitive) == 0) {
            p = {chave, valor};
            return;
        }
    m_parametros.append({chave, valor});
}

QString ConexaoFirebird::parametro(const QString &chave) const
{
    for (const auto &p : m_parametros)
        if (p.first.compare(chave, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

QStringList ConexaoFirebird::parametros() const
{
    QStringList l;
    for (const auto &p : m_parametros)
        l << p.first + QLatin1Char('=') + p.second;
    return l;
}

// Examples: ":dados/x.bd" gives CaminhoLocal("dados/x.bd"), "C:/x.bd" (colon at index 1) gives
// CaminhoLocal of the whole string, and "servidor:/db/x.bd" is returned as it is.
QString ConexaoFirebird::destinoBanco(const QString &banco)
{
    const qsizetype dois = banco.indexOf(QLatin1Char(':'));
    if (dois == 0)
        return CaminhoLocal(banco.mid(1));  // empty host: embedded engine
    if (dois == 1 || dois < 0)
        return CaminhoLocal(banco);         // a plain local path (with a drive letter or not)
    return banco;                           // host:path for that server, unchanged
}

bool ConexaoFirebird::conectada() const { return d->anexo != nullptr; }

int ConexaoFirebird::esperaBloqueio() const { return m_esperaBloqueio >= 0 ? m_esperaBloqueio : g_esperaPadrao.load(); }
// Negative values are stored as 0, which tpb turns into a wait with no limit.
void ConexaoFirebird::defineEsperaBloqueioPadrao(int segundos) { g_esperaPadrao = qMax(0, segundos); }
int ConexaoFirebird::esperaBloqueioPadrao() { return g_esperaPadrao.load(); }
int ConexaoFirebird::comandosPreparados() const { return int(d->comandos.size()); }

void ConexaoFirebird::conecta()
{
    // Repeated calls do nothing while attached. The client library is chosen on the first attach
    // after each disconnect.
    if (d->anexo)
        return;
    d->master = mestre(m_biblioteca);
    ThrowStatusWrapper st(d->master->getStatus());
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = d->master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, ParaWin1252(parametro(QStringLiteral("User_Name"))).constData());
        dpb->insertString(&st, isc_dpb_password, ParaWin1252(parametro(QStringLiteral("Password"))).constData());
        const QString papel = parametro(QStringLiteral("RoleName"));
        if (!papel.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, ParaWin1252(papel).constData());
        // Without ServerCharSet the connection uses WIN1252, which matches the Windows-1252
        // conversions used for all text here. Without a numeric SQLDialect it uses dialect 3.
        QString cs = parametro(QStringLiteral("ServerCharSet"));
        dpb->insertString(&st, isc_dpb_lc_ctype, (cs.isEmpty() ? QByteArray("WIN1252") : cs.toUpper().toLatin1()).constData());
        bool ok = false;
        const int dialeto = parametro(QStringLiteral("SQLDialect")).toInt(&ok);
        dpb->insertInt(&st, isc_dpb_sql_dialect, ok ? dialeto : 3);
        // The file name is the platform's (UTF-8 here, the ANSI code page on
        // Windows), not Windows-1252 text: a root under an accented folder opens.
        const QByteArray caminho = QFile::encodeName(destinoBanco(parametro(QStringLiteral("Database"))));
        IProvider *prov = d->master->getDispatcher();
        IAttachment *anexo = prov->attachDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // The provider is released once the attachment exists; the attachment is kept on its own.
        prov->release();
        dpb->dispose();
        dpb = nullptr;
        // The attachment is published only after the attach succeeds, and under the lock that
        // cancelaOperacao takes.
        QMutexLocker l(&d->travaAnexo);
        d->anexo = anexo;
    } catch (const FbException &e) {
        // The message is taken from the exception's status before the parameter block is disposed.
        const QString msg = d->erro(e);
        if (dpb)
            dpb->dispose();
        throw EFirebirdError(msg, causaDe(e.getStatus()));
    }
}

void ConexaoFirebird::desconecta()
{
    if (!d->anexo)
        return;
    // The order matters: the held transaction is rolled back, the read transaction committed, and
    // the kept statements freed, all before the detach they depend on.
    liberaRetida();
    d->encerraLeitura();
    d->liberaComandos();
    // The lock is held across the detach, so a concurrent cancel never uses an attachment being
    // detached.
    QMutexLocker l(&d->travaAnexo);
    ThrowStatusWrapper st(d->master->getStatus());
    try {
        d->anexo->detach(&st);
    } catch (const FbException &) {
        // If the detach fails, the reference is still dropped and the attachment is marked gone.
        d->anexo->release();
    }
    d->anexo = nullptr;
}

// May be called from another thread while this connection runs a statement. The non-throwing
// status wrapper means a cancel that finds nothing running raises nothing, and that status is
// disposed here.
void ConexaoFirebird::cancelaOperacao()
{
    QMutexLocker l(&d->travaAnexo);
    if (!d->anexo)
        return;
    IStatus *status = d->master->getStatus();
    CheckStatusWrapper st(status);
    d->anexo->cancelOperation(&st, fb_cancel_raise); // nothing running: nothing to cancel
    status->dispose();
}

// The registry lock is held while f runs, and QMutex is not recursive, so f must not construct or
// destroy a connection. The count returned is the number of connections visited.
int ConexaoFirebird::paraCadaConexao(const std::function<void(ConexaoFirebird &)> &f)
{
    QMutexLocker l(&travaRegistro());
    for (ConexaoFirebird *c : std::as_const(registro()))
        f(*c);
    return int(registro().size());
}

int ConexaoFirebird::cancelaTodasAsOperacoes()
{
    return paraCadaConexao([](ConexaoFirebird &c) { c.cancelaOperacao(); });
}

namespace {
// A statement kept by the connection may have been prepared before another
// program changed the tables it names: the engine then refuses to run it, and
// it is prepared again once.
bool comandoObsoleto(IStatus *status)
{
    // The status vector holds tagged pairs, except cstring arguments, which take three slots (tag,
    // length, pointer). The walk stops at isc_arg_end.
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds
            && (v[1] == isc_bad_req_handle || v[1] == isc_req_sync || v[1] == isc_obj_in_use
                || v[1] == isc_bad_stmt_handle || v[1] == isc_dsql_cursor_err))
            return true;
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}
} // namespace

// Each call runs in a write transaction of its own, committed before the count of affected rows is
// returned. Any failure rolls it back.
int ConexaoFirebird::executa(const QString &sql, const ValoresSql &valores)
{
    conecta();
    const QByteArray texto = ParaWin1252(sql);
    QElapsedTimer relogio;
    // Only attempt 0 can retry. After esquece, the next attempt prepares afresh (novo stays true),
    // so a second failure is thrown.
    for (int tentativa = 0;; ++tentativa) {
        relogio.start();
        ThrowStatusWrapper st(d->master->getStatus());
        ITransaction *tr = nullptr;
        bool novo = true;
        try {
            tr = d->inicia(st, true, esperaBloqueio());
            ComandoPreparado *c = d->prepara(st, tr, texto, novo);
            const MensagemEntrada &m = d->mensagem(st, *c, valores);
            QByteArray entrada = d->preenche(st, tr, m, valores);
            QByteArray saida(int(c->tamSaida), '\0');
            // Output is bound only for statements that return columns, such as a RETURNING clause.
            c->stmt->execute(&st, tr, m.meta, entrada.data(), c->infoSaida.isEmpty() ? nullptr : c->saida,
                             c->infoSaida.isEmpty() ? nullptr : saida.data());
            const int linhas = int(c->stmt->getAffectedRecords(&st));
            tr->commit(&st);
            return linhas;
        } catch (const FbException &e) {
            // Only a statement taken from the cache, on the first attempt, with a status showing
            // it went stale, is prepared again.
            const bool repetir = !novo && tentativa == 0 && comandoObsoleto(e.getStatus());
            const QString msg = d->erro(e);
            // A conflict is judged against the time this attempt spent, so a lock wait that ran
            // out is told apart from a real concurrent change.
            const CausaErro causa = causaDaEscrita(e.getStatus(), relogio.elapsed(), esperaBloqueio());
            d->descarta(nullptr, tr);
            if (repetir) {
                d->esquece(texto);
                continue;
            }
            throw EFirebirdError(msg, causa);
        }
    }
}

void ConexaoFirebird::percorre(const QString &sql, const ValoresSql &valores,
                               const std::function<void(const QList<ColunaResultado> &)> &colunas,
                               const std::function<void(const QList<QVariant> &)> &porLinha)
{
    conecta();
    const QByteArray texto = ParaWin1252(sql);
    for (int tentativa = 0;; ++tentativa) {
        ThrowStatusWrapper st(d->master->getStatus());
        ITransaction *tr = nullptr;
        IResultSet *cursor = nullptr;
        bool novo = true;
        // entregou marks that the caller may already have been given columns or rows. From then on
        // no retry is made, so rows are never delivered twice.
        bool entregou = false;
        bool propria = false;
        try {
            // The monitoring tables are a snapshot taken once per
            // transaction: a statement that reads them runs in its own.
            propria = texto.contains("MON$");
            tr = propria ? d->inicia(st, false, esperaBloqueio()) : d->transacaoDeLeitura(st, esperaBloqueio());
            ComandoPreparado *c = d->prepara(st, tr, texto, novo);
            const MensagemEntrada &m = d->mensagem(st, *c, valores);
            QByteArray entrada = d->preenche(st, tr, m, valores);
            QByteArray buffer(int(c->tamSaida), '\0');
            unsigned char *b = reinterpret_cast<unsigned char *>(buffer.data());
            QList<QVariant> linha;
            if (c->temCursor) {
                cursor = c->stmt->openCursor(&st, tr, m.meta, entrada.data(), c->saida, 0);
                entregou = true;
                if (colunas)
                    colunas(c->colunas);
                // Rows are fetched until fetchNext reports anything but a row. The row list is
                // reused for every row.
                while (cursor->fetchNext(&st, b) == IStatus::RESULT_OK) {
                    d->leLinha(st, tr, *c, b, linha);
                    porLinha(linha);
                }
                cursor->close(&st);
                cursor = nullptr;
            } else {
                // A statement without a cursor (EXECUTE PROCEDURE, ... RETURNING): one row.
                c->stmt->execute(&st, tr, m.meta, entrada.data(), c->saida, b);
                entregou = true;
                if (colunas)
                    colunas(c->colunas);
                if (!c->infoSaida.isEmpty()) {
                    d->leLinha(st, tr, *c, b, linha);
                    porLinha(linha);
                }
            }
            // Only a transaction of its own is committed; the shared read transaction stays open
            // for the next selection.
            if (propria)
                tr->commit(&st);
            return;
        } catch (const FbException &e) {
            const bool repetir = !novo && !entregou && tentativa == 0 && comandoObsoleto(e.getStatus());
            const QString msg = d->erro(e);
            const CausaErro causa = causaDe(e.getStatus());
            // The cursor is always closed. Its own transaction is rolled back; the shared one is
            // dropped whole and restarted on the next selection.
            d->descarta(cursor, propria ? tr : nullptr);
            if (!propria)
                d->descartaLeitura();
            if (repetir) {
                d->esquece(texto);
                continue;
            }
            throw EFirebirdError(msg, causa);
        } catch (...) {
            d->descarta(cursor, propria ? tr : nullptr);
            if (!propria)
                d->descartaLeitura();
            throw;
        }
    }
}

ResultadoConsulta ConexaoFirebird::consulta(const QString &sql, const ValoresSql &valores)
{
    ResultadoConsulta res;
    // The column list arrives before any row, so res.colunas is set even when there are no rows.
    percorre(
        sql, valores, [&](const QList<ColunaResultado> &c) { res.colunas = c; },
        [&](const QList<QVariant> &l) { res.linhas.append(l); });
    return res;
}

// All commands run in one write transaction. A command that fails is marked in its own entry
// (aceito, erro, causa) and the rest still run. Only a failure to start or commit rejects all of
// them and throws.
void ConexaoFirebird::aplica(QList<ComandoAplicacao> &comandos)
{
    if (comandos.isEmpty())
        return;
    conecta();
    ThrowStatusWrapper st(d->master->getStatus());
    ITransaction *tr = nullptr;
    try {
        tr = d->inicia(st, true, esperaBloqueio());
        for (ComandoAplicacao &c : comandos) {
            const QByteArray texto = ParaWin1252(c.sql);
            // The return row is cleared first, so a rejected command never keeps one from an
            // earlier call.
            c.retorno.clear();
            for (int tentativa = 0;; ++tentativa) {
                bool novo = true;
                QElapsedTimer relogio;
                relogio.start();
                try {
                    ComandoPreparado *cmd = d->prepara(st, tr, texto, novo);
                    const MensagemEntrada &m = d->mensagem(st, *cmd, c.valores);
                    QByteArray entrada = d->preenche(st, tr, m, c.valores);
                    QByteArray saida(int(cmd->tamSaida), '\0');
                    const bool retorna = !cmd->infoSaida.isEmpty();
                    cmd->stmt->execute(&st, tr, m.meta, entrada.data(), retorna ? cmd->saida : nullptr,
                                       retorna ? saida.data() : nullptr);
                    const auto linhas = cmd->stmt->getAffectedRecords(&st);
                    // Example: an update by key that matches 0 rows, or 2, is marked not accepted
                    // with cause Outra.
                    if (c.exigeUmaLinha && linhas != 1) {
                        c.aceito = false;
                        c.erro = QStringLiteral("Record not found or changed by another user");
                        c.causa = CausaErro::Outra;
                    } else {
                        c.aceito = true;
                        if (retorna)
                            d->leLinha(st, tr, *cmd, reinterpret_cast<const unsigned char *>(saida.constData()),
                                       c.retorno);
                    }
                    break;
                } catch (const FbException &e) {
                    if (!novo && tentativa == 0 && comandoObsoleto(e.getStatus())) {
                        d->esquece(texto);
                        continue;
                    }
                    c.aceito = false;
                    c.erro = d->erro(e);
                    c.causa = causaDaEscrita(e.getStatus(), relogio.elapsed(), esperaBloqueio());
                    break;
                }
            }
        }
        // The commit happens whether or not each command was accepted.
        tr->commit(&st);
    } catch (const FbException &e) {
        const QString msg = d->erro(e);
        const CausaErro causa = causaDe(e.getStatus());
        d->descarta(nullptr, tr);
        for (ComandoAplicacao &c : comandos)
            c.aceito = false;
        throw EFirebirdError(msg, causa);
    }
}

void ConexaoFirebird::criaBanco(const QString &banco, const QString &usuario, const QString &senha)
{
    // A new database always goes through the linked client library, not the one named by the
    // location file.
    IMaster *m = fb_get_master_interface();
    ThrowStatusWrapper st(m->getStatus());
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = m->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, usuario.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_password, senha.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        const QByteArray caminho = QFile::encodeName(destinoBanco(banco));
        IProvider *prov = m->getDispatcher();
        IAttachment *a = prov->createDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // The attachment only creates the database; it is detached straight away.
        a->detach(&st);
        prov->release();
        dpb->dispose();
    } catch (const FbException &e) {
        const QString msg = textoStatus(m, e.getStatus());
        if (dpb)
            dpb->dispose();
        throw EFirebirdError(msg);
    }
}

// Each '?' outside single quotes takes the next value as a literal. Example: "A = ? AND B = '?'"
// with (5) gives "A = 5 AND B = '?'". A doubled quote toggles twice and leaves the state as it
// was, and a '?' beyond the values stays as it is.
QString TextoComValores(const QString &sql, const ValoresSql &valores)
{
    QString r;
    r.reserve(sql.size() + 32 * valores.size());
    int proximo = 0;
    bool entreAspas = false;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('\''))
            entreAspas = !entreAspas;
        if (ch == QLatin1Char('?') && !entreAspas && proximo < valores.size()) {
            const QVariant &v = valores[proximo++];
            TipoCampo tipo = TipoCampo::Texto;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short: tipo = TipoCampo::Inteiro; break;
            case QMetaType::Double:
            case QMetaType::Float: tipo = TipoCampo::Duplo; break;
            case QMetaType::QDate: tipo = TipoCampo::Data; break;
            case QMetaType::QTime: tipo = TipoCampo::Hora; break;
            case QMetaType::QDateTime: tipo = TipoCampo::DataHora; break;
            default: break;
            }
            // Byte arrays are decoded from Windows-1252 and quoted as text.
            r += v.typeId() == QMetaType::QByteArray ? LiteralSql(DeWin1252(v.toByteArray()), TipoCampo::Texto)
                                                     : LiteralSql(v, tipo);
        } else {
            r += ch;
        }
    }
    return r;
}

QString LiteralSql(const QVariant &valor, TipoCampo tipo, int escala)
{
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    switch (tipo) {
    case TipoCampo::Inteiro:
        // Example: Decimal with escala 2 turns 3.14159 into "3.14". A negative escala, like Duplo,
        // uses 17 significant digits.
        return QString::number(valor.toLongLong());
    case TipoCampo::Decimal:
        if (escala >= 0)
            return QString::number(valor.toDouble(), 'f', escala);
        return QString::number(valor.toDouble(), 'g', 17);
    case TipoCampo::Duplo:
        return QString::number(valor.toDouble(), 'g', 17);
    case TipoCampo::Data:
        return QLatin1Char('\'') + valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case TipoCampo::Hora:
        return QLatin1Char('\'') + valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char('\'');
    case TipoCampo::DataHora:
        return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\'');
    case TipoCampo::Blob:
        return QLatin1Char('\'') + EscapaSql(DeWin1252(valor.toByteArray())) + QLatin1Char('\'');
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
        break;
    }
    // Text and fixed text are quoted, with the contents passed through EscapaSql.
    return QLatin1Char('\'') + EscapaSql(valor.toString()) + QLatin1Char('\'');
}

bool ConexaoFirebird::retendo() const { return d->retida != nullptr; }

// Runs one statement, without values and without the statement cache, in a nowait write
// transaction. It then keeps that transaction open, with its locks, until liberaRetida or
// desconecta. Only one may be held at a time.
int ConexaoFirebird::executaRetendo(const QString &sql)
{
    conecta();
    if (d->retida)
        throw EFirebirdError(QStringLiteral("A conexão já retém uma transação."));
    ThrowStatusWrapper st(d->master->getStatus());
    ITransaction *tr = nullptr;
    IStatement *cmd = nullptr;
    try {
        tr = d->anexo->startTransaction(&st, sizeof kTpbRetida, kTpbRetida);
        const QByteArray texto = ParaWin1252(sql);
        cmd = d->anexo->prepare(&st, tr, texto.size(), texto.constData(), 3, 0);
        cmd->execute(&st, tr, nullptr, nullptr, nullptr, nullptr);
        const int linhas = int(cmd->getAffectedRecords(&st));
        // The statement is freed at once; only the transaction is kept.
        cmd->free(&st);
        d->retida = tr;
        return linhas;
    } catch (const FbException &e) {
        const QString msg = d->erro(e);
        const CausaErro causa = causaDe(e.getStatus());
        if (cmd)
            cmd->release();
        d->descarta(nullptr, tr);
        throw EFirebirdError(msg, causa);
    }
}

void ConexaoFirebird::liberaRetida()
{
    if (!d->retida)
        return;
    // The pointer is cleared before the rollback, so no path leaves it set to a finished
    // transaction. Being a rollback, it undoes what the held statement wrote.
    ITransaction *tr = std::exchange(d->retida, nullptr);
    ThrowStatusWrapper st(d->master->getStatus());
    try {
        tr->rollback(&st);
    } catch (const FbException &) {
        // A connection already lost took its transaction with it.
        tr->release();
    }
}
