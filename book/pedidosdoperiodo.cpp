/*
 * Builds the period's order selection as SQL text, with the dates inlined as literals, in two
 * wordings of the same conditions.
 */
#include "book/pedidosdoperiodo.h"
#include "book/textoslivro.h"

QString SelecaoPedidosDoPeriodo(TextoDosPedidos texto, const QDate &inicio, const QDate &fim)
{
    const QString de = DataSql(inicio), ate = DataSql(fim);
    // This is the preparation's wording, the one the user is shown. Both ends of the period are
    // included, through between.
    if (texto == TextoDosPedidos::Preparacao)
        return QStringLiteral("Select * from PEDIDOS where ((TIPOPEDIDO = 'Pedido') or (TIPOPEDIDO = 'Repos')) and "
                              "(DATAPEDIDO between '")
               + de + QStringLiteral("' and '") + ate + QStringLiteral("')")
               + QStringLiteral("and (CONSELHOPROFISSIONAL is not null) and (REPLACE(CONSELHOPROFISSIONAL,' ','') "
                                "<> '') and (MEDICO <> '') and (MEDICO is not NULL)");
    // This is the assembly's wording: the same conditions in another order.
    return QStringLiteral("Select * from PEDIDOS where ")
           + QStringLiteral("(TIPOPEDIDO = 'Pedido' or TIPOPEDIDO = 'Repos') and ")
           + QStringLiteral("(MEDICO <> '') and (MEDICO is not NULL) AND ((CONSELHOPROFISSIONAL is not null) and "
                            "(REPLACE(CONSELHOPROFISSIONAL,' ','') <> '')) and ")
           + QStringLiteral("DATAPEDIDO BETWEEN '") + de + QStringLiteral("' and '") + ate + QLatin1Char('\'');
}

QString ComandoPedidosDoPeriodo(TextoDosPedidos texto, const QDate &inicio, const QDate &fim)
{
    // Orders are sorted by date, station and number. Only the assembly's text ends with a
    // semicolon.
    return SelecaoPedidosDoPeriodo(texto, inicio, fim) + QStringLiteral(" order by DATAPEDIDO, ESTACAO, NPEDIDO")
           + (texto == TextoDosPedidos::Montagem ? QStringLiteral(";") : QString());
}
