/*
 * Finds the program's RMG_ tables in the main schema script and creates those a database lacks.
 * LeTabelasDoScript reads the script's statements once; TabelasProprias keeps the result. Each
 * CREATE TABLE is paired with the INSERT INTO or UPDATE OR INSERT INTO statements for that table
 * that follow it. GaranteTabelasProprias checks that list against RDB$RELATIONS. For each missing
 * table it runs the DDL and then those load statements on a connection built from the caller's
 * parameters. Last, it marks the caller's connection as checked, so later calls return at once.
 */
#include "data/tabelasproprias.h"
#include "config/erros.h"
#include "data/esquema.h"
#include "data/firebird.h"
#include <QRegularExpression>
#include <QSet>

namespace {

// The key under which the connection remembers that this check was done.
const QString kConferidas = QStringLiteral("tabelas próprias");

// The names of the columns a CREATE TABLE declares: the first word of each
// item between its outer parentheses, table constraints left out.
QStringList ColunasDoDdl(const QString &ddl)
{
    // The outer parentheses are the first '(' and the last ')'. Without a '(' the loop does not
    // run and the single empty item gives no column.
    const qsizetype abre = ddl.indexOf(QLatin1Char('('));
    const qsizetype fecha = ddl.lastIndexOf(QLatin1Char(')'));
    QStringList itens;
    int nivel = 0;
    QString atual;
    for (qsizetype i = abre + 1; abre >= 0 && i < fecha; ++i) {
        const QChar ch = ddl[i];
        if (ch == QLatin1Char('('))
            ++nivel;
        else if (ch == QLatin1Char(')'))
            --nivel;
        // nivel counts nesting, so the comma in a type such as NUMERIC(15,2) does not split the
        // item.
        if (ch == QLatin1Char(',') && nivel == 0) {
            itens << atual;
            atual.clear();
        } else {
            atual += ch;
        }
    }
    itens << atual;
    static const QSet<QString> restricoes = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                             QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"), QStringLiteral("CHECK")};
    QStringList colunas;
    for (const QString &item : itens) {
        // For example, "  valor numeric(15,2) not null" gives "VALOR". Items whose first word
        // starts a table constraint are dropped.
        const QString palavra = item.simplified().section(QLatin1Char(' '), 0, 0).toUpper();
        if (!palavra.isEmpty() && !restricoes.contains(palavra))
            colunas << palavra;
    }
    return colunas;
}

QList<TabelaPropria> LeTabelasDoScript()
{
    static const QRegularExpression cria(QStringLiteral("^CREATE\\s+TABLE\\s+(RMG_\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression carrega(QStringLiteral("^(?:UPDATE\\s+OR\\s+)?INSERT\\s+INTO\\s+(RMG_\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<TabelaPropria> tabelas;
    for (const QString &cmd : ComandosDoScript(ScriptBancoPrincipal())) {
        if (const auto m = cria.match(cmd); m.hasMatch()) {
            tabelas.append({m.captured(1).toUpper(), cmd, ColunasDoDdl(cmd), {}});
        } else if (const auto m = carrega.match(cmd); m.hasMatch()) {
            // A load statement attaches only to a table whose CREATE TABLE came earlier in the
            // script; names are compared in upper case.
            for (TabelaPropria &t : tabelas)
                if (t.nome == m.captured(1).toUpper())
                    t.carga << cmd;
        }
    }
    return tabelas;
}

QSet<QString> TabelasExistentes(ConexaoFirebird &con)
{
    QSet<QString> existentes;
    // System table names are padded with blanks, hence the trim before they are compared with the
    // script's names.
    const ResultadoConsulta r =
        con.consulta(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                    "where RDB$RELATION_NAME starting with 'RMG_'"));
    for (const QList<QVariant> &linha : r.linhas)
        existentes.insert(linha.value(0).toString().trimmed());
    return existentes;
}

} // namespace

const QList<TabelaPropria> &TabelasProprias()
{
    // A function-local static: the script is parsed on first use, and the pointers
    // TabelaPropriaChamada returns stay valid for the whole run.
    static const QList<TabelaPropria> tabelas = LeTabelasDoScript();
    return tabelas;
}

const TabelaPropria *TabelaPropriaChamada(const QString &nome)
{
    for (const TabelaPropria &t : TabelasProprias())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void GaranteTabelasProprias(ConexaoFirebird &con)
{
    // Returns early only when the connection is up and already marked.
    if (con.conectada() && con.conferido(kConferidas))
        return;
    const QSet<QString> existentes = TabelasExistentes(con);
    QList<const TabelaPropria *> faltam;
    for (const TabelaPropria &t : TabelasProprias())
        if (!existentes.contains(t.nome))
            faltam << &t;
    if (!faltam.isEmpty()) {
        ConexaoFirebird ddl(con.nome() + QStringLiteral("_tabelas"));
        for (const QString &p : con.parametros()) {
            const qsizetype igual = p.indexOf(QLatin1Char('='));
            // Each parameter is stored as "name=value" and is split at its first '='.
            ddl.defineParametro(p.left(igual), p.mid(igual + 1));
        }
        ddl.defineBibliotecaCliente(con.bibliotecaCliente());
        for (const TabelaPropria *t : faltam) {
            try {
                ddl.executa(t->ddl);
            } catch (const EErro &) {
                // Two stations meeting a database without the table: the one that
                // came second finds it made.
                if (!TabelasExistentes(ddl).contains(t->nome))
                    throw;
            }
            // The load runs after the table exists, whether this connection made it or another
            // station did.
            for (const QString &c : t->carga)
                ddl.executa(c);
        }
        // Drops the separate attachment before the caller goes on.
        ddl.desconecta();
    }
    // The mark is set even when nothing was missing.
    con.marcaConferido(kConferidas);
}
