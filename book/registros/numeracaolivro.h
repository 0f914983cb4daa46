#pragma once
// One book, one sequence of numbers: the next number a book gives continues
// from the highest it has already given, in its recorded printouts and on the
// formulas carrying its code, unless the first number typed for a new book
// (the store's DADOSGER.NUMEROINICIAL) is higher. The run never writes
// NUMEROINICIAL.
#include "book/regras/regranumeracao.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

class TDM;
struct LivroDaLoja;

// The highest number the book `codigo` has given: max(NUMEROFINAL) of the
// store's printouts of that book (RMG_EMISSOES) and max(CODLIVRO) of the
// formulas carrying the code (PEDIFORM.LIVRO), among the numbers a book may
// give; 0 when none. Numbers outside that range are not skipped over here:
// the start of a preparation refuses them (NumerosDoLivro::foraDaFaixa).
qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo);

// The next number the book `codigo` will give, the store's row as saved (or
// as read once, `livro`): its NUMEROINICIAL counts only when `codigo` is its
// CODIGOLIVRO.
qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo);
qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo);

// The laboratory a renumbering clears: the first TABLAB row of the store,
// cut to 30 characters; empty when it has none.
QString LaboratorioDaLimpeza(TDM &dm);
// The renumbering's condition on PEDIFORM's laboratory: equal to the
// store's exactly, as the walk that numbers compares it, so that the clear
// takes only numbers the walk gives again ("lab1" keeps its number when the
// store's laboratory is "LAB1"). Compared in capitals on both sides, as it
// once was, the clear took numbers the walk never gave back.
QString CondicaoDaLimpeza(const QString &laboratorio);

// A formula carrying a number of the book.
struct NumeroDeFormula {
    qint64 numero = 0;
    QString pedido; // ESTACAO.NPEDIDO.NFORMULA
    QDate data;     // of its order; invalid when the order is gone
};

// The numbers the book's formulas carry (PEDIFORM.LIVRO = `codigo`), as a
// preparation of the period finds them: those of other dates, those the
// period keeps (`renumerar`: after its clear), and those out of the range a
// book gives (0 or less, or past 2147483646) that a renumbering would not clear.
struct NumerosDoLivro {
    QList<NumeroDeFormula> foraDoPeriodo;
    QList<qint64> noPeriodo;
    QList<NumeroDeFormula> foraDaFaixa;
};
NumerosDoLivro LeNumerosDoLivro(TDM &dm, const QString &codigo, const QDate &inicio, const QDate &fim,
                                bool renumerar);
// Only the numbers out of range, of every date (the book check).
QList<NumeroDeFormula> NumerosForaDaFaixa(TDM &dm, const QString &codigo);

// "a fórmula 01.5.1 (pedido de 03/03/2024) tem o número -5", and what to do
// about such numbers.
QString TextoNumeroForaDaFaixa(const NumeroDeFormula &f);
extern const QString kMsgCorrijaNumeroForaDaFaixa;
