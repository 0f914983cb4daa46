// A book belongs to one store: a code that another store's book holds, in
// its DADOSGER row, in the record of its printouts or only in its next folha,
// is refused where it is typed and again by the save, naming that store, and
// nothing is written. The store's own printouts of the code do not refuse it.
#include "book/registros/gravacaolivro.h"
#include "comum/cenariolivro.h"
#include "config/textos.h"
#include "data/login.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include <gtest/gtest.h>

namespace {
const QString kOutraLoja = QStringLiteral("99888777000166");

struct CasoCodigo {
    const char *nome;
    QStringList sqls;      // where the code X01 is held
    bool deOutraLoja;      // refused, naming kOutraLoja
};
void PrintTo(const CasoCodigo &c, std::ostream *os) { *os << c.nome; }

QString Emissao(const QString &loja)
{
    return QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, "
                          "NUMEROFINAL, PAGINAS, EMITIDO) values ('%1', 'X01', 1, 2, 1, 9, 2, '2024-04-01 10:00')")
        .arg(loja);
}

class CodigoDoLivro : public ::testing::TestWithParam<CasoCodigo>, public BaseLivro {};

TEST_P(CodigoDoLivro, SoOLivroDeOutraLojaRecusa)
{
    const CasoCodigo &c = GetParam();
    // The other store's own row names another book: only the place of the
    // case holds X01.
    cenario.loja(kLoja, QStringLiteral("A01"), 1).loja(kOutraLoja, QStringLiteral("B01"), 1).grava();
    amb.executa(c.sqls);
    const QStringList antes = amb.linhas(QStringLiteral("select CGC, CODIGOLIVRO from DADOSGER order by CGC"));

    const ResultadoGravacaoLivro digitado = ConfereCodigoLivro(*dm, QStringLiteral(" X01 "));
    EXPECT_EQ(digitado.motivo, c.deOutraLoja ? MotivoGravacaoLivro::CodigoDeOutraLoja : MotivoGravacaoLivro::Gravada);
    EXPECT_EQ(digitado.outraLoja, c.deOutraLoja ? kOutraLoja : QString());

    // The save decides it again, as the panel and `livro configurar` save.
    ClientDataSet &dg = dm->DadosGer;
    dg.Close();
    dm->SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                     + QStringLiteral(" from DADOSGER where CGC = '") + kLoja + QStringLiteral("'");
    dg.Open();
    dg.Edit();
    dg.FieldByName(QStringLiteral("CODIGOLIVRO")).setAsString(QStringLiteral("X01"));
    const ResultadoGravacaoLivro gravado = GravaLivroDaLoja(*dm);
    dg.Close();
    EXPECT_EQ(gravado.recusada(), c.deOutraLoja) << gravado.texto.toStdString();
    if (c.deOutraLoja) {
        EXPECT_TRUE(gravado.texto.contains(FormataCnpj(kOutraLoja))) << gravado.texto.toStdString();
        EXPECT_EQ(amb.linhas(QStringLiteral("select CGC, CODIGOLIVRO from DADOSGER order by CGC")), antes);
    } else {
        EXPECT_EQ(amb.linhas(QStringLiteral("select CODIGOLIVRO from DADOSGER where CGC = '%1'").arg(kLoja)),
                  QStringList{QStringLiteral("X01")});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoDoLivro,
    ::testing::Values(
        CasoCodigo{"NaLinhaDaOutraLoja",
                   {QStringLiteral("update DADOSGER set CODIGOLIVRO = 'X01' where CGC = '%1'").arg(kOutraLoja)}, true},
        CasoCodigo{"SoNumaImpressaoDaOutraLoja", {Emissao(kOutraLoja)}, true},
        CasoCodigo{"SoNaProximaFolhaDaOutraLoja",
                   {QStringLiteral("insert into RMG_LIVROS (LOJA, CODLIVRO, PROXIMAFOLHA) values ('%1', 'X01', 7)")
                        .arg(kOutraLoja)},
                   true},
        CasoCodigo{"ImpressaoDaPropriaLoja",
                   {Emissao(kLoja),
                    QStringLiteral("insert into RMG_LIVROS (LOJA, CODLIVRO, PROXIMAFOLHA) values ('%1', 'X01', 7)")
                        .arg(kLoja)},
                   false}),
    [](const ::testing::TestParamInfo<CasoCodigo> &i) { return std::string(i.param.nome); });
} // namespace
