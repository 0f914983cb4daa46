#pragma once
// The rule of a book's numbers over the whole volume, a pure function of what
// the book holds: a preparation never gives a number that a formula of the
// book outside the period carries, nor one a recorded printout that stays
// holds, nor one a formula of the period keeps.
//
// Its first number is the one after the highest the book has given (or the
// typed first number of a new book, when higher), so in keep mode and for a
// period after the latest printout nothing can be in the way. A renumbering
// that replaces printouts starts again where the earliest of them started:
// when the period grew since it was printed, its numbers would run into
// those of the later periods. That is refused before anything is written:
// the book's numbers follow the dates of its orders, so the numbers given
// after a later period's may not be given to an earlier one.
#include <QList>
#include <QString>
#include <QtGlobal>

// The numbers first to last, both included.
struct FaixaNumeros {
    qint64 primeiro = 0, ultimo = 0;
    bool operator==(const FaixaNumeros &) const = default;
};

// A recorded printout of the book, as far as numbers go.
struct ImpressaoNumerada {
    qint64 primeiro = 0, ultimo = 0; // 0, 0: recorded without lines
    bool substituida = false;         // replaced by this preparation's printout
};

struct EntradaNumeracao {
    qint64 numeroInicial = 0; // NUMEROINICIAL, the typed first number of the book
    bool renumerar = false;
    // The first number of the earliest printout the preparation replaces (0: none).
    qint64 primeiroNumeroSubstituido = 0;
    QList<ImpressaoNumerada> impressoes;
    QList<qint64> foraDoPeriodo; // carried by the book's formulas of other dates
    QList<qint64> noPeriodo;     // kept by the period's formulas (after a renumbering's clear)
    qint64 novos = 0;            // how many formulas of the period take a new number
};

struct DecisaoNumeracao {
    qint64 primeiro = 0; // the first number the run gives
    qint64 ultimo = 0;   // the last it would give (0: none)
    // What the run skips, merged and in order: every number carried or held
    // elsewhere, and those the period keeps.
    QList<FaixaNumeros> ocupados;
    // Numbers the period would need that a formula of another date carries or
    // a printout that stays holds: the refusal names them.
    QList<FaixaNumeros> colisoes;
    bool esgotada = false; // the numbers would pass the largest a book may give

    bool recusada() const { return esgotada || !colisoes.isEmpty(); }
};

// The next number of a book: `numeroInicial` (the first number typed for
// the book; 0 or less: none) where it is higher, else the one after
// `maiorDado`, the highest it has given.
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

DecisaoNumeracao DecideNumeracao(const EntradaNumeracao &entrada);

// The first number from `n` on that `ocupados` (merged, in order) does not hold.
qint64 ProximoLivre(const QList<FaixaNumeros> &ocupados, qint64 n);

// "157", "157 a 160", "3, 7 a 9 e 12" (at most `maximo` runs, then "e mais N").
QString TextoFaixas(const QList<FaixaNumeros> &faixas, int maximo = 8);

// How many numbers the runs hold.
qint64 QuantosNumeros(const QList<FaixaNumeros> &faixas);
