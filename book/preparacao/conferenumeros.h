#pragma once
// What the start of a preparation checks of the values the book holds, once
// its lock is taken and before anything is written: the store's mark, the
// next folha, the numbers the book's formulas carry, and the number rule
// over the whole book (book/regras/regranumeracao.h). A value out of its range is
// named with what to do, never dropped nor taken as another.
#include "book/regras/motivopreparacao.h"
#include "book/regras/regranumeracao.h"
#include <QDate>

class TDM;
struct RegistroDoLivro;
struct DecisaoFolhas;

struct ConferenciaNumeros {
    ResultadoPreparacao resultado; // Concluida: the preparation may go on
    DecisaoNumeracao numeracao;    // the run's first number and what it skips
};

ConferenciaNumeros ConfereNumerosDoLivro(TDM &dm, const RegistroDoLivro &registro, const QDate &inicio,
                                         const QDate &fim, bool renumerar, const DecisaoFolhas &folhas);
