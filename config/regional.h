#pragma once
// Regional settings: read once at start-up from the system locale (Brazilian
// Portuguese where the locale is C or POSIX); tests set their own.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

struct ConfiguracoesRegionais {
    // The short date pattern: d or dd the day, m or mm the month, yy or yyyy
    // the year, "/" the date separator.
    QString formatoDataCurta = QStringLiteral("dd/mm/yyyy");
    QChar separadorData = QLatin1Char('/');
    QChar separadorHora = QLatin1Char(':');
    QChar separadorDecimal = QLatin1Char(',');
    QChar separadorMilhar = QLatin1Char('.');
};

const ConfiguracoesRegionais &Regionais();
void DefineRegionais(const ConfiguracoesRegionais &c);
ConfiguracoesRegionais RegionaisDoSistema();
// The system's locale, Brazilian Portuguese where it is C or POSIX: the
// regional settings and the language of the toolkit's own dialogs.
QLocale LocaleDoSistema();

// Formats with a pattern of letters: d and dd the day (without and with a
// leading zero), m and mm the month, yy and yyyy the year, h and hh the hour,
// n and nn the minutes, s and ss the seconds; "/" and ":" stand for the
// regional date and time separators; other characters are copied.
QString FormataDataHora(const QDateTime &momento, const QString &formato);
QString FormataData(const QDate &data, const QString &formato);
QString FormataHora(const QTime &hora, const QString &formato);

// A date in the regional short format ("dd/mm/yy" shown to the user).
QString DataCurta(const QDate &data);

// Reads a date typed by the user in the regional short date format: day, month
// and year in the format's order, separated by the regional separator (a '/',
// '-' or '.' is accepted too); two-digit years fall in 1950..2049; an optional
// time after a blank is accepted and ignored. Throws EConvertError
// "'%s' is not a valid date" otherwise.
QDate StrToDate(const QString &texto);
bool TentaStrToDate(const QString &texto, QDate &data);

// A number by a digit pattern, for the patterns the system uses
// ("##,###,##0.###", "#####0", "###0", "0"): '0' a digit always written, '#' a
// digit written only when significant, ',' anywhere before the point asks for
// thousands separators, '.' the decimal point.
// Rounds half away from zero. Uses the regional separators.
QString FormataNumero(double valor, const QString &formato);
