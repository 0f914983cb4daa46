#pragma once
// The period's qualifying orders, one rule for the run, the assembly and the
// book's check: orders of type "Pedido" or "Repos" that name a prescriber and
// a professional council that is not blank, dated in the period (both ends
// included). Every selection of them runs one text with the period's two
// dates bound, so a new period is not a new statement; the run's statement
// is shown to the user, dates written in, when the period has none.
#include "data/firebird.h"
#include <QDate>
#include <QString>

// "Select * from PEDIDOS where ...", the dates as "?" markers, without
// ordering (a derived table for the checks and the counts).
QString SelecaoPedidosDoPeriodo();
// The same in order of date, station and number, as the walks take the orders.
QString ComandoPedidosDoPeriodo();
// The values of the markers: the start date, then the end date.
ValoresSql ValoresDoPeriodo(const QDate &inicio, const QDate &fim);
// The run's statement as the user is shown it, the dates written in ("mm/dd/yyyy").
QString ComandoPedidosDaPreparacao(const QDate &inicio, const QDate &fim);
