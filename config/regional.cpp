/*
 * Keeps the process-wide regional settings and formats and parses dates, times and numbers with
 * them. The settings are built from the system locale on the first call to Regionais and can be
 * replaced by DefineRegionais. Every formatting call reads them again, so a replacement takes
 * effect on the next call. Patterns use the system's letters (m months, n minutes), translated
 * from Qt's patterns when the settings are read.
 */
#include "config/regional.h"
#include "config/erros.h"
#include <QLocale>
#include <QStringList>
#include <QRegularExpression>
#include <cmath>

namespace {
ConfiguracoesRegionais &atuais()
{
    // A function-local static built on the first call, so it does not depend on the order in which
    // other statics are initialized.
    static ConfiguracoesRegionais c = RegionaisDoSistema();
    return c;
}

QChar primeiroSeparador(const QString &formato, QChar padrao)
{
    // The first non-letter of the pattern is the separator: "dd.mm.yyyy" gives '.'; a pattern of
    // letters only falls back to the default.
    for (QChar c : formato)
        if (!c.isLetter())
            return c;
    return padrao;
}
}

QLocale LocaleDoSistema()
{
    const QLocale loc = QLocale::system();
    // The C locale is replaced by Brazilian Portuguese; any other system locale is kept as it is.
    return loc.language() == QLocale::C ? QLocale(QLocale::Portuguese, QLocale::Brazil) : loc;
}

ConfiguracoesRegionais RegionaisDoSistema()
{
    const QLocale loc = LocaleDoSistema();
    ConfiguracoesRegionais c;
    // Qt writes months as M; the system's own notation uses m (minutes are n).
    QString f = loc.dateFormat(QLocale::ShortFormat);
    f.replace(QLatin1Char('M'), QLatin1Char('m'));
    c.formatoDataCurta = f;
    c.separadorData = primeiroSeparador(f, QLatin1Char('/'));
    c.separadorHora = primeiroSeparador(loc.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    // Only the first character of Qt's decimal and group strings is kept, because the settings
    // hold single characters.
    c.separadorDecimal = loc.decimalPoint().at(0);
    c.separadorMilhar = loc.groupSeparator().at(0);
    return c;
}

const ConfiguracoesRegionais &Regionais() { return atuais(); }
void DefineRegionais(const ConfiguracoesRegionais &c) { atuais() = c; }

namespace {
// A date and a time in the system's notation (d, m, y, h, n, s; '/' and ':'
// the regional separators). Date and time go apart: a local QDateTime asks
// the time-zone rules for every call, which a book's thousands of dates pay.
QString Formata(const QDate &d, const QTime &t, const QString &formato)
{
    QString s;
    s.reserve(formato.size() + 4);
    // Writes v left-padded with zeros up to digitos places; a wider number is written whole, so
    // day 5 with dd gives "05" and 2024 with yyyy gives "2024".
    const auto numero = [&s](int v, int digitos) {
        const QString n = QString::number(v);
        for (qsizetype k = n.size(); k < digitos; ++k)
            s += QLatin1Char('0');
        s += n;
    };
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato.at(i).toLower();
        qsizetype n = 1;
        // A run of one letter in any case is one field: "dd" gives n = 2, "YYYY" gives n = 4.
        while (i + n < formato.size() && formato.at(i + n).toLower() == c)
            ++n;
        if (c == QLatin1Char('d')) {
            numero(d.day(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('m')) {
            numero(d.month(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('y')) {
            // Three or more y's give four digits; one or two give the year modulo 100, so 2005
            // becomes "05".
            if (n >= 3)
                numero(d.year(), 4);
            else
                numero(d.year() % 100, 2);
        } else if (c == QLatin1Char('h')) {
            numero(t.hour(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('n')) {
            numero(t.minute(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('s')) {
            numero(t.second(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('/')) {
            // Each '/' in the run becomes the regional date separator, n times over.
            s += QString(n, Regionais().separadorData);
        } else if (c == QLatin1Char(':')) {
            s += QString(n, Regionais().separadorHora);
        } else {
            // Any other run is copied as written, so the blank in "dd/mm/yyyy hh:nn" stays.
            s += formato.mid(i, n);
        }
        i += n;
    }
    return s;
}
} // namespace

QString FormataDataHora(const QDateTime &momento, const QString &formato)
{
    return Formata(momento.date(), momento.time(), formato);
}

QString FormataData(const QDate &data, const QString &formato)
{
    // Time fields in the pattern print as zero: "hh:nn" gives "00:00".
    return Formata(data, QTime(0, 0), formato);
}

QString FormataHora(const QTime &hora, const QString &formato)
{
    // Date fields print from 30 December 1899: "dd/mm/yyyy" gives "30/12/1899".
    return Formata(QDate(1899, 12, 30), hora, formato);
}

QString DataCurta(const QDate &data)
{
    return FormataData(data, Regionais().formatoDataCurta);
}

bool TentaStrToDate(const QString &texto, QDate &data)
{
    QString t = texto.trimmed();
    // Only a blank after the first character splits; the text before it is read as the date.
    const qsizetype branco = t.indexOf(QLatin1Char(' '));
    if (branco > 0)
        t = t.left(branco); // a time part is accepted and ignored
    QString normal = t;
    // Every accepted separator becomes '/', so "25-12-2024" and "25.12.2024" split alike into
    // three parts.
    for (QChar &c : normal)
        if (c == Regionais().separadorData || c == QLatin1Char('-') || c == QLatin1Char('.'))
            c = QLatin1Char('/');
    const QStringList partes = normal.split(QLatin1Char('/'));
    if (partes.size() != 3)
        return false;
    // Order of day, month and year as in the regional short format.
    QString ordem;
    // The first appearance of each of d, m and y fixes the order: "mm/dd/yyyy" gives "mdy"; a
    // format that lacks one of them falls back to "dmy".
    for (QChar c : Regionais().formatoDataCurta.toLower())
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !ordem.contains(c))
            ordem += c;
    if (ordem.size() != 3)
        ordem = QStringLiteral("dmy");
    int dia = 0, mes = 0, ano = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &p = partes.at(i);
        // Each part must be 1 to 4 ASCII digits; the loop below also rejects a sign such as "+5",
        // which toInt alone would accept.
        if (p.isEmpty() || p.size() > 4)
            return false;
        bool ok = false;
        const int v = p.toInt(&ok);
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                ok = false;
        if (!ok)
            return false;
        if (ordem.at(i) == QLatin1Char('d'))
            dia = v;
        else if (ordem.at(i) == QLatin1Char('m'))
            mes = v;
        else
            ano = p.size() <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
    }
    const QDate d(ano, mes, dia);
    // QDate rejects impossible dates such as 31/02 or a zero month, and the caller's date stays
    // untouched.
    if (!d.isValid())
        return false;
    data = d;
    return true;
}

QDate StrToDate(const QString &texto)
{
    QDate d;
    if (!TentaStrToDate(texto, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(texto));
    return d;
}

QString FormataNumero(double valor, const QString &formato)
{
    // The pattern splits at its first '.'. Zeros count the digits that are always written, and '#'
    // after the point counts the extra decimals allowed: "##,###,##0.###" gives one integer digit,
    // 0 to 3 decimals and grouping.
    const qsizetype ponto = formato.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? formato : formato.left(ponto);
    const QString fracao = ponto < 0 ? QString() : formato.mid(ponto + 1);
    const bool milhar = inteira.contains(QLatin1Char(','));
    const int minInteiros = int(inteira.count(QLatin1Char('0')));
    const int minDecimais = int(fracao.count(QLatin1Char('0')));
    const int maxDecimais = minDecimais + int(fracao.count(QLatin1Char('#')));

    const bool negativo = valor < 0;
    const double escala = std::pow(10.0, maxDecimais);
    // Half away from zero, after removing binary noise such as 2.675 -> 2.67499...
    double absoluto = std::round(std::fabs(valor) * escala * (1.0 + 1e-15)) / escala;
    // 2.675 with "0.##": scale 100, 267.4999... nudged upward rounds to 268, so the digits are
    // "2.68".
    QString digitos = QString::number(absoluto, 'f', maxDecimais);
    QString parteInt = digitos, parteDec;
    if (const qsizetype p = digitos.indexOf(QLatin1Char('.')); p >= 0) {
        parteInt = digitos.left(p);
        parteDec = digitos.mid(p + 1);
    }
    // Zeros beyond the '0' places are dropped: 1.5 with "0.###" gives "1,5" with a comma
    // separator, not "1,500".
    while (parteDec.size() > minDecimais && parteDec.endsWith(QLatin1Char('0')))
        parteDec.chop(1);
    // With no '0' before the point, a value under one has no integer digit: 0.5 with "#.##" gives
    // ",5".
    if (parteInt == QLatin1String("0") && minInteiros == 0)
        parteInt.clear();
    while (parteInt.size() < minInteiros)
        parteInt.prepend(QLatin1Char('0'));
    if (milhar) {
        // A separator goes in every three digits counted from the right: "1234567" becomes
        // "1.234.567".
        for (qsizetype i = parteInt.size() - 3; i > 0; i -= 3)
            parteInt.insert(i, Regionais().separadorMilhar);
    }
    QString s = parteInt;
    if (!parteDec.isEmpty())
        s += Regionais().separadorDecimal + parteDec;
    // The minus is written only when a nonzero digit is shown, so -0.001 with "0.##" gives "0",
    // not "-0".
    if (negativo && s.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        s.prepend(QLatin1Char('-'));
    return s;
}
