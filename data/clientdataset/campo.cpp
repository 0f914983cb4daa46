// A column of a client dataset: reading the current row's value as text,
// number or date, and setting it, with the conversions the system relies on.
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"
#include "config/regional.h"
#include "config/textos.h"
#include <cmath>

namespace {
// Formats with up to 15 significant digits ('g' form, which can switch to exponent notation for
// very large or small values), then swaps '.' for the regional decimal separator: 1234.5 becomes
// "1234,5" when that separator is a comma.
QString NumeroRegional(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), Regionais().separadorDecimal);
    return s;
}
}

// ---------------------------------------------------------------- Campo

QVariant Campo::Value() const { return m_ds->valorAtual(m_indice); }

// An invalid variant and a null one both count as NULL; every reader below checks the same pair
// before converting.
bool Campo::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString Campo::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (m_def.tipo) {
    // Goes through toLongLong, so a value beyond int range still prints in full.
    case TipoCampo::Inteiro: return QString::number(v.toLongLong());
    case TipoCampo::Decimal:
    // No thousands separator is written here, though setAsString strips one when reading text
    // back.
    case TipoCampo::Duplo: return NumeroRegional(v.toDouble());
    case TipoCampo::Data: return DataCurta(v.toDate());
    case TipoCampo::Hora: return FormataHora(v.toTime(), QStringLiteral("hh:nn:ss"));
    case TipoCampo::DataHora:
        return DataCurta(v.toDateTime().date()) + QLatin1Char(' ')
               + FormataHora(v.toDateTime().time(), QStringLiteral("hh:nn:ss"));
    case TipoCampo::Blob: return DeWin1252(v.toByteArray());
    case TipoCampo::Texto:
    // Text kinds fall through to the plain string conversion after the switch.
    case TipoCampo::TextoFixo: break;
    }
    return v.toString();
}

int Campo::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (m_def.tipo) {
    case TipoCampo::Inteiro: return v.toInt();
    case TipoCampo::Decimal:
    // Example: 2.5 reads 2, 3.5 reads 4, -2.5 reads -2.
    case TipoCampo::Duplo: return int(std::nearbyint(v.toDouble())); // half to even
    case TipoCampo::Texto:
    case TipoCampo::TextoFixo:
    // Text kinds are parsed from AsString, so a BLOB is first decoded by DeWin1252.
    case TipoCampo::Blob: return StrToInt(AsString());
    // Date, time and date-time kinds fall out of the switch and reach the throw.
    default: break;
    }
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be read as an integer").arg(m_def.nome));
}

double Campo::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    // Only text columns are parsed: the regional separator goes back to '.', so "3,25" reads 3.25
    // under a comma separator; other kinds use QVariant's own conversion.
    if (m_def.tipo == TipoCampo::Texto || m_def.tipo == TipoCampo::TextoFixo) {
        QString t = TiraEspacos(v.toString());
        t.replace(Regionais().separadorDecimal, QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

QDate Campo::AsDate() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QDate();
    // A date-time keeps only its date part; text goes through StrToDate.
    if (m_def.tipo == TipoCampo::DataHora)
        return v.toDateTime().date();
    if (m_def.tipo == TipoCampo::Texto || m_def.tipo == TipoCampo::TextoFixo)
        return StrToDate(v.toString());
    return v.toDate();
}

void Campo::setValue(const QVariant &v) { m_ds->defineValor(m_indice, v); }

void Campo::setAsString(const QString &s)
{
    // An empty text stores NULL for every kind before any parsing, so "" never reaches StrToInt or
    // StrToDate.
    if (s.isEmpty()) {
        setValue(QVariant());
        return;
    }
    switch (m_def.tipo) {
    case TipoCampo::Inteiro: setValue(StrToInt(s)); return;
    case TipoCampo::Decimal:
    case TipoCampo::Duplo: {
        QString t = TiraEspacos(s);
        // Thousands separators are removed before the decimal one is normalised: with '.' for
        // thousands and ',' for decimals, "1.234,5" becomes "1234.5".
        t.remove(Regionais().separadorMilhar);
        t.replace(Regionais().separadorDecimal, QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
        setValue(d);
        return;
    }
    case TipoCampo::Data: setValue(StrToDate(s)); return;
    case TipoCampo::Hora: {
        // Tries hour, minute and second with the regional time separator turned into ':'; the
        // hour-and-minute fallback reads the trimmed text as typed, with no separator swap.
        const QTime t = QTime::fromString(TiraEspacos(s).replace(Regionais().separadorHora, QLatin1Char(':')),
                                          QStringLiteral("H:m:s"));
        const QTime t2 = t.isValid() ? t : QTime::fromString(TiraEspacos(s), QStringLiteral("H:m"));
        if (!t2.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(s));
        setValue(t2);
        return;
    }
    // Stored as Win-1252 bytes, the reverse of AsString's DeWin1252 for this kind.
    case TipoCampo::Blob: setValue(ParaWin1252(s)); return;
    default: break;
    }
    setValue(s);
}

void Campo::setAsInteger(int v) { setValue(v); }
void Campo::setAsFloat(double v) { setValue(v); }
// An invalid date stores NULL, the same value that AsDate reads back as an invalid date.
void Campo::setAsDate(const QDate &d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }
void Campo::Clear() { setValue(QVariant()); }
