#pragma once
// The period book assembly: one book line per booked formula of the period's
// orders, with its composed prescription text and the customer's address (or,
// when customer look-ups failed, the list of failures instead of the book).
#include "book/preparacao/logerroslivro.h"
#include <QDate>
#include <QString>

#include <QList>

class TDM;
class InterfaceUsuario;
class ConsultasDaMontagem;
struct ResumoPreparacao;

// What a preparation hands its assembly. Left empty, the assembly stands on
// its own: it deletes the store's lines and reads customers and lots itself.
struct ApoioDaMontagem {
    bool linhasApagadas = false;             // the store's lines were deleted before the run
    ConsultasDaMontagem *consultas = nullptr; // look-ups kept across the preview and the run
    QList<QByteArray> *linhas = nullptr;     // receives the lines as written (or, in a preview, as they would be)
};

// Writes the store's lines of the book `codigoLivro` for the period. `resumo`
// receives the lines written and refused and the customer look-ups that found
// no single customer or were refused. False when look-ups failed: their list
// was shown, and the book is not to be shown. In a preview (TDM::IniciaPrevia)
// nothing is written, the error log included.
bool MontaLivrosPorPeriodo(TDM &dm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                           const QString &codigoLivro, ResumoPreparacao &resumo,
                           const ApoioDaMontagem &apoio = ApoioDaMontagem());
