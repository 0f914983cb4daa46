#pragma once
// Which orders and formulas the preparation numbers: the rules shared by the
// preparation run and the book check, so that both read the settings alike.
#include <QString>

// The complete-address rule: with SoEnderecoCompleto on, an order takes part
// only when both address lines have at least 2 characters.
bool PedidoParticipa(const QString &ender1, const QString &ender2);

// The formula is compounded by the store: its laboratory is empty,
// "Amoxarifado" or the store's laboratory (`daLoja`, LaboratorioLido::daLoja),
// compared exactly.
bool LaboratorioDaLoja(const QString &laboratorio, const QString &daLoja);

// The book content (ConteudoLivro): whether a formula, controlled or not, is
// numbered ("COMPLETO": all; "SOMENTE CONTROLADOS": controlled ones; any
// other value: the others).
bool ConteudoNumera(bool controlada);

// Which book content the preparation and the check use, in one line for the
// summary and `livro verificar`; an empty, missing or unrecognised setting
// is named as such, with the content used in its place.
QString DescricaoConteudoLivro();
