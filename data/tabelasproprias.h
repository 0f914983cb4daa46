#pragma once
// Tables of the program's own, beside the tables the pharmacy's programs
// share: named with the prefix RMG_, which no table of the other programs
// uses, declared once, in the main database's schema script (db/principal.sql),
// and created from it when missing in a database that came from elsewhere. No
// column of a shared table changes.
#include <QList>
#include <QString>
#include <QStringList>

class ConexaoFirebird;

struct TabelaPropria {
    QString nome;
    QString ddl;         // its CREATE TABLE statement
    QStringList colunas; // the columns that statement declares, in order
    QStringList carga;   // statements that fill a new table (each may run again harmlessly)
};

// The program's own tables as the schema script declares them, in its order.
const QList<TabelaPropria> &TabelasProprias();
// The one named so (letter case ignored), or nullptr.
const TabelaPropria *TabelaPropriaChamada(const QString &nome);

// Creates the tables that the database does not have yet (looked up in
// RDB$RELATIONS), each with its first rows. Run before the first use of the
// tables; checked once per connection (again after it reconnects). The DDL
// goes in a transaction of its own, on an attachment of its own, so that
// nothing the caller holds (a rehearsal included) is committed or undone
// with it. A table that another station created meanwhile counts as present.
void GaranteTabelasProprias(ConexaoFirebird &con);
