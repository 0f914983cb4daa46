// The sentences of database errors: each cause's sentence before the
// database's own words, said once; the causes a run cannot go on after.
#include "config/causaerro.h"
#include <gtest/gtest.h>

namespace {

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

TEST(FalhaForaDosDados, SoOQueNaoEDoRegistro)
{
    for (CausaErro c : {CausaErro::ConexaoPerdida, CausaErro::DiscoDoBanco, CausaErro::ColunaPerdida})
        EXPECT_TRUE(FalhaForaDosDados(c)) << int(c);
    for (CausaErro c : {CausaErro::DadosRecusados, CausaErro::ConflitoDeAtualizacao, CausaErro::Outra})
        EXPECT_FALSE(FalhaForaDosDados(c)) << int(c);
}

} // namespace
