#pragma once
// The store's book as its DADOSGER row gives it (CGC = CnpjLoja): the code of
// the current book, the number the pharmacist set for its first formula and
// its folhas. A preparation reads it once, at its start, and hands it to its
// steps; the report reads the row again for the book's header.
#include <QString>
#include <QtGlobal>

class TDM;

struct LivroDaLoja {
    bool temLinha = false;
    QString codigo;          // CODIGOLIVRO, without blanks at the ends
    qint64 numeroInicial = 0; // NUMEROINICIAL; 0 when empty
    int folhas = 0;          // QDEFOLHAS; 0 when empty: no limit
    bool folhasInvalidas = false;  // QDEFOLHAS negative or past the range a book may have
    bool numeroInvalido = false;   // NUMEROINICIAL outside the range of numbers
    QString folhasGravadas, numeroGravado; // QDEFOLHAS and NUMEROINICIAL as stored, to name them

    // The stored values out of range, each named with its value; empty when none.
    QString defeitos() const;

    // A code and a first number (and a sane folha count): else the run would
    // number formulas that no book line can hold, or print a limit no book has.
    bool configurado() const;
};

LivroDaLoja LeLivroDaLoja(TDM &dm);
