/*
 * Converts text between QString and Windows-1252 bytes and supplies small helpers: ASCII-only
 * upper-casing and space trimming, quote doubling, integer parsing with hexadecimal markers,
 * control escaping, code-point listing and aligned plain-text tables. Both conversions use kAlto
 * for the 0x80..0x9F range. A character listed there converts to its byte and back to itself, and
 * an unused byte converts to its C1 control and back to the same byte.
 */
#include "config/textos.h"
#include "config/erros.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 where the byte is unused).
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}

QByteArray ParaWin1252(const QString &texto)
{
    // Written in place: every statement and every text value passes here.
    QByteArray saida(texto.size(), Qt::Uninitialized);
    char *destino = saida.data();
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0..0xFF have the same values in both encodings and are copied as they are.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *destino++ = char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlto[i] == u && u != 0) {
                // The byte is 0x80 plus the index of the matching entry in the table.
                byte = char(0x80 + i);
                break;
            }
        // Unused bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1 controls.
        if (byte == '?' && u >= 0x80 && u < 0xA0 && kAlto[u - 0x80] == 0)
            byte = char(u);
        *destino++ = byte;
    }
    return saida;
}

QString DeWin1252(const char *dados, int tamanho)
{
    // qMax keeps a negative length from sizing the string; the loop then runs zero times and the
    // result is empty.
    QString s(qMax(tamanho, 0), Qt::Uninitialized);
    QChar *destino = s.data();
    for (int i = 0; i < tamanho; ++i) {
        const unsigned char b = static_cast<unsigned char>(dados[i]);
        // A byte with a nonzero kAlto slot takes that code point; every other byte keeps its value
        // as the code point.
        destino[i] = b >= 0x80 && b < 0xA0 && kAlto[b - 0x80] != 0 ? QChar(kAlto[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

QString DeWin1252(const QByteArray &bytes)
{
    return DeWin1252(bytes.constData(), int(bytes.size()));
}

QString MaiusculasAZ(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(char16_t(c.unicode() - 32));
    return s;
}

QString Corta(const QString &texto, int largura)
{
    // A negative width returns the whole text, since the size is always greater.
    return texto.size() > largura ? texto.left(largura) : texto;
}

QString TiraEspacos(const QString &texto)
{
    qsizetype ini = 0, fim = texto.size();
    // Only the space character is trimmed, not tabs or line breaks as QString::trimmed would.
    while (ini < fim && texto.at(ini) == QLatin1Char(' '))
        ++ini;
    while (fim > ini && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.mid(ini, fim - ini);
}

QString EscapaSql(const QString &valor)
{
    QString s = valor;
    // Doubling each quote lets the value sit between quotes in a statement: d'água becomes
    // d''água.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

bool TentaStrToInt(const QString &texto, int &valor)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // Leading spaces are skipped, then one sign and one hex marker ($, x or 0x); any other
    // character after that makes the whole text fail.
    while (i < n && texto.at(i) == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) {
        negativo = texto.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && texto.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (texto.at(i) == QLatin1Char('x') || texto.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto.at(i) == QLatin1Char('0')
               && (texto.at(i + 1) == QLatin1Char('x') || texto.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing left after the spaces, sign or marker fails, so "", "-" and "$" are rejected.
    if (i >= n)
        return false;
    qint64 acumulado = 0;
    for (; i < n; ++i) {
        // Only ASCII digits count; the letters A..F in either case are accepted only after a hex
        // marker, so "1A" fails in decimal.
        const int d = QChar(texto.at(i)).isDigit() && texto.at(i).unicode() < 128
                          ? texto.at(i).unicode() - '0'
                          : (base == 16 && texto.at(i).unicode() < 128 && std::isxdigit(texto.at(i).unicode())
                                 ? std::toupper(texto.at(i).unicode()) - 'A' + 10
                                 : -1);
        if (d < 0 || d >= base)
            return false;
        acumulado = acumulado * base + d;
        // Stopping once past 2^32 keeps long inputs from overflowing the accumulator; the exact
        // range is checked after the loop.
        if (acumulado > qint64(1) << 32)
            return false;
    }
    // Eight hexadecimal digits are a 32-bit pattern, as the family's programs
    // write their colours ($FF00000F is the button face): the top bit is the sign.
    if (base == 16 && !negativo && acumulado <= qint64(0xFFFFFFFF)) {
        valor = int(quint32(acumulado));
        return true;
    }
    if (negativo)
        acumulado = -acumulado;
    // Other values must fit an int: "2147483648" fails and "-2147483648" succeeds.
    if (acumulado > std::numeric_limits<qint32>::max() || acumulado < std::numeric_limits<qint32>::min())
        return false;
    valor = int(acumulado);
    return true;
}

int StrToInt(const QString &texto)
{
    int v = 0;
    if (!TentaStrToInt(texto, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return v;
}

bool ConfiguracaoSim(const QString &valor)
{
    // Only the first character decides: "S", "s" and "Sim" are yes; an empty value is no.
    return !valor.isEmpty() && MaiusculasAZ(valor.left(1)) == QLatin1String("S");
}

QString QuebrasDeLinha(const QString &texto)
{
    QString t = texto;
    // CR LF pairs are replaced first, so each becomes one line feed; a lone CR left afterwards
    // becomes a line feed as well.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString EscapaControles(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == '\r')
            r += QStringLiteral("\\r");
        else if (u == '\n')
            r += QStringLiteral("\\n");
        else if (u == '\t')
            r += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f)
            r += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

QList<char32_t> CaracteresDoTexto(const QString &texto)
{
    QList<char32_t> caracteres;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A valid surrogate pair becomes one code point; a lone surrogate is kept as its own unit
        // value.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            caracteres << QChar::surrogateToUcs4(c, texto[i + 1]);
            ++i;
        } else {
            caracteres << c.unicode();
        }
    }
    return caracteres;
}

QString NomeDoCaractere(char32_t caractere)
{
    // Padded to four hex digits and upper-cased: 0xe9 gives "U+00E9"; a code point above the Basic
    // Multilingual Plane gives five or six digits.
    return QStringLiteral("U+%1").arg(uint(caractere), 4, 16, QLatin1Char('0')).toUpper();
}

QString TabelaAlinhada(const QList<QStringList> &linhas, const QList<int> &aDireita)
{
    QList<qsizetype> larguras;
    // A column's width is its longest cell in any row; rows may have different numbers of cells.
    for (const QStringList &linha : linhas)
        for (int c = 0; c < linha.size(); ++c) {
            if (larguras.size() <= c)
                larguras << 0;
            larguras[c] = std::max(larguras[c], linha[c].size());
        }
    QString texto;
    for (const QStringList &linha : linhas) {
        QString l;
        for (int c = 0; c < linha.size(); ++c) {
            const bool ultima = c + 1 == linha.size();
            if (aDireita.contains(c))
                l += linha[c].rightJustified(larguras[c]);
            else
                l += ultima ? linha[c] : linha[c].leftJustified(larguras[c]);
            if (!ultima)
                l += QStringLiteral("  ");
        }
        texto += l + QLatin1Char('\n');
    }
    return texto;
}
