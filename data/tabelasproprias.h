#pragma once
// Tables of the program's own, beside the tables the pharmacy's programs
// share: named with the prefix RMG_, which no table of the other programs
// uses, declared in the schema script and created when missing in a database
// that came from elsewhere. No column of a shared table changes.
#include <QStringList>

class ConexaoFirebird;

struct TabelaPropria { const char *nome; const char *ddl; QStringList carga; }; // carga: statements that fill a new table

// Creates the tables that the database does not have yet (looked up in
// RDB$RELATIONS), each with its first rows. Run before the first use of the
// tables; the DDL goes in a transaction of its own, on an attachment of its
// own, so that nothing the caller holds is committed with it. A table that
// another station created meanwhile counts as present.
void GaranteTabelasProprias(ConexaoFirebird &con);
