#pragma once
// Which database errors end a preparation or an assembly at once, and the
// message that names a locked order. A refusal of the row's own data is told
// and the run goes on; a failure of the connection, the server, the disk or
// the database, a lock that outlived the timeout and a stop end the run with
// one message, never one per row.
#include "config/erros.h"

// True when the run cannot go on after this error.
bool EncerraExecucao(const EErro &erro);

// The error that ends the run when another program holds a row of the order
// past the lock timeout: names the order, then the database's text.
EFirebirdError PedidoBloqueado(const QString &estacao, const QString &npedido, const EErro &erro);
