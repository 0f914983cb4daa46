/*
 * Free functions that turn dates, numbers and prescription parts into the texts the book lines
 * carry, handing the formatting and upper-casing to the regional and text helpers. They share no
 * state and may be called in any order.
 */
#include "book/regras/textoslivro.h"
#include "config/regional.h"
#include "config/textos.h"
#include <cmath>

// Four-digit years: "01/11/26" would leave the century to the server's guess,
// which puts 1926 in 2026 and 2099 in 1999.
QString DataSql(const QDate &data) { return FormataData(data, QStringLiteral("mm/dd/yyyy")); }

QString DataLivro(const QDate &data)
{
    // An invalid date gives an empty text, not a formatted one.
    return data.isValid() ? FormataData(data, QStringLiteral("dd/mm/yy")) : QString();
}

QString TextoComponente(const QString &componenteDig, double qdeDig, const QString &unidDig)
{
    // For a "QSP" unit the quantity is dropped, so the text is the name, a blank, then "QSP"; any
    // other quantity is formatted, then passed through Corta with 12.
    const QString quantidade = MaiusculasAZ(unidDig) == QLatin1String("QSP")
                                   ? QString()
                                   : Corta(FormataNumero(qdeDig, QStringLiteral("##,###,##0.###")), 12);
    return componenteDig + QLatin1Char(' ') + quantidade + unidDig;
}

QString TextoDatasLote(const QString &fabricacao, const QString &validade)
{
    QStringList partes;
    if (!fabricacao.isEmpty())
        partes << QStringLiteral("Fab: ") + fabricacao;
    if (!validade.isEmpty())
        partes << QStringLiteral("Val: ") + validade;
    if (partes.isEmpty())
        return QString();
    return QStringLiteral(" (") + Corta(partes.join(QStringLiteral(", ")), 100) + QLatin1Char(')');
}

bool FormaCapsula(const QString &formaFarma) { return MaiusculasAZ(formaFarma).mid(3, 7) == QLatin1String("SULA"); }

QString FinalPrescricao(double volumeTotal, const QString &unidade, const QString &formaFarma, int qdeCapsulas,
                        int qdeRotulos, const QString &posologia)
{
    QString texto;
    // A nonzero total is used unless the form is a capsule; otherwise the capsule count, and with
    // neither only "." precedes the dosage, giving "... Posologia: ". Volume 100, unit "ML", form
    // "CREME" give ". Qde Tot: 100ML".
    if (volumeTotal != 0 && !FormaCapsula(formaFarma))
        texto = QStringLiteral(". Qde Tot: ") + FormataNumero(volumeTotal, QStringLiteral("#####0")) + unidade;
    else if (qdeCapsulas > 0)
        texto = QStringLiteral(". Qde Cáps:") + FormataNumero(qdeCapsulas, QStringLiteral("#####0"));
    else
        texto = QStringLiteral(".");
    // A single bottle is not mentioned; 3 labels add " 3 frascos.".
    if (qdeRotulos > 1)
        texto += QLatin1Char(' ') + QString::number(qdeRotulos) + QStringLiteral(" frascos.");
    return texto + QStringLiteral(". Posologia: ") + posologia;
}

QString TextoConselho(const QString &conselho, const QString &crm, const QString &uf, bool soNumero)
{
    if (uf.size() >= 2)
        return conselho + QStringLiteral(": ") + crm + QStringLiteral(" - ") + uf;
    return soNumero ? crm : QString();
}

// std::nearbyint rounds in the current rounding mode, whose default is to nearest with ties to
// even.
QString QuantidadeInteira(double qde) { return QString::number(qint64(std::nearbyint(qde))); }
