// The next number a book gives: after the highest it has given (its recorded
// printouts, the formulas carrying its code), or the first number typed for a
// new book when higher; the store's typed number only for the store's book.
#include "book/registros/numeracaolivro.h"
#include "comum/cenariolivro.h"
#include <gtest/gtest.h>

namespace {
const QString kOutraLoja = QStringLiteral("99888777000166");

struct CasoNumeracao {
    const char *nome;
    const char *livro;            // the code asked for
    int numeroInicial;            // the store's DADOSGER row, book "A01"
    QStringList sqls;             // what the book has given
    qint64 proximo;
};
void PrintTo(const CasoNumeracao &c, std::ostream *os) { *os << c.nome; }

class Numeracao : public ::testing::TestWithParam<CasoNumeracao>, public BaseLivro {};

QString Emissao(const QString &loja, const char *livro, int ultimo)
{
    return QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, "
                          "NUMEROFINAL, PAGINAS, EMITIDO) values ('%1', '%2', 1, 2, 1, %3, 2, '2024-04-01 10:00')")
        .arg(loja, QLatin1String(livro))
        .arg(ultimo);
}

QString Formula(int npedido, const char *livro, int numero)
{
    return QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO) values ('01', %1, 1, '%2', %3)")
        .arg(npedido)
        .arg(QLatin1String(livro))
        .arg(numero);
}

TEST_P(Numeracao, ProximoNumero)
{
    const CasoNumeracao &c = GetParam();
    cenario.loja(kLoja, QStringLiteral("A01"), c.numeroInicial).grava();
    amb.executa(c.sqls);
    EXPECT_EQ(ProximoNumeroDoLivro(*dm, QString::fromLatin1(c.livro)), c.proximo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Numeracao,
    ::testing::Values(
        CasoNumeracao{"LivroNovoComecaNoDigitado", "A01", 100, {}, 100},
        CasoNumeracao{"LivroNovoSemNumero", "A01", 0, {}, 1},
        CasoNumeracao{"SegueAsImpressoes", "A01", 1, {Emissao(kLoja, "A01", 156)}, 157},
        CasoNumeracao{"SegueAsFormulasAlemDaImpressao", "A01", 1,
                      {Emissao(kLoja, "A01", 156), Formula(1, "A01", 170), Formula(2, "A01", 160)}, 171},
        CasoNumeracao{"DigitadoMaiorPrevalece", "A01", 500, {Emissao(kLoja, "A01", 156)}, 500},
        // The store's typed number is its book's, not another code's.
        CasoNumeracao{"OutroCodigoNaoUsaODigitado", "B02", 500, {Formula(1, "B02", 9)}, 10},
        // Another store's printouts of the same code are its own book.
        CasoNumeracao{"OutraLojaNaoConta", "A01", 1, {Emissao(kOutraLoja, "A01", 900)}, 1}),
    [](const ::testing::TestParamInfo<CasoNumeracao> &i) { return std::string(i.param.nome); });
} // namespace
