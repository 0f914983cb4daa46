// The number rule over the whole book, without a database: the printouts,
// the numbers formulas carry in and outside the period and how many the
// period needs give the first number, or the numbers in the way.
#include "book/regras/regranumeracao.h"
#include "config/limites.h"
#include <gtest/gtest.h>

namespace {
struct CasoRegra {
    const char *nome;
    EntradaNumeracao entrada;
    qint64 primeiro;
    qint64 ultimo;
    QList<FaixaNumeros> colisoes;
    bool esgotada;
};
void PrintTo(const CasoRegra &c, std::ostream *os) { *os << c.nome; }

QList<qint64> De(qint64 primeiro, qint64 ultimo)
{
    QList<qint64> l;
    for (qint64 n = primeiro; n <= ultimo; ++n)
        l << n;
    return l;
}

// The demo's month in two halves: 1 to 156 on folhas 1 to 20, 157 to 287 after.
const ImpressaoNumerada kPrimeiraMetade{1, 156, false}, kSegundaMetade{157, 287, false};

class Regra : public ::testing::TestWithParam<CasoRegra> {};

TEST_P(Regra, PrimeiroNumeroOuRecusa)
{
    const CasoRegra &c = GetParam();
    const DecisaoNumeracao d = DecideNumeracao(c.entrada);
    EXPECT_EQ(d.primeiro, c.primeiro);
    EXPECT_EQ(d.ultimo, c.ultimo);
    EXPECT_EQ(d.colisoes, c.colisoes);
    EXPECT_EQ(d.esgotada, c.esgotada);
    EXPECT_EQ(d.recusada(), c.esgotada || !c.colisoes.isEmpty());
    // Whatever is decided, the numbers the run may give are never held elsewhere.
    if (!d.recusada())
        for (qint64 n : c.entrada.foraDoPeriodo)
            EXPECT_TRUE(n < d.primeiro || n > d.ultimo || ProximoLivre(d.ocupados, n) != n) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Regra,
    ::testing::Values(
        CasoRegra{"LivroNovo", {100, false, 0, {}, {}, {}, 3}, 100, 102, {}, false},
        CasoRegra{"LivroNovoSemNumeroDigitado", {0, false, 0, {}, {}, {}, 2}, 1, 2, {}, false},
        CasoRegra{"SegueAsImpressoes", {1, false, 0, {kPrimeiraMetade}, {}, {}, 4}, 157, 160, {}, false},
        CasoRegra{"SegueFormulasDeOutrasDatas", {1, false, 0, {kPrimeiraMetade}, {170}, {}, 2}, 171, 172, {}, false},
        // Keep mode over an earlier period that grew: the added orders take
        // numbers after the book's highest.
        CasoRegra{"MantemPeriodoAnteriorQueCresceu",
                  {1, false, 1, {{1, 156, true}, {157, 287, true}}, De(157, 287), De(1, 156), 4},
                  288, 291, {}, false},
        // The latest period renumbered: it starts again at its own first number.
        CasoRegra{"RenumeraAUltima", {1, true, 157, {kPrimeiraMetade, {157, 287, true}}, De(1, 156), {}, 131},
                  157, 287, {}, false},
        // Numbers the period keeps (formulas of another laboratory) are skipped.
        CasoRegra{"RenumeraPulandoOsQueFicam",
                  {1, true, 157, {kPrimeiraMetade, {157, 287, true}}, De(1, 156), {158, 160}, 3},
                  157, 161, {}, false},
        // The demo's case: the first half grew by four orders and is renumbered
        // from folha 1; the second half's formulas carry 157 on.
        CasoRegra{"RenumeraPeriodoAnteriorQueCresceu",
                  {1, true, 1, {{1, 156, true}, {157, 287, true}}, De(157, 287), {}, 160},
                  1, 160, {{157, 160}}, false},
        CasoRegra{"RenumeraPeriodoAnteriorQueNaoCresceu",
                  {1, true, 1, {{1, 156, true}, {157, 287, true}}, De(157, 287), {}, 156},
                  1, 156, {}, false},
        // A printout that stays holds its numbers even when no formula carries them.
        CasoRegra{"ImpressaoQueFicaSemFormulas",
                  {1, true, 100, {{1, 99, false}, {100, 120, true}, {121, 130, false}}, {}, {}, 25},
                  100, 124, {{121, 124}}, false},
        // Formulas of later dates numbered but never printed are in the way too.
        CasoRegra{"FormulasPosterioresNaoImpressas",
                  {1, true, 157, {kPrimeiraMetade, {157, 287, true}}, {300, 301}, {}, 145},
                  157, 301, {{300, 301}}, false},
        // A renumbering that replaces nothing starts after the book's highest.
        CasoRegra{"RenumeraSemSubstituir", {1, true, 0, {kPrimeiraMetade}, {}, {}, 2}, 157, 158, {}, false},
        CasoRegra{"TipadoMaiorPrevalece", {500, false, 0, {kPrimeiraMetade}, {}, {}, 1}, 500, 500, {}, false},
        CasoRegra{"NadaANumerar", {1, true, 1, {{1, 156, true}}, {200}, {}, 0}, 1, 0, {}, false},
        CasoRegra{"Esgotada", {1, false, 0, {}, {kNumeroMaximo - 1}, {}, 2}, kNumeroMaximo, kNumeroMaximo, {}, true},
        CasoRegra{"ChegaAoMaior", {1, false, 0, {}, {kNumeroMaximo - 1}, {}, 1}, kNumeroMaximo, kNumeroMaximo, {},
                  false}),
    [](const ::testing::TestParamInfo<CasoRegra> &i) { return std::string(i.param.nome); });

TEST(TextoFaixas, NomeiaAsFaixasEResumeAsDemais)
{
    EXPECT_EQ(TextoFaixas({{157, 160}}), QStringLiteral("157 a 160"));
    EXPECT_EQ(TextoFaixas({{3, 3}, {7, 9}, {12, 12}}), QStringLiteral("3, 7 a 9 e 12"));
    EXPECT_EQ(TextoFaixas({{1, 1}, {3, 4}, {6, 9}}, 1), QStringLiteral("1 e mais 6"));
}

TEST(ProximoLivre, PulaAsFaixasOcupadas)
{
    const QList<FaixaNumeros> ocupados{{3, 5}, {7, 7}};
    EXPECT_EQ(ProximoLivre(ocupados, 1), 1);
    EXPECT_EQ(ProximoLivre(ocupados, 4), 6);
    EXPECT_EQ(ProximoLivre(ocupados, 7), 8);
}
} // namespace
