// A book code as typed, before any database: its length counted in
// characters and the first character the database cannot hold named by its
// real code point, also beyond the first plane (an emoji is one character of
// two code units).
#include "book/registros/gravacaolivro.h"
#include <gtest/gtest.h>

namespace {

struct CasoCodigo {
    const char *nome;
    const char *codigo; // UTF-8
    MotivoGravacaoLivro motivo;
    const char *trecho; // in the refusal's text; empty when accepted
};

class CodigoDoLivro : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(CodigoDoLivro, RecusaNomeandoOCaractere)
{
    const CasoCodigo &c = GetParam();
    const ResultadoGravacaoLivro r = ConfereCodigoLivro(QString::fromUtf8(c.codigo));
    EXPECT_EQ(r.motivo, c.motivo) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QString::fromUtf8(c.trecho))) << r.texto.toStdString();
    EXPECT_EQ(r.texto.isEmpty(), QByteArray(c.trecho).isEmpty()) << r.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoDoLivro,
    ::testing::Values(
        CasoCodigo{"Comum", "A01", MotivoGravacaoLivro::Gravada, ""},
        CasoCodigo{"Acentuado", "Nº1", MotivoGravacaoLivro::Gravada, ""},
        CasoCodigo{"Longo", "A012", MotivoGravacaoLivro::CodigoLongo, "\"A012\" tem 4."},
        CasoCodigo{"ForaDoWindows1252", "Ω1", MotivoGravacaoLivro::CodigoIlegivel, "não guarda (U+03A9)"},
        CasoCodigo{"Emoji", "\xF0\x9F\x98\x80", MotivoGravacaoLivro::CodigoIlegivel, "não guarda (U+1F600)"},
        CasoCodigo{"EmojiEntreLetras", "A\xF0\x9F\x98\x80" "B", MotivoGravacaoLivro::CodigoIlegivel,
                   "não guarda (U+1F600)"},
        // Four characters, five code units: too long, counted as four.
        CasoCodigo{"EmojiNoCodigoLongo", "AB\xF0\x9F\x98\x80" "C", MotivoGravacaoLivro::CodigoLongo, "tem 4."},
        CasoCodigo{"Controle", "A\tB", MotivoGravacaoLivro::CodigoIlegivel, "\"A\\tB\"" " tem um caractere que o "
                                                                              "banco de dados não guarda (U+0009)"}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
