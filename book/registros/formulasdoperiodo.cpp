/*
 * Reads the formulas of the orders a period selects, each with what decides its numbering: how
 * many of its components are named, whether it or any component is controlled, and whether a
 * renumbering clears its number. LeFormulasDoPeriodo and ContaFormulasDoPeriodo join PEDIFORM to
 * the same order selection with the same bound period values. RecebeNumero then judges one read
 * formula.
 */
#include "book/registros/formulasdoperiodo.h"
#include "book/registros/numeracaolivro.h"
#include "book/regras/pedidosdoperiodo.h"
#include "book/regras/regraslivro.h"
#include "data/udm.h"

namespace {
// An invalid QVariant becomes an empty string, so absent columns read as "".
QString Txt(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }
} // namespace

QList<FormulaDoPeriodo> LeFormulasDoPeriodo(TDM &dm, const QDate &inicio, const QDate &fim,
                                            const std::optional<QString> &laboratorioDaLimpeza)
{
    // Shared by both count subqueries: rows of the same station, order and formula that name a
    // component; the second adds the controlled mark.
    const QString mesmaFormula = QStringLiteral(
        "from COMPEDID C where C.ESTACAO = PEDIFORM.ESTACAO and C.NPEDIDO = PEDIFORM.NPEDIDO and "
        "C.NFORMULA = PEDIFORM.NFORMULA and C.COMPONENTE <> ''");
    // With no laboratory given the column is the constant 0, so `limpa` stays false.
    const QString limpa = laboratorioDaLimpeza
                              ? QStringLiteral("case when ") + CondicaoDaLimpeza(*laboratorioDaLimpeza)
                                    + QStringLiteral(" then 1 else 0 end")
                              : QStringLiteral("0");
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PEDIFORM.ESTACAO, PEDIFORM.NPEDIDO, PEDIFORM.NFORMULA, PEDIFORM.LIVRO, "
                       "PEDIFORM.CODLIVRO, PEDIFORM.LABORATORIO, PEDIFORM.USASUBSTCONTR, P.DATAPEDIDO, P.ENDER1, "
                       "P.ENDER2, (select count(*) ")
        + mesmaFormula + QStringLiteral("), (select count(*) ") + mesmaFormula
        + QStringLiteral(" and C.CONTROLADA starting with 'S'), ") + limpa + QStringLiteral(" from (")
        + SelecaoPedidosDoPeriodo()
        + QStringLiteral(") P join PEDIFORM on PEDIFORM.ESTACAO = P.ESTACAO and PEDIFORM.NPEDIDO = P.NPEDIDO "
                         "order by P.DATAPEDIDO, PEDIFORM.ESTACAO, PEDIFORM.NPEDIDO, PEDIFORM.NFORMULA"),
        ValoresDoPeriodo(inicio, fim));
    QList<FormulaDoPeriodo> formulas;
    for (const QList<QVariant> &c : r.linhas) {
        FormulaDoPeriodo f;
        // For example, station 1, order 250 and formula 3 give "1.250.3".
        f.pedido = Txt(c[0]) + QLatin1Char('.') + Txt(c[1]) + QLatin1Char('.') + Txt(c[2]);
        f.livro = Txt(c[3]);
        // A NULL CODLIVRO leaves `numero` empty; a stored 0 still counts as a number.
        if (c[4].isValid())
            f.numero = c[4].toInt();
        f.laboratorio = Txt(c[5]);
        f.data = c[7].toDate();
        f.ender1 = Txt(c[8]);
        f.ender2 = Txt(c[9]);
        f.componentes = int(c[10].toDouble());
        f.controlada = Txt(c[6]) == QLatin1String("S") || c[11].toDouble() > 0;
        f.limpa = c[12].toInt() == 1;
        formulas << f;
    }
    return formulas;
}

qint64 ContaFormulasDoPeriodo(TDM &dm, const QDate &inicio, const QDate &fim)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select count(*) from PEDIFORM f join (") + SelecaoPedidosDoPeriodo()
            + QStringLiteral(") p on p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO"),
        ValoresDoPeriodo(inicio, fim));
    // An empty result counts as 0.
    return r.linhas.isEmpty() ? 0 : r.linhas.first().value(0).toLongLong();
}

bool RecebeNumero(const FormulaDoPeriodo &f, bool renumerar, const QString &laboratorioDaLoja)
{
    // A formula that already has a number takes a new one only when renumbering and its number is
    // cleared; every case also needs at least one named component.
    return (!f.numero || (renumerar && f.limpa)) && f.componentes > 0 && LaboratorioDaLoja(f.laboratorio, laboratorioDaLoja)
           && ConteudoNumera(f.controlada) && PedidoParticipa(f.ender1, f.ender2);
}
