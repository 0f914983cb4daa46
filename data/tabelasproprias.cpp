#include "data/tabelasproprias.h"
#include "config/erros.h"
#include "data/firebird.h"
#include <QSet>

namespace {

const QList<TabelaPropria> &Tabelas()
{
    static const QList<TabelaPropria> tabelas = {
        // The preparation lock: its one row is held, uncommitted, by the
        // station that prepares a book, whatever the store.
        {"RMG_TRAVA", "CREATE TABLE RMG_TRAVA (ID INTEGER NOT NULL PRIMARY KEY)",
         {QStringLiteral("UPDATE OR INSERT INTO RMG_TRAVA (ID) VALUES (1) MATCHING (ID)")}},
        // The last preparation of each store: who started it, on what period,
        // and whether it wrote every line of the book (CONCLUIDA).
        {"RMG_PREPARACAO",
         "CREATE TABLE RMG_PREPARACAO (LOJA VARCHAR(18) NOT NULL PRIMARY KEY, CODLIVRO VARCHAR(3), "
         "DATAINICIAL DATE, DATAFINAL DATE, ESTACAO VARCHAR(3), USUARIO VARCHAR(60), INICIADA TIMESTAMP, "
         "CONCLUIDA TIMESTAMP)",
         {}},
    };
    return tabelas;
}

QSet<QString> TabelasExistentes(ConexaoFirebird &con)
{
    QSet<QString> existentes;
    const ResultadoConsulta r =
        con.consulta(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                    "where RDB$RELATION_NAME starting with 'RMG_'"));
    for (const QList<QVariant> &linha : r.linhas)
        existentes.insert(linha.value(0).toString().trimmed());
    return existentes;
}

} // namespace

void GaranteTabelasProprias(ConexaoFirebird &con)
{
    const QSet<QString> existentes = TabelasExistentes(con);
    QList<const TabelaPropria *> faltam;
    for (const TabelaPropria &t : Tabelas())
        if (!existentes.contains(QLatin1String(t.nome)))
            faltam << &t;
    if (faltam.isEmpty())
        return;

    ConexaoFirebird ddl(con.nome() + QStringLiteral("_tabelas"));
    for (const QString &p : con.parametros()) {
        const qsizetype igual = p.indexOf(QLatin1Char('='));
        ddl.defineParametro(p.left(igual), p.mid(igual + 1));
    }
    ddl.defineBibliotecaCliente(con.bibliotecaCliente());
    for (const TabelaPropria *t : faltam) {
        try {
            ddl.executa(QString::fromLatin1(t->ddl));
        } catch (const EErro &) {
            // Two stations meeting a database without the table: the one that
            // came second finds it made.
            if (!TabelasExistentes(ddl).contains(QLatin1String(t->nome)))
                throw;
        }
        for (const QString &c : t->carga)
            ddl.executa(c);
    }
    ddl.desconecta();
}
