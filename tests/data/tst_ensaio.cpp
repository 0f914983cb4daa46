// A connection's rehearsal: its writes (direct, apply runs, datasets' posts)
// seen by its own selections and datasets, by no other connection, and gone
// after the undo, after an exception, after the connection is killed; a
// refused statement inside it; the held lock transaction beside it.
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

const QString kInsere = QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO, NOMECLIENTE) values ('1', '001', ?, ?)");

class Ensaio : public ::testing::Test {
protected:
    ModulosTeste m;
    ConexaoFirebird &con = m.dm->sqlcon1;

    // The rows of LIVROSC as this connection reads them, and as another one does.
    QString proprias() { return con.consulta(QStringLiteral("select count(*) from LIVROSC")).linhas.value(0).value(0).toString(); }
    QString deOutra() { return m.ambiente.valor(QStringLiteral("select count(*) from LIVROSC")); }
};

} // namespace

TEST_F(Ensaio, EscritasVistasSoPelaPropriaConexaoEDesfeitasNoFim)
{
    con.executa(kInsere, {1, QStringLiteral("antes")}); // committed before the rehearsal: stays
    con.iniciaEnsaio();
    EXPECT_TRUE(con.emEnsaio());
    con.executa(kInsere, {2, QStringLiteral("direto")});
    QList<ComandoAplicacao> run{{kInsere, {3, QStringLiteral("aplicado")}}};
    con.aplica(run);
    ASSERT_TRUE(run[0].aceito) << s(run[0].erro);
    EXPECT_EQ(con.executa(QStringLiteral("update LIVROSC set NOMECLIENTE = NOMECLIENTE || '+'")), 3);

    // The connection's selections and datasets read the rehearsal's writes.
    EXPECT_EQ(s(proprias()), "3");
    m.dm->LivroSC.Close();
    m.dm->SQLDS_livroSC.CommandText = QStringLiteral("Select ") + CamposLivroSC + QStringLiteral(" from LIVROSC order by NUMERO");
    m.dm->LivroSC.Open();
    ASSERT_EQ(m.dm->LivroSC.RecordCount(), 3);
    m.dm->LivroSC.Next();
    EXPECT_EQ(s(m.dm->LivroSC.FieldByName(QStringLiteral("NOMECLIENTE")).AsString()), "direto+");
    // A dataset's post goes through an apply run: in the rehearsal too.
    m.dm->LivroSC.Append();
    m.dm->LivroSC.FieldByName(QStringLiteral("LOJA")).setAsString(QStringLiteral("1"));
    m.dm->LivroSC.FieldByName(QStringLiteral("CODLIVRO")).setAsString(QStringLiteral("001"));
    m.dm->LivroSC.FieldByName(QStringLiteral("NUMERO")).setAsInteger(4);
    m.dm->LivroSC.Post();
    if (m.dm->LivroSC.ChangeCount() > 0)
        ASSERT_EQ(m.dm->LivroSC.ApplyUpdates(), 0);
    m.dm->LivroSC.Close();
    EXPECT_EQ(s(proprias()), "4");

    // Another connection sees only what was committed before, without waiting.
    EXPECT_EQ(s(deOutra()), "1");
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select NOMECLIENTE from LIVROSC"))), "antes");

    con.desfazEnsaio();
    EXPECT_FALSE(con.emEnsaio());
    EXPECT_EQ(s(proprias()), "1");
    EXPECT_EQ(s(deOutra()), "1");
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select NOMECLIENTE from LIVROSC"))), "antes");
    // After it the writes commit as before.
    con.executa(kInsere, {5, QStringLiteral("depois")});
    EXPECT_EQ(s(deOutra()), "2");
}

TEST_F(Ensaio, UmaTransacaoDeEscritaSemConfirmacaoComAEsperaDaConexao)
{
    con.defineEsperaBloqueio(7);
    EnsaioConexao ensaio(con);
    // Written from inside the rehearsal's own transaction: read-only flag,
    // isolation (read committed, record version), lock wait, autocommit.
    con.executa(QStringLiteral(
        "insert into LIVROSC (LOJA, CODLIVRO, NUMERO, NOMECLIENTE) select '1', '1', 1, "
        "MON$READ_ONLY || '/' || MON$ISOLATION_MODE || '/' || MON$LOCK_TIMEOUT || '/' || MON$AUTO_COMMIT "
        "from MON$TRANSACTIONS where MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    const ResultadoConsulta r = con.consulta(QStringLiteral("select NOMECLIENTE, CURRENT_TRANSACTION from LIVROSC"));
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(s(r.linhas[0][0].toString()), "0/2/7/0");
    // The selection ran in the same transaction as the write.
    const ResultadoConsulta w = con.consulta(QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    EXPECT_EQ(r.linhas[0][1], w.linhas[0][0]);
    EXPECT_THROW(con.iniciaEnsaio(), EFirebirdError); // one at a time
}

TEST_F(Ensaio, GuardaDesfazTambemNaExcecao)
{
    try {
        EnsaioConexao ensaio(con);
        con.executa(kInsere, {1, QStringLiteral("x")});
        ASSERT_EQ(s(proprias()), "1");
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(con.emEnsaio());
    EXPECT_EQ(s(proprias()), "0");
    EXPECT_EQ(s(deOutra()), "0");
}

TEST_F(Ensaio, ComandoRecusadoDesfazSoEleEOEnsaioSegue)
{
    EnsaioConexao ensaio(con);
    con.executa(kInsere, {1, QStringLiteral("um")});
    // An apply run: the duplicate key is refused, the statements around it stay.
    QList<ComandoAplicacao> run{{kInsere, {2, QStringLiteral("dois")}},
                                {kInsere, {1, QStringLiteral("repetido")}},
                                {QStringLiteral("update LIVROSC set NOMECLIENTE = 'nenhum' where NUMERO = 99"), {}, true},
                                {kInsere, {3, QStringLiteral("tres")}}};
    con.aplica(run);
    EXPECT_TRUE(run[0].aceito);
    EXPECT_FALSE(run[1].aceito);
    EXPECT_EQ(run[1].causa, CausaErro::DadosRecusados) << s(run[1].erro);
    EXPECT_TRUE(run[1].erro.contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << s(run[1].erro);
    EXPECT_FALSE(run[2].aceito); // found no row
    EXPECT_TRUE(run[3].aceito);
    // A refused direct write leaves the rehearsal's earlier writes too.
    EXPECT_THROW(con.executa(kInsere, {3, QStringLiteral("de novo")}), EFirebirdError);
    EXPECT_TRUE(con.emEnsaio());
    const ResultadoConsulta r = con.consulta(QStringLiteral("select NUMERO, NOMECLIENTE from LIVROSC order by NUMERO"));
    ASSERT_EQ(r.linhas.size(), 3);
    EXPECT_EQ(s(r.linhas[0][1].toString()), "um");
    EXPECT_EQ(s(r.linhas[2][1].toString()), "tres");
    EXPECT_EQ(s(deOutra()), "0");
    con.desfazEnsaio();
    EXPECT_EQ(s(proprias()), "0");
}

TEST_F(Ensaio, TransacaoRetidaFicaForaDoEnsaio)
{
    con.executa(kInsere, {1, QStringLiteral("um")});
    con.iniciaEnsaio();
    con.executa(kInsere, {2, QStringLiteral("dois")});
    EXPECT_EQ(con.executaRetendo(QStringLiteral("update LIVROSC set NOMECLIENTE = 'retida' where NUMERO = 1")), 1);
    con.desfazEnsaio();
    EXPECT_TRUE(con.retendo()); // the undo leaves the held transaction and its lock
    ConexaoFirebird outra(QStringLiteral("outra"));
    DefineParametrosPadrao(outra);
    outra.defineParametro(QStringLiteral("RoleName"), QString());
    outra.defineParametro(QStringLiteral("Database"), m.ambiente.bancoPrincipal());
    EXPECT_THROW(outra.executaRetendo(QStringLiteral("update LIVROSC set NUMERO = NUMERO where NUMERO = 1")), EFirebirdError);
    con.liberaRetida();
    EXPECT_EQ(s(deOutra()), "1");
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select NOMECLIENTE from LIVROSC"))), "um");
}

TEST_F(Ensaio, ConexaoDerrubadaNaoDeixaNada)
{
    con.iniciaEnsaio();
    con.executa(kInsere, {1, QStringLiteral("um")});
    const QString id = con.consulta(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).linhas[0][0].toString();
    // Another connection ends this one, as a server stopping it would.
    m.ambiente.executa(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ") + id);
    EXPECT_EQ(s(deOutra()), "0");
    EXPECT_THROW(con.consulta(QStringLiteral("select count(*) from LIVROSC")), EFirebirdError);
    EXPECT_NO_THROW(con.desfazEnsaio());
    EXPECT_FALSE(con.emEnsaio());
    EXPECT_EQ(s(deOutra()), "0");
}
