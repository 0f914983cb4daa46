// Values written into statement text as SQL literals, for the statements the
// user reads (the order query shown when a period has no orders).
#include "data/firebird.h"
#include "config/textos.h"
#include <QDateTime>

// Replaces each ? outside single quotes with the next value as a literal, in order; once the
// values run out, any later ? stays as written. A doubled quote inside a literal flips entreAspas
// twice, so it stays inside. For example, A = ? AND B = '?' with the single value 5 gives A = 5
// AND B = '?'.
QString TextoComValores(const QString &sql, const ValoresSql &valores)
{
    QString r;
    r.reserve(sql.size() + 32 * valores.size());
    int proximo = 0;
    bool entreAspas = false;
    qsizetype trecho = 0; // the statement's own text since the last value, copied in one go
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\''))
            entreAspas = !entreAspas;
        if (ch == QLatin1Char('?') && !entreAspas && proximo < valores.size()) {
            // The statement's text since the previous value goes in as one piece, and trecho moves
            // past the ?.
            r += QStringView(sql).mid(trecho, i - trecho);
            trecho = i + 1;
            const QVariant &v = valores[proximo++];
            // The literal's kind comes from the value's own Qt type; any type not listed, a
            // QString or a bool among them, is written as quoted text.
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
            r += v.typeId() == QMetaType::QByteArray ? LiteralSql(DeWin1252(v.toByteArray()), TipoCampo::Texto)
                                                     : LiteralSql(v, tipo);
        }
    }
    // The tail after the last replaced ? is copied here, or the whole text when no ? was replaced.
    r += QStringView(sql).mid(trecho);
    return r;
}

QString LiteralSql(const QVariant &valor, TipoCampo tipo, int escala)
{
    // An invalid or null value is the bare word NULL, whatever tipo says.
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    switch (tipo) {
    case TipoCampo::Inteiro:
        return QString::number(valor.toLongLong());
    case TipoCampo::Decimal:
        // A non-negative escala fixes the digits after the point, so 12.5 with escala 2 gives
        // 12.50; a negative one keeps up to 17 significant digits.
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
    // Texto and TextoFixo end up here: the text goes through EscapaSql and then between single
    // quotes.
    return QLatin1Char('\'') + EscapaSql(valor.toString()) + QLatin1Char('\'');
}
