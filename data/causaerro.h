#pragma once
// The cause of a database error, read from the engine's status vector; the
// sentences that tell it in Portuguese are config/causaerro.h's.
#include "config/causaerro.h"
#include <cstdint>

// The cause named by an engine status vector (isc_arg_gds codes with their
// arguments, ended by isc_arg_end); CausaErro::Outra when none is known. A
// column unknown to the engine is no cause here: only the statement tells
// whether the table is one of the program's own (data/firebird).
CausaErro ClassificaErroBanco(const intptr_t *vetor);
