// The state-programme setting, compared whole and upper-cased: "N" the
// general book with numbered formulas, "S" the programme's book, anything
// else item lines in the general book.
#include "config/globais.h"
#include "config/variantelivro.h"
#include <gtest/gtest.h>

namespace {
// One setting value, with the variant it must yield and the expected results of
// LivroNumeraFormulas and LivroFarmaciaDeMinas.
struct CasoVariante {
    const char *nome;
    const char *valor;
    VarianteLivro variante;
    bool numera, programa;
};
// Lets gtest name a case by its nome instead of dumping the struct's raw bytes.
void PrintTo(const CasoVariante &c, std::ostream *os) { *os << c.nome; }

class Variante : public ::testing::TestWithParam<CasoVariante> {};

TEST_P(Variante, DoValorLido)
{
    const CasoVariante &c = GetParam();
    // ProgramaFarmaciaDeMinas is global. It is saved here and put back at the end, which still
    // runs when an EXPECT fails.
    const QString antes = ProgramaFarmaciaDeMinas;
    ProgramaFarmaciaDeMinas = QString::fromUtf8(c.valor);
    EXPECT_EQ(VarianteDoLivro(), c.variante);
    EXPECT_EQ(LivroNumeraFormulas(), c.numera);
    EXPECT_EQ(LivroFarmaciaDeMinas(), c.programa);
    ProgramaFarmaciaDeMinas = antes;
}

// Lower case is accepted, but a leading blank is not trimmed, so " S" falls to item lines like any
// other value.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Variante,
    ::testing::Values(CasoVariante{"N", "N", VarianteLivro::Geral, true, false},
                      CasoVariante{"n", "n", VarianteLivro::Geral, true, false},
                      CasoVariante{"S", "S", VarianteLivro::FarmaciaDeMinas, false, true},
                      CasoVariante{"s", "s", VarianteLivro::FarmaciaDeMinas, false, true},
                      CasoVariante{"Vazio", "", VarianteLivro::ItensNoLivroGeral, false, false},
                      CasoVariante{"V", "V", VarianteLivro::ItensNoLivroGeral, false, false},
                      CasoVariante{"EspacoAntes", " S", VarianteLivro::ItensNoLivroGeral, false, false}),
    [](const ::testing::TestParamInfo<CasoVariante> &i) { return std::string(i.param.nome); });
} // namespace
