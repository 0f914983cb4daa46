// A preparation over a real server on 127.0.0.1 that meets a failure which is
// not the row's data: the server stopped, the database's disk full (a file
// size limit on the server), a component row held by another program. The
// run ends at once with one message saying what happened, shows no book, and
// never waits the lock timeout once per component.
#include "book/regras/errosexecucao.h"
#include "comum/cenariolivro.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "config/interfaceusuario.h"
#include "data/causaerro.h"
#include "data/firebird.h"
#include "data/udm.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);
const QString kPrincipal = QStringLiteral("C:\\torvenia\\dados\\torvenia.bd");

class ExecucaoPeloServidor : public ::testing::Test, public BaseLivro {
protected:
    void SetUp() override
    {
        // Four orders of one formula with three components each, written
        // before the server takes the database file.
        cenario.loja(kLoja, QStringLiteral("A01"), 100);
        for (int p = 1; p <= 4; ++p) {
            cenario.pedido(QStringLiteral("01"), p, QDate(2024, 3, p + 1)).formula(1);
            for (const char *c : {"A", "B", "C"})
                cenario.componente(QLatin1String(c), 1, QStringLiteral("g"));
        }
        cenario.grava();
        servidor = std::make_unique<ServidorTeste>(QList<QPair<QString, QString>>{{kPrincipal, amb.bancoPrincipal()}});
        ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());
        dm->sqlcon1.defineParametro(QStringLiteral("Database"), banco());
    }

    QString banco() const { return servidor->servidor() + QLatin1Char(':') + kPrincipal; }

    // A connection of its own to the server (another program, or the check).
    std::unique_ptr<ConexaoFirebird> outraConexao()
    {
        auto c = std::make_unique<ConexaoFirebird>(QStringLiteral("outro"));
        DefineParametrosPadrao(*c);
        c->defineParametro(QStringLiteral("Database"), banco());
        return c;
    }

    // The run as the window and `livro` start it: what escapes goes to the general error report.
    bool preparaComoComando()
    {
        return ExecutaComando(ui, [&] { prepara(kInicio, kFim); });
    }

    std::unique_ptr<ServidorTeste> servidor;
};

enum class Acao { ParaOServidor, EncheODisco };

struct CasoFalha {
    const char *nome;
    const char *fase; // the progress panel's header when it happens
    Acao acao;
    CausaErro causa;
};

class FalhaForaDosDadosTeste : public ExecucaoPeloServidor, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaForaDosDadosTeste, EncerraARodadaComUmaMensagem)
{
    const CasoFalha &c = GetParam();
    bool feito = false;
    ui.aoProgresso = [&](int posicao) {
        if (feito || posicao != 2 || ui.titulosProgresso.last() != QLatin1String(c.fase))
            return;
        feito = true;
        if (c.acao == Acao::ParaOServidor)
            servidor->para();
        else
            ASSERT_TRUE(servidor->limitaArquivos(8192)); // no page past the first may be written
    };
    EXPECT_FALSE(preparaComoComando());
    ASSERT_TRUE(feito) << "the run never reached " << c.fase;
    // One message: what happened and what to check, then the database's words.
    ASSERT_EQ(ui.mensagens.size(), 1) << s(ui.textos().join(QStringLiteral("\n----\n")));
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("erro"));
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(FraseDaCausa(c.causa) + QLatin1Char('\r')))
        << s(ui.mensagens[0].texto);
    EXPECT_TRUE(ui.relatorios.isEmpty()); // no partial book
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, FalhaForaDosDadosTeste,
    ::testing::Values(CasoFalha{"ServidorParadoNaPreparacao", "Preparando Livro", Acao::ParaOServidor,
                                CausaErro::ConexaoPerdida},
                      CasoFalha{"ServidorParadoNaMontagem", "Montando Livro", Acao::ParaOServidor,
                                CausaErro::ConexaoPerdida},
                      CasoFalha{"DiscoCheioNaPreparacao", "Preparando Livro", Acao::EncheODisco,
                                CausaErro::DiscoDoBanco},
                      CasoFalha{"DiscoCheioNaMontagem", "Montando Livro", Acao::EncheODisco,
                                CausaErro::DiscoDoBanco}),
    [](const auto &info) { return std::string(info.param.nome); });

// Another program holds the components of the second order: the first post
// that meets them waits the lock timeout once, and the run ends naming the order.
TEST_F(ExecucaoPeloServidor, ComponenteBloqueadoEncerraARodadaNoPrazo)
{
    constexpr int kEspera = 2;
    auto outroPrograma = outraConexao();
    outroPrograma->executaRetendo(QStringLiteral("update COMPEDID set COMPONENTE = COMPONENTE where NPEDIDO = 2"));
    dm->sqlcon1.defineEsperaBloqueio(kEspera);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(preparaComoComando());
    const qint64 ms = relogio.elapsed();
    std::cout << "[ medida ] componente bloqueado: a rodada terminou em " << ms << " ms (espera " << kEspera
              << " s)\n";
    // Sent again with each of the other two components it would wait three times.
    EXPECT_LT(ms, 2 * kEspera * 1000);
    ASSERT_EQ(ui.mensagens.size(), 1) << s(ui.textos().join(QStringLiteral("\n----\n")));
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral("O pedido 01.2 está bloqueado por outro programa")))
        << s(ui.mensagens[0].texto);
    EXPECT_TRUE(ui.relatorios.isEmpty());
    outroPrograma->liberaRetida();
    // The first order was marked; the run did not go on past the second.
    auto verificacao = outraConexao();
    const auto marcados = [&](int pedido) {
        return verificacao
            ->consulta(QStringLiteral("select count(*) from COMPEDID where NPEDIDO = ? and JANOLIVRO = 'S'"), {pedido})
            .linhas.value(0)
            .value(0)
            .toInt();
    };
    EXPECT_EQ(marcados(1), 3);
    EXPECT_EQ(marcados(2), 0);
    EXPECT_EQ(marcados(3), 0);
}

} // namespace
