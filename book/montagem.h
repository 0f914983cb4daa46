#pragma once
// The period book assembly: one book line per booked formula of the period's
// orders, with its composed prescription text and the customer's address (or,
// when customer look-ups failed, the list of failures instead of the book).
#include "book/logerroslivro.h"
#include <QDate>
#include <QString>

class TDM;
class InterfaceUsuario;
struct ResumoPreparacao;

// Writes the store's lines of the book `codigoLivro` for the period. `resumo`
// receives the lines written and refused and the customer look-ups that found
// no single customer or were refused. False when look-ups failed: their list
// was shown, and the book is not to be shown.
bool MontaLivrosPorPeriodo(TDM &dm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                           const QString &codigoLivro, ResumoPreparacao &resumo);
