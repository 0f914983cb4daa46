#pragma once
// Small reads shared by the preparation run and the book assembly.
#include <QString>

class ClientDataSet;
class TDM;

// A column of the current row as text.
QString Texto(ClientDataSet &ds, const char *campo);

// The store's laboratory as TABLAB gives it ("Select LABORATORIO, LOJA from
// TABLAB where LOJA = ..."), read once per preparation or check and handed on.
struct LaboratorioLido {
    bool temLinha = false;
    QString laboratorio; // the first row's, its first 30 characters

    // The laboratory whose formulas the store compounds: the row's, or the
    // settings' default laboratory when the store has none.
    QString daLoja() const;
    // The laboratory a renumbering clears: the row's, or empty when none.
    QString aLimpar() const { return temLinha ? laboratorio : QString(); }
};

LaboratorioLido LeLaboratorioDaLoja(TDM &dm);
