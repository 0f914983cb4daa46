// Database errors told in Portuguese: the cause read from the engine's own
// error (the embedded engine here; the server's refusals are in tst_servidor
// and tst_errosexecucao) and the explanation the pharmacist reads first; a
// table of the program's own that lost a column named with what to do.
#include "comum/ambiente.h"
#include "data/causaerro.h"
#include "data/firebird.h"
#include "data/udm.h"
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

// The error a connection to `banco` (a local file, embedded engine) meets at its first use.
EFirebirdError ErroAoAbrir(const QString &banco)
{
    ConexaoFirebird c(QStringLiteral("teste"));
    DefineParametrosPadrao(c);
    c.defineParametro(QStringLiteral("Database"), banco);
    try {
        c.consulta(QStringLiteral("select 1 from RDB$DATABASE"));
    } catch (const EFirebirdError &e) {
        return e;
    }
    return EFirebirdError(QString());
}

TEST(CausaErro, ArquivoDoBancoQueNaoExiste)
{
    AmbienteTeste amb;
    const EFirebirdError e = ErroAoAbrir(amb.caminho(QStringLiteral("dados/naoexiste.bd")));
    EXPECT_EQ(e.causa(), CausaErro::BancoInacessivel) << s(e.mensagem());
    EXPECT_EQ(ExplicaErroBanco(e), FraseDaCausa(CausaErro::BancoInacessivel) + QLatin1Char('\r') + e.mensagem());
}

// The local database opened by another program of the station: the embedded
// engine of one process keeps the file to itself.
TEST(CausaErro, BancoLocalAbertoPorOutroPrograma)
{
    AmbienteTeste amb;
    QProcess outro;
    outro.setProcessChannelMode(QProcess::MergedChannels);
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                           amb.bancoPrincipal()});
    ASSERT_TRUE(outro.waitForStarted(30000));
    outro.write("select 'aberto' from RDB$DATABASE;\n");
    for (int i = 0; i < 300 && !outro.peek(4096).contains("aberto"); ++i)
        outro.waitForReadyRead(100);
    ASSERT_TRUE(outro.peek(4096).contains("aberto")) << outro.readAll().toStdString();

    const EFirebirdError e = ErroAoAbrir(amb.bancoPrincipal());
    EXPECT_EQ(e.causa(), CausaErro::BancoEmUso) << s(e.mensagem());
    const QString explicado = ExplicaErroBanco(e);
    EXPECT_TRUE(explicado.startsWith(QStringLiteral("O banco de dados local está aberto por outro programa")))
        << s(explicado);
    EXPECT_TRUE(explicado.endsWith(e.mensagem())) << s(explicado);
    outro.closeWriteChannel();
    outro.waitForFinished(10000);
}


// ------------------------------------------------------------ a table of the program's own that lost a column

enum class Via { Consulta, Executa, Aplica };

struct CasoColuna {
    const char *nome;
    const char *remove;  // the ALTER TABLE that drops the column; empty: none
    Via via;
    const char *sql;
    const char *tabela;  // the table named; empty: the engine's text alone
    const char *coluna;
};

class ColunaPerdida : public ::testing::TestWithParam<CasoColuna> {};

TEST_P(ColunaPerdida, NomeiaATabelaEOQueFazer)
{
    const CasoColuna &c = GetParam();
    AmbienteTeste amb;
    if (*c.remove)
        amb.executa(QString::fromLatin1(c.remove));
    ConexaoFirebird con(QStringLiteral("teste"));
    DefineParametrosPadrao(con);
    con.defineParametro(QStringLiteral("Database"), amb.bancoPrincipal());
    const QString sql = QString::fromLatin1(c.sql);
    QString mensagem;
    CausaErro causa = CausaErro::Outra;
    if (c.via == Via::Aplica) {
        QList<ComandoAplicacao> run{{sql, {}}};
        con.aplica(run);
        ASSERT_FALSE(run[0].aceito);
        mensagem = run[0].erro;
        causa = run[0].causa;
    } else {
        try {
            if (c.via == Via::Consulta)
                con.consulta(sql);
            else
                con.executa(sql);
            FAIL() << "accepted";
        } catch (const EFirebirdError &e) {
            mensagem = e.mensagem();
            causa = e.causa();
        }
    }
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Column unknown"))) << s(mensagem);
    if (*c.tabela) {
        EXPECT_EQ(causa, CausaErro::ColunaPerdida);
        const QString frase = FraseDaColunaPerdida(QLatin1String(c.tabela), QLatin1String(c.coluna));
        EXPECT_TRUE(mensagem.startsWith(frase + QLatin1Char('\r'))) << s(mensagem);
        EXPECT_TRUE(frase.startsWith(QStringLiteral("A tabela %1 do programa perdeu a coluna %2: restaure o banco de dados")
                                         .arg(QLatin1String(c.tabela), QLatin1String(c.coluna))))
            << s(frase);
        EXPECT_EQ(ExplicaErroBanco(EFirebirdError(mensagem, causa)), mensagem); // said once
    } else {
        EXPECT_EQ(causa, CausaErro::Outra);
        EXPECT_FALSE(mensagem.contains(QStringLiteral("do programa perdeu"))) << s(mensagem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ColunaPerdida,
    ::testing::Values(
        CasoColuna{"ConsultaComApelido", "alter table RMG_EMISSOES drop FOLHAFINAL", Via::Consulta,
                   "select e.FOLHAINICIAL, e.FOLHAFINAL from RMG_EMISSOES e where e.LOJA = '1'", "RMG_EMISSOES", "FOLHAFINAL"},
        CasoColuna{"ConsultaSemQualificar", "alter table RMG_LIVROS drop PROXIMAFOLHA", Via::Consulta,
                   "select PROXIMAFOLHA from RMG_LIVROS where LOJA = '1'", "RMG_LIVROS", "PROXIMAFOLHA"},
        // Two tables of the program's own: the one that declares the column.
        CasoColuna{"DuasTabelas", "alter table RMG_LIVROS drop PROXIMAFOLHA", Via::Consulta,
                   "select e.ID, l.PROXIMAFOLHA from RMG_EMISSOES e join RMG_LIVROS l on l.LOJA = e.LOJA",
                   "RMG_LIVROS", "PROXIMAFOLHA"},
        CasoColuna{"Insercao", "alter table RMG_PREPARACAO drop CONCLUIDA", Via::Executa,
                   "insert into RMG_PREPARACAO (LOJA, CONCLUIDA) values ('1', current_timestamp)", "RMG_PREPARACAO",
                   "CONCLUIDA"},
        CasoColuna{"AtualizacaoDeUmaAplicacao", "alter table RMG_PREPARACAO drop CONCLUIDA", Via::Aplica,
                   "update RMG_PREPARACAO set CONCLUIDA = current_timestamp where LOJA = '1'", "RMG_PREPARACAO",
                   "CONCLUIDA"},
        // Not a lost column: a table the program shares, a column it never declared.
        CasoColuna{"TabelaCompartilhada", "", Via::Consulta, "select NAOEXISTE from LIVROSC", "", ""},
        CasoColuna{"ColunaNuncaDeclarada", "", Via::Executa, "update RMG_LIVROS set NAOEXISTE = 1", "", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
