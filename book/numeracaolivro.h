#pragma once
// The numbers of one volume: one sequence, continued from printout to
// printout. A preparation's first new number follows the highest number the
// book (its code) has given, in its recorded printouts and on the formulas
// carrying its code; NUMEROINICIAL counts where it is higher (a new book whose
// first number the pharmacist typed). The run never writes NUMEROINICIAL.
#include <QString>
#include <QtGlobal>

class TDM;
struct LivroDaLoja;

// The highest number the book has given (0: none).
qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo);

// The first number a preparation gives: after the highest given, or from
// NUMEROINICIAL when that is higher; a renumbering that replaces printouts
// starts where the earliest of them started (`primeiroNumeroSubstituido`).
qint64 PrimeiroNumeroDaPreparacao(qint64 numeroInicial, qint64 maiorDado, bool renumerar,
                                  qint64 primeiroNumeroSubstituido);

// The next number the book will give (what the configuration shows).
qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo);
qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo);
