// A symbolic link planted at the name of a file the program writes under the
// platform root (the error log, the crash mark, the last-activity marker) is
// never followed: the file takes the link's place, with the mode it gets
// without a link, and the link's target keeps its content and mode. The
// in-use marker's removal removes the link, not its target.
#include "comum/ambiente.h"
#include "comum/linkplantado.h"
#include "config/arquivosemlink.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "config/marcadores.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct CasoArquivo {
    const char *nome;
    const char *arquivo;            // under the platform root
    std::function<void()> grava;    // the program's write
    const char *conteudo;           // what the written file holds
};

class ArquivoSemLink : public ::testing::TestWithParam<CasoArquivo> {};

TEST_P(ArquivoSemLink, LinkNoNomeESubstituidoEOAlvoFicaIntacto)
{
    AmbienteTeste amb;
    const CasoArquivo &c = GetParam();
    const QString nome = amb.caminho(QString::fromLatin1(c.arquivo));
    // The mode the file gets today, written where no link is.
    c.grava();
    const QFileDevice::Permissions modo = QFile::permissions(nome);
    ASSERT_TRUE(QFile::remove(nome));

    LinkPlantado link(nome, amb.caminho(QStringLiteral("alvo")));
    c.grava();
    EXPECT_TRUE(link.alvoIntacto());
    ASSERT_TRUE(link.nomeEArquivoComum());
    EXPECT_TRUE(link.conteudoDoNome().contains(c.conteudo)) << link.conteudoDoNome().toStdString();
    EXPECT_FALSE(link.conteudoDoNome().contains(LinkPlantado::kConteudoAlvo));
    EXPECT_EQ(link.permissoesDoNome(), modo);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ArquivoSemLink,
    ::testing::Values(
        CasoArquivo{"log_de_erros", "ErrosReceituario.log",
                    [] { RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("pelo link")); },
                    "EConvertError: pelo link"},
        CasoArquivo{"ultima_atividade", "ULTATIV.LLF", [] { GravaUltimaAtividade(); }, "\r\n"},
        CasoArquivo{"abertura_direta", "qualquer.txt",
                    [] {
                        QFile f(QString::fromLocal8Bit(qgetenv("TORVENIA_DIR")) + QStringLiteral("/qualquer.txt"));
                        if (AbreSemSeguirLink(f, QIODevice::WriteOnly | QIODevice::Append).isEmpty())
                            f.write("anexado\n");
                    },
                    "anexado\n"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The crash recorder, inside a signal handler, neither appends to the link's
// target nor truncates it for its mark.
TEST(ArquivoSemLinkFalha, RegistroDeFalhaNaoSegueLinks)
{
    AmbienteTeste amb;
    LinkPlantado log(CaminhoLogErros(), amb.caminho(QStringLiteral("alvo-log")));
    LinkPlantado marca(CaminhoMarcaDeFalha(), amb.caminho(QStringLiteral("alvo-marca")));
    EXPECT_EXIT(
        {
            InstalaRegistroDeFalhas(QStringLiteral("teste"));
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(log.alvoIntacto());
    EXPECT_TRUE(marca.alvoIntacto());
    EXPECT_TRUE(log.conteudoDoNome().contains("Erro fatal: sinal SIGSEGV")) << log.conteudoDoNome().toStdString();
    EXPECT_TRUE(marca.nomeEArquivoComum());
    EXPECT_EQ(log.permissoesDoNome() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

// The in-use marker is only removed: the link goes, its target stays.
TEST(MarcadorEmUso, ApagaOLinkNaoOAlvo)
{
    AmbienteTeste amb;
    LinkPlantado link(amb.caminho(QStringLiteral("Em_Uso.txt")), amb.caminho(QStringLiteral("alvo")));
    ApagaMarcadorEmUso();
    EXPECT_FALSE(QFileInfo(amb.caminho(QStringLiteral("Em_Uso.txt"))).isSymLink());
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("Em_Uso.txt"))));
    EXPECT_TRUE(link.alvoIntacto());
}
// A link to a file that does not exist: opening through it would create the
// target wherever the link points.
TEST(ArquivoSemLinkPendente, AlvoNaoECriado)
{
    AmbienteTeste amb;
    const QString nome = amb.caminho(QStringLiteral("ErrosLivro.txt"));
    const QString alvo = amb.caminho(QStringLiteral("criado-pelo-link"));
    ASSERT_TRUE(QFile::link(alvo, nome));
    QFile f(nome);
    EXPECT_EQ(AbreSemSeguirLink(f, QIODevice::WriteOnly), QString());
    f.write("x");
    f.close();
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
}
} // namespace
