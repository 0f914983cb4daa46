#pragma once
// One book, one sequence of numbers: the next number a book gives continues
// from the highest it has already given, in its recorded printouts and on the
// formulas carrying its code, unless the first number typed for a new book
// (the store's DADOSGER.NUMEROINICIAL) is higher. The run never writes
// NUMEROINICIAL.
#include <QDate>
#include <QString>
#include <QtGlobal>

class TDM;
struct LivroDaLoja;

// The highest number the book `codigo` has given: max(NUMEROFINAL) of the
// store's printouts of that book (RMG_EMISSOES) and max(CODLIVRO) of the
// formulas carrying the code (PEDIFORM.LIVRO); 0 when none.
qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo);

// A renumbering's clear of the period's formulas of one laboratory, not made
// (a preview): the highest number as it would be once made.
struct LimpezaDoPeriodo {
    QDate inicio, fim;
    QString laboratorio;
};
qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo, const LimpezaDoPeriodo &limpeza);

// The rule: `numeroInicial` (the first number typed for the book; 0 or less:
// none) where it is higher, else the one after `maiorDado`.
constexpr qint64 ProximoNumero(qint64 numeroInicial, qint64 maiorDado)
{
    return numeroInicial > maiorDado + 1 ? numeroInicial : maiorDado + 1;
}

// A preparation's first new number: the rule above, except that a
// renumbering that replaces printouts starts where the earliest of them
// started (`primeiroNumeroSubstituido`).
constexpr qint64 PrimeiroNumeroDaPreparacao(qint64 numeroInicial, qint64 maiorDado, bool renumerar,
                                            qint64 primeiroNumeroSubstituido)
{
    return renumerar && primeiroNumeroSubstituido > 0 ? primeiroNumeroSubstituido
                                                       : ProximoNumero(numeroInicial, maiorDado);
}

// The next number the book `codigo` will give, the store's row as saved (or
// as read once, `livro`): its NUMEROINICIAL counts only when `codigo` is its
// CODIGOLIVRO.
qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo);
qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo);
