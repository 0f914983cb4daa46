#pragma once
// The program's own tables, beside the shared ones of the pharmacy's other
// programs: named RMG_..., additive (no shared column changes) and created
// when a database lacks them, so an existing installation needs no script.
#include <QStringList>

class ConexaoFirebird;

struct TabelaPropria {
    const char *nome;
    const char *ddl;
    QStringList carga; // statements that fill a new table
};

// Creates the tables that the database lacks (RDB$RELATIONS says which), the
// DDL in a transaction of its own and the first rows in another. Run on a
// connection before the first use of the tables; does nothing when all exist.
void GaranteTabelasProprias(ConexaoFirebird &con);
