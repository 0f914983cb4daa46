#pragma once
// Database errors told in Portuguese. The engine's error vector says where a
// failure came from (the connection, the server, the database file and its
// disk, another station's lock, the row's own data; the data layer reads it,
// data/causaerro.h); the pharmacist reads one sentence saying what to check,
// then the database's own words.
#include "config/erros.h"
#include <QString>

// The sentence for a cause: what happened and what to check. Empty for
// CausaErro::Outra, for a cancelled statement (the user stopped it) and for a
// lost column (its sentence names the table and the column).
QString FraseDaCausa(CausaErro causa);

// The sentence of CausaErro::ColunaPerdida: which table of the program's own
// lost which column, and what to do.
QString FraseDaColunaPerdida(const QString &tabela, const QString &coluna);

// The error's sentence, CR, then its own message; the message alone when the
// cause has no sentence or the message already begins with it.
QString ExplicaErroBanco(const EErro &erro);

// True when the failure is the connection's, the server's, the database file's
// or its disk's, or the database lost part of a table of the program's own:
// not the row's data, so a run that meets it cannot go on.
bool FalhaForaDosDados(CausaErro causa);
