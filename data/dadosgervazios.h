#pragma once
// Rows of DADOSGER that hold nothing: the configuration panel saves the row it
// edits even when nothing was typed, and removes such rows again when it
// closes. A row that holds any value (a term's wording, a number) is data of
// the store and is never removed by that clean-up.
#include <QString>

class ClientDataSet;
class ConexaoFirebird;

// The current row holds a value besides the store's CNPJ and the book code
// (texts of blanks only count as empty).
bool DadosGerTemDados(ClientDataSet &dadosGer);

// Deletes the store's rows (CGC = `cnpj`) whose every column but CGC is
// empty: NULL, or text of blanks only. Every column of the table as the
// database has it counts, also those this system does not declare. Returns
// the rows deleted.
int ApagaDadosGerVazios(ConexaoFirebird &conexao, const QString &cnpj);
