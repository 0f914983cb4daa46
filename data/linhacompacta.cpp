/*
 * Packs one cached row into a single byte buffer and reads its columns back. The buffer starts
 * with a null bitmap. Next come n + 1 quint32 offsets, counted from the start of the buffer, and
 * then the bytes of each value that is not NULL. Column i spans from offset i to offset i + 1, so
 * a NULL column has an empty span and its bit set. MontaLinha builds every row from a callback for
 * each column: CompactaLinha fills it from values, and SubstituiNaLinha copies stored bytes for
 * the columns it leaves alone. Every reader must get the same campos the row was built with,
 * because n fixes where the offsets and values begin.
 */
#include "data/linhacompacta.h"
#include <QDateTime>
#include <cstring>

namespace {
// Layout: null bitmap ((n + 7) / 8 bytes), n + 1 offsets (quint32), values.
int inicioOffsets(int n) { return (n + 7) / 8; }
// Example: n = 10 gives a 2-byte bitmap and 11 offsets of 4 bytes, so the first value starts at
// byte 2 + 44 = 46.
int inicioValores(int n) { return inicioOffsets(n) + 4 * (n + 1); }

template <typename T>
void poe(QByteArray &b, T v)
{
    // Appends the value's bytes in the machine's own byte order; tira reads them back the same
    // way.
    b.append(reinterpret_cast<const char *>(&v), sizeof v);
}
template <typename T>
T tira(const char *p)
{
    T v;
    // memcpy rather than a cast, because values and offsets sit at any byte position and carry no
    // alignment.
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace

namespace {
// One value (not NULL) at the end of the buffer.
void PoeValor(QByteArray &b, const QVariant &v, TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo: {
        const QString s = v.toString();
        bool estreito = true;
        // One character above U+00FF sends the whole string to UTF-16. For example, "ação" stays
        // one byte a character.
        for (QChar c : s)
            if (c.unicode() > 0xff) {
                estreito = false;
                break;
            }
        // A leading byte tells one byte a character (Latin-1) from UTF-16.
        if (estreito) {
            const qsizetype inicio = b.size();
            // Grows the buffer once and writes in place, instead of appending character by
            // character.
            b.resize(inicio + 1 + s.size());
            char *p = b.data() + inicio;
            *p++ = '\1';
            for (QChar c : s)
                *p++ = char(c.unicode());
        } else {
            b.append('\2');
            // No length is stored: the reader takes it from the offset span minus the marker byte,
            // halved for UTF-16.
            b.append(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        }
        break;
    }
    case TipoCampo::Inteiro: poe<qint32>(b, qint32(v.toInt())); break;
    case TipoCampo::Decimal:
    // Decimal is kept as a double, so it reads back as a double too.
    case TipoCampo::Duplo: poe<double>(b, v.toDouble()); break;
    case TipoCampo::Data: poe<qint64>(b, v.toDate().toJulianDay()); break;
    case TipoCampo::Hora: {
        const QTime t = v.toTime();
        // -1 marks an invalid time, so the reader gives back an empty QTime.
        poe<qint32>(b, t.isValid() ? t.msecsSinceStartOfDay() : -1);
        break;
    }
    case TipoCampo::DataHora: {
        const QDateTime dt = v.toDateTime();
        // 12 bytes: 8 for the day, then 4 for the milliseconds, which the reader finds at p + 8.
        poe<qint64>(b, dt.date().toJulianDay());
        poe<qint32>(b, dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : -1);
        break;
    }
    case TipoCampo::Blob: b.append(v.toByteArray()); break;
    }
}

// An invalid QVariant and a null one both count as NULL.
bool Nulo(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A row built column by column: `poe(i, b)` appends column i's value and
// returns false for NULL. The buffer is written in place, each offset as its
// value starts: every row read and every post passes here.
template <typename PoeColuna>
QByteArray MontaLinha(int n, qsizetype previsto, PoeColuna poe)
{
    // The bitmap and offsets get their final size, zeroed, before any value, so values are
    // appended behind them and each offset is patched in.
    QByteArray b(inicioValores(n), '\0');
    b.reserve(inicioValores(n) + previsto);
    const auto marcaOffset = [&b, n](int i) {
        // The offset of column i is the buffer's end just before its value goes in. The extra call
        // for n records the end of the last value.
        const quint32 o = quint32(b.size());
        std::memcpy(b.data() + inicioOffsets(n) + 4 * i, &o, sizeof o);
    };
    for (int i = 0; i < n; ++i) {
        marcaOffset(i);
        if (!poe(i, b))
            b[i / 8] = char(b[i / 8] | (1 << (i % 8)));
    }
    marcaOffset(n);
    return b;
}
} // namespace

QByteArray CompactaLinha(const QList<QVariant> &valores, const QList<DefCampo> &campos)
{
    const int n = int(campos.size());
    // Reserves a guess of 16 bytes a column.
    return MontaLinha(n, 16 * n, [&](int i, QByteArray &b) {
        // Columns past the end of valores are stored as NULL, so a short list gives trailing
        // NULLs.
        if (i >= valores.size() || Nulo(valores.at(i)))
            return false;
        PoeValor(b, valores.at(i), campos[i].tipo);
        return true;
    });
}

QByteArray SubstituiNaLinha(const QByteArray &linha, const QList<QVariant> &novos, const QList<bool> &substituir,
                            const QList<DefCampo> &campos)
{
    const int n = int(campos.size());
    // The old row's size serves as the size to reserve.
    return MontaLinha(n, linha.size(), [&](int i, QByteArray &b) {
        // A column past the end of substituir counts as not replaced.
        if (substituir.value(i)) {
            if (Nulo(novos.value(i)))
                return false;
            PoeValor(b, novos.at(i), campos[i].tipo);
            return true;
        }
        // The stored bytes as they are.
        if (linha.isEmpty() || (linha[i / 8] & (1 << (i % 8))))
            return false;
        const char *base = linha.constData();
        const quint32 inicio = tira<quint32>(base + inicioOffsets(n) + 4 * i);
        const quint32 fim = tira<quint32>(base + inicioOffsets(n) + 4 * (i + 1));
        // The old value's bytes are copied without decoding, which holds only if linha was built
        // with these campos.
        b.append(base + inicio, qsizetype(fim - inicio));
        return true;
    });
}

QVariant ValorCompacto(const QByteArray &linha, int indice, const QList<DefCampo> &campos)
{
    const int n = int(campos.size());
    // An index out of range, an empty row or a set NULL bit gives an invalid QVariant.
    if (linha.isEmpty() || indice < 0 || indice >= n || (linha[indice / 8] & (1 << (indice % 8))))
        return QVariant();
    const char *base = linha.constData();
    const quint32 inicio = tira<quint32>(base + inicioOffsets(n) + 4 * indice);
    const quint32 fim = tira<quint32>(base + inicioOffsets(n) + 4 * (indice + 1));
    const char *p = base + inicio;
    switch (campos[indice].tipo) {
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
        // The marker byte chooses the decoding; the character count is the span less that byte,
        // halved for UTF-16.
        if (*p == '\1')
            return QString::fromLatin1(p + 1, qsizetype(fim - inicio - 1));
        return QString(reinterpret_cast<const QChar *>(p + 1), qsizetype(fim - inicio - 1) / 2);
    case TipoCampo::Inteiro: return int(tira<qint32>(p));
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: return tira<double>(p);
    case TipoCampo::Data: return QDate::fromJulianDay(tira<qint64>(p));
    case TipoCampo::Hora: {
        const qint32 ms = tira<qint32>(p);
        return ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms);
    }
    case TipoCampo::DataHora: {
        const qint32 ms = tira<qint32>(p + 8);
        return QDateTime(QDate::fromJulianDay(tira<qint64>(p)), ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms));
    }
    case TipoCampo::Blob: return QByteArray(p, qsizetype(fim - inicio));
    }
    return QVariant();
}

bool MesmoValorCompacto(const QByteArray &a, const QByteArray &b, int indice, const QList<DefCampo> &campos)
{
    const int n = int(campos.size());
    const auto trecho = [n, indice](const QByteArray &l) -> QByteArrayView {
        // A NULL column gives a null view. A non-null value, even an empty blob, points into the
        // buffer and so is not null.
        if (l.isEmpty() || (l[indice / 8] & (1 << (indice % 8))))
            return {};
        const char *base = l.constData();
        const quint32 inicio = tira<quint32>(base + inicioOffsets(n) + 4 * indice);
        const quint32 fim = tira<quint32>(base + inicioOffsets(n) + 4 * (indice + 1));
        return QByteArrayView(base + inicio, qsizetype(fim - inicio));
    };
    const QByteArrayView x = trecho(a), y = trecho(b);
    // Testing isNull first keeps a NULL apart from an empty blob, which the byte comparison alone
    // would take as equal.
    return x.isNull() == y.isNull() && x == y;
}

QList<QVariant> DescompactaLinha(const QByteArray &linha, const QList<DefCampo> &campos)
{
    QList<QVariant> v;
    v.reserve(campos.size());
    for (int i = 0; i < campos.size(); ++i)
        v.append(ValorCompacto(linha, i, campos));
    return v;
}
