#pragma once
// Database errors told in Portuguese. The engine's error vector says where a
// failure came from (the connection, the server, the database file and its
// disk, another station's lock, the row's own data); the pharmacist reads one
// sentence saying what to check, then the database's own words.
#include "config/erros.h"
#include <QString>
#include <cstdint>

// The cause named by an engine status vector (isc_arg_gds codes with their
// arguments, ended by isc_arg_end); CausaErro::Outra when none is known.
CausaErro ClassificaErroBanco(const intptr_t *vetor);

// The sentence for a cause: what happened and what to check. Empty for
// CausaErro::Outra and for a cancelled statement (the user stopped it).
QString FraseDaCausa(CausaErro causa);

// The error's sentence, CR, then its own message; the message alone when the
// cause has no sentence or the message already begins with it.
QString ExplicaErroBanco(const EErro &erro);

// True when the failure is the connection's, the server's, the database file's
// or its disk's, not the row's data: a run that meets it cannot go on.
bool FalhaForaDosDados(CausaErro causa);
