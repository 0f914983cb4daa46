/*
 * Writes the period's order selection once, with two date markers. The ordered command appends
 * date, station and number, and the shown form writes the dates into that same text.
 */
#include "book/regras/pedidosdoperiodo.h"
#include "book/regras/textoslivro.h"

QString SelecaoPedidosDoPeriodo()
{
    return QStringLiteral("Select * from PEDIDOS where ((TIPOPEDIDO = 'Pedido') or (TIPOPEDIDO = 'Repos')) and "
                          "(DATAPEDIDO between ? and ?)"
                          "and (CONSELHOPROFISSIONAL is not null) and (REPLACE(CONSELHOPROFISSIONAL,' ','') "
                          "<> '') and (MEDICO <> '') and (MEDICO is not NULL)");
}

QString ComandoPedidosDoPeriodo()
{
    return SelecaoPedidosDoPeriodo() + QStringLiteral(" order by DATAPEDIDO, ESTACAO, NPEDIDO");
}

ValoresSql ValoresDoPeriodo(const QDate &inicio, const QDate &fim) { return {inicio, fim}; }

QString ComandoPedidosDaPreparacao(const QDate &inicio, const QDate &fim)
{
    // The text is the one the run binds, so what the user sees matches what runs.
    return TextoComValores(ComandoPedidosDoPeriodo(), {DataSql(inicio), DataSql(fim)});
}
