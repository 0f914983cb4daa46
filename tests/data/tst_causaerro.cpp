// Database errors told in Portuguese: the cause read from the engine's own
// error (the embedded engine here; the server's refusals are in tst_servidor
// and tst_errosexecucao) and the explanation the pharmacist reads first.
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

struct CasoExplicacao {
    const char *nome;
    CausaErro causa;
    QString mensagem;
    QString esperado; // "<frase>" stands for the cause's sentence
};

class Explicacao : public ::testing::TestWithParam<CasoExplicacao> {};

TEST_P(Explicacao, FraseDepoisOTextoDoBanco)
{
    const CasoExplicacao &c = GetParam();
    QString esperado = c.esperado;
    esperado.replace(QStringLiteral("<frase>"), FraseDaCausa(c.causa));
    EXPECT_EQ(ExplicaErroBanco(EDatabaseError(c.mensagem, c.causa)), esperado);
}

const QString kRecusa = QStringLiteral("Must apply updates before refreshing data\rlock time-out on wait transaction");

INSTANTIATE_TEST_SUITE_P(
    Tabela, Explicacao,
    ::testing::Values(
        // The dataset's fixed text stays, below the sentence.
        CasoExplicacao{"EsperaEsgotada", CausaErro::EsperaDeBloqueioEsgotada, kRecusa, QStringLiteral("<frase>\r") + kRecusa},
        // Already explained: said once.
        CasoExplicacao{"JaExplicado", CausaErro::DiscoDoBanco,
                       FraseDaCausa(CausaErro::DiscoDoBanco) + QStringLiteral("\rI/O error"),
                       QStringLiteral("<frase>\rI/O error")},
        // Nothing the pharmacist can check: the message alone.
        CasoExplicacao{"Outra", CausaErro::Outra, QStringLiteral("Field 'X' not found"),
                       QStringLiteral("Field 'X' not found")},
        CasoExplicacao{"Cancelada", CausaErro::OperacaoCancelada, QStringLiteral("operation was cancelled"),
                       QStringLiteral("operation was cancelled")}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
