#pragma once
// The period's qualifying orders, one rule for the run, the assembly and the
// book's check: orders of type "Pedido" or "Repos" that name a prescriber and
// a professional council that is not blank, dated in the period (both ends
// included). The run and the assembly each state it in a text of their own
// (the run's is shown to the user when the period has none).
#include <QDate>
#include <QString>

enum class TextoDosPedidos { Preparacao, Montagem };

// "Select * from PEDIDOS where ...", without ordering (a derived table for the check).
QString SelecaoPedidosDoPeriodo(TextoDosPedidos texto, const QDate &inicio, const QDate &fim);
// The same in order of date, station and number, as the walks take the orders.
QString ComandoPedidosDoPeriodo(TextoDosPedidos texto, const QDate &inicio, const QDate &fim);
// The run's statement, as it runs and as the user is shown it.
inline QString ComandoPedidosDaPreparacao(const QDate &inicio, const QDate &fim)
{
    return ComandoPedidosDoPeriodo(TextoDosPedidos::Preparacao, inicio, fim);
}
