#pragma once
// The cause of a database error, read from the engine's status vector; the
// sentences that tell it in Portuguese are config/causaerro.h's.
#include "config/causaerro.h"
#include <QString>
#include <cstdint>

// The cause named by an engine status vector (isc_arg_gds codes with their
// arguments, ended by isc_arg_end); CausaErro::Outra when none is known. A
// column unknown to the engine is no cause here: only the statement tells
// whether the table is one of the program's own (data/firebird).
CausaErro ClassificaErroBanco(const intptr_t *vetor);

// The number of the transaction that holds the row a lock conflict was about,
// as the engine's message of the conflict names it ("concurrent transaction
// number is N"); 0 when the message names none.
qint64 TransacaoDoConflito(const QString &mensagem);
