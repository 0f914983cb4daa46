#pragma once
// The book preparation run: numbers the period's formulas into the store's
// current book and marks orders, formulas and components as booked (or, for
// the Farmácia de Minas programme, writes one book line per dispensed item),
// then hands over to the book assembly or shows the programme's book.
#include "book/pedidosdoperiodo.h" // ComandoPedidosDaPreparacao, for the start of a preparation
#include <QDate>
#include <functional>

class TDM;
class TRM;
class InterfaceUsuario;
struct ResumoPreparacao;

using MontagemLivro = std::function<void(const QDate &inicio, const QDate &fim)>;

// `renumerar`: the period's formulas of the store's laboratory lose their
// numbers first. `montaLivro` is called with the same dates at the end of the
// general variant. `resumo`, when given, gathers what the run did (the
// assembly adds its own figures when it is given the same summary).
void PreparaLivros(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim, bool renumerar,
                   const MontagemLivro &montaLivro, ResumoPreparacao *resumo = nullptr);

// The end of a confirmed preparation: when the run reached its end, the book's
// check runs over the period and the summary, with the problems it found, is
// shown to the user.
void ConcluiPreparacao(TDM &dm, InterfaceUsuario &ui, ResumoPreparacao &resumo, const QDate &inicio,
                       const QDate &fim);

// What the period panel's confirmation removes before a run: the component
// rows that name no component (every store) and the store's book lines.
void ApagaDadosAntesDaPreparacao(TDM &dm);
