// The start of a preparation: the checks that must pass before anything is
// deleted, and the store-wide lock that lets one station at a time prepare a
// store's book, while other stores prepare side by side.
#include "book/iniciopreparacao.h"
#include "comum/cenariolivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "data/udm.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);
const QString kOutraLoja = QStringLiteral("99888777000166");

class InicioPreparacaoTeste : public ::testing::Test, public BaseLivro {
protected:
    // A second station: its own data module, so its own connection.
    std::unique_ptr<TDM> outraEstacao()
    {
        auto outra = std::make_unique<TDM>(ui);
        outra->DataModuleCreate();
        return outra;
    }
};

struct CasoInicio {
    const char *nome;
    const char *dadosGer; // values of the store's DADOSGER row; empty: no row
    QDate inicio, fim;
    QString recusa;
};

class ChecagensTeste : public InicioPreparacaoTeste, public ::testing::WithParamInterface<CasoInicio> {};

TEST_P(ChecagensTeste, RecusaAntesDeApagarOuAceita)
{
    const CasoInicio &c = GetParam();
    if (*c.dadosGer)
        amb.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) values ('%1', %2)")
                        .arg(kLoja, QLatin1String(c.dadosGer)));
    TravaPreparacao trava(*dm);
    EXPECT_EQ(trava.inicia(c.inicio, c.fim), c.recusa);
    // The lock is held only by a preparation that may go on.
    EXPECT_EQ(dm->sqlcon1.retendo(), c.recusa.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChecagensTeste,
    ::testing::Values(CasoInicio{"SemLinha", "", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"CodigoVazio", "'', 100", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"CodigoEmBranco", "'   ', 100", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"CodigoNulo", "null, 100", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"SemNumero", "'A01', null", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"NumeroZero", "'A01', 0", kInicio, kFim, kMsgLivroNaoConfigurado},
                      CasoInicio{"PeriodoInvertido", "'A01', 100", kFim, kInicio, kMsgPeriodoInvertido},
                      CasoInicio{"UmDia", "'A01', 100", kInicio, kInicio, QString()},
                      CasoInicio{"Configurado", "'A01', 100", kInicio, kFim, QString()}),
    [](const auto &info) { return std::string(info.param.nome); });

// The assembly rewrites ErrosLivro.txt: when it cannot be created the
// preparation does not start (before, numbers and marks were committed and the
// lines deleted, and then the assembly stopped).
TEST_F(InicioPreparacaoTeste, LogDeErrosQueNaoPodeSerCriadoImpedeOInicio)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100).grava();
    ASSERT_TRUE(QDir(amb.raiz()).mkdir(QStringLiteral("ErrosLivro.txt"))); // a folder in its place
    TravaPreparacao trava(*dm);
    EXPECT_THROW(trava.inicia(kInicio, kFim), EInOutError);
    EXPECT_FALSE(dm->sqlcon1.retendo());

    // The state programme's book writes no log: it is not asked for.
    ProgramaFarmaciaDeMinas = QStringLiteral("S");
    EXPECT_EQ(trava.inicia(kInicio, kFim), QString());
}

TEST_F(InicioPreparacaoTeste, UmaPreparacaoPorLojaDeCadaVez)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100).loja(kOutraLoja, QStringLiteral("B01"), 1).grava();
    auto estacao2 = outraEstacao();
    {
        TravaPreparacao primeira(*dm);
        ASSERT_EQ(primeira.inicia(kInicio, kFim), QString());

        // A second station of the same store is refused at once.
        TravaPreparacao segunda(*estacao2);
        EXPECT_EQ(segunda.inicia(kInicio, kFim), kMsgOutraEstacaoPreparando);
        EXPECT_FALSE(estacao2->sqlcon1.retendo());

        // Another store prepares side by side.
        CnpjLoja = kOutraLoja;
        EXPECT_EQ(segunda.inicia(kInicio, kFim), QString());
        CnpjLoja = kLoja;
    }
    // Both released: the store can be prepared again, by any station.
    TravaPreparacao depois(*estacao2);
    EXPECT_EQ(depois.inicia(kInicio, kFim), QString());
}

// The lock goes with the connection: a station whose connection ended (a
// killed run) leaves no lock behind.
TEST_F(InicioPreparacaoTeste, ATravaVaiComAConexao)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100).grava();
    auto estacao2 = outraEstacao();
    TravaPreparacao primeira(*estacao2);
    ASSERT_EQ(primeira.inicia(kInicio, kFim), QString());
    estacao2->sqlcon1.desconecta();
    TravaPreparacao segunda(*dm);
    EXPECT_EQ(segunda.inicia(kInicio, kFim), QString());
}

// A whole preparation holds the lock until its lines are written, and leaves
// it free when it ends.
TEST_F(InicioPreparacaoTeste, APreparacaoLiberaATravaAoGravarAsLinhas)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .grava();
    auto estacao2 = outraEstacao();
    TravaPreparacao trava(*dm);
    ASSERT_EQ(trava.inicia(kInicio, kFim), QString());
    QString durante;
    ui.aoRelatorio = [&] {
        TravaPreparacao segunda(*estacao2);
        durante = segunda.inicia(kInicio, kFim);
    };
    prepara(kInicio, kFim);
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|01.1.1")});
    // By the time the report is shown the lock is free again.
    EXPECT_EQ(durante, QString());
    EXPECT_FALSE(dm->sqlcon1.retendo());
}
// Another program holds an uncommitted change of an order the run must mark:
// past the lock timeout the run ends, naming the order and the database's reason.
TEST_F(InicioPreparacaoTeste, PedidoBloqueadoEncerraARodadaDizendoQualE)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    auto outroPrograma = outraEstacao();
    outroPrograma->sqlcon1.executaRetendo(QStringLiteral("update PEDIDOS set NOME = NOME where NPEDIDO = 2"));
    dm->sqlcon1.defineEsperaBloqueio(2);
    try {
        prepara(kInicio, kFim);
        FAIL() << "the run went on past the locked order";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O pedido 01.2 está bloqueado por outro programa")))
            << e.mensagem().toStdString();
        EXPECT_GT(e.mensagem().count(QLatin1Char('\r')), 0); // the database's message follows
    }
    EXPECT_EQ(amb.valor(QStringLiteral("select JANOLIVRO from PEDIDOS where NPEDIDO = 1")), QStringLiteral("S"));
    outroPrograma->sqlcon1.liberaRetida();
}
} // namespace
