// The file name proposed for a saved report: the report and the book, from the
// store's book lines and its DADOSGER row.
#include "comum/modulosteste.h"
#include "config/globais.h"
#include "reports/nomearquivo.h"

#include <gtest/gtest.h>

namespace {
const QString kLoja = QStringLiteral("11222333000181");
const QString kOutraLoja = QStringLiteral("99888777000166");

struct CasoNome {
    const char *nome;
    QString relatorio;
    QStringList linhas;   // CODLIVRO|DATA of the store's book lines
    QString codigoLivro;  // the store's DADOSGER row (null: no row)
    QString esperado;
};
// gtest prints a failing parameter through PrintTo, so only the case name appears.
void PrintTo(const CasoNome &c, std::ostream *os) { *os << c.nome; }

class NomeArquivo : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeArquivo, RelatorioELivro)
{
    const CasoNome &c = GetParam();
    ModulosTeste m;
    CnpjLoja = kLoja;
    QStringList sqls;
    // NUMERO starts at 1 and rises in list order, so each of the store's lines gets its own
    // number: two entries get 1 and 2.
    int numero = 0;
    for (const QString &l : c.linhas) {
        // Each entry must hold one '|': the part before it is CODLIVRO and the part after it is
        // DATA.
        const QStringList partes = l.split(QLatin1Char('|'));
        // The two-argument arg fills %1 and %2, then the later calls fill %3 and %4. The first
        // entry of LivroDeUmMes gives ('11222333000181', '001', 1, '2026-11-03').
        sqls << QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA) VALUES ('%1', '%2', %3, '%4')")
                    .arg(kLoja, partes[0])
                    .arg(++numero)
                    .arg(partes[1]);
    }
    // Another store's lines and row never count.
    sqls << QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA) VALUES ('%1', '999', 1, '2020-01-05')")
                .arg(kOutraLoja)
         << QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO) VALUES ('%1', '999')").arg(kOutraLoja);
    // Only a null codigoLivro leaves out the store's DADOSGER row. An empty or blank value still
    // inserts it, and the " 7 " case expects the name to use it trimmed, as 7.
    if (!c.codigoLivro.isNull())
        sqls << QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO) VALUES ('%1', '%2')").arg(kLoja, c.codigoLivro);
    // Every row is in place before NomeArquivoRelatorio reads the tables.
    m.ambiente.executa(sqls);
    // Converted to std::string so gtest prints both names when they differ.
    EXPECT_EQ(NomeArquivoRelatorio(*m.dm, c.relatorio).toStdString(), c.esperado.toStdString());
}

// As the expectations show, a book's name joins the codes found on its lines with '_' and ignores
// DADOSGER. Lines in one month give the month (2026-11), while lines spanning two months give both
// dates. A '/' in a code becomes '_' (A/1 gives A_1). The termos take their code from DADOSGER,
// and with no row or no lines the name is just the report's part after "rpt_".
INSTANTIATE_TEST_SUITE_P(
    Casos, NomeArquivo,
    ::testing::Values(
        CasoNome{"LivroDeUmMes", QStringLiteral("rpt_LivroRMG"),
                 {QStringLiteral("001|2026-11-03"), QStringLiteral("001|2026-11-28")}, QStringLiteral("002"),
                 QStringLiteral("Livro-001-2026-11.pdf")},
        CasoNome{"LivroDeDoisMeses", QStringLiteral("rpt_LivroRMG"),
                 {QStringLiteral("001|2026-10-15"), QStringLiteral("001|2026-11-14")}, QString(),
                 QStringLiteral("Livro-001-2026-10-15_a_2026-11-14.pdf")},
        CasoNome{"LivroDeDoisCodigos", QStringLiteral("rpt_LivroRMG"),
                 {QStringLiteral("001|2026-11-03"), QStringLiteral("002|2026-11-04")}, QString(),
                 QStringLiteral("Livro-001_002-2026-11.pdf")},
        CasoNome{"LivroSemLinhas", QStringLiteral("rpt_LivroRMG"), {}, QStringLiteral("002"), QStringLiteral("Livro.pdf")},
        CasoNome{"FarmaciaDeMinas", QStringLiteral("rpt_LivroFarmaciaDeMinas"), {QStringLiteral("A/1|2026-11-03")},
                 QString(), QStringLiteral("LivroFarmaciaDeMinas-A_1-2026-11.pdf")},
        CasoNome{"TermoAbertura", QStringLiteral("rpt_TermoAbertura"), {QStringLiteral("001|2026-11-03")},
                 QStringLiteral("007"), QStringLiteral("TermoAbertura-007.pdf")},
        CasoNome{"TermoEncerramentoSemLinhaDaLoja", QStringLiteral("rpt_TermoEncerramento"), {}, QString(),
                 QStringLiteral("TermoEncerramento.pdf")},
        CasoNome{"TermoComCodigoEmBranco", QStringLiteral("rpt_TermoEncerramento"), {}, QStringLiteral(" 7 "),
                 QStringLiteral("TermoEncerramento-7.pdf")}),
    [](const ::testing::TestParamInfo<CasoNome> &i) { return std::string(i.param.nome); });
}

// A store whose CNPJ holds a quote finds its own lines and row: the look-ups
// take the CNPJ as it is.
TEST(NomeArquivoLojaComAspas, AchaOLivroEOTermo)
{
    ModulosTeste m;
    // The CNPJ holds a single quote. The inserts below double it ('') so the stored LOJA and CGC
    // equal this value.
    CnpjLoja = QStringLiteral("11222'33000181");
    m.ambiente.executa(
        {QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA) VALUES ('11222''33000181', '004', 1, "
                        "'2026-11-03')"),
         QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO) VALUES ('11222''33000181', '004')")});
    // The book's code comes from the LIVROSC line and the termo's from the DADOSGER row, so both
    // look-ups must match the quoted CNPJ.
    EXPECT_EQ(NomeArquivoRelatorio(*m.dm, QStringLiteral("rpt_LivroRMG")), QStringLiteral("Livro-004-2026-11.pdf"));
    EXPECT_EQ(NomeArquivoRelatorio(*m.dm, QStringLiteral("rpt_TermoAbertura")), QStringLiteral("TermoAbertura-004.pdf"));
}

// Printouts told apart: the two halves of a month, the whole month, a second
// copy of one folha. The lines of a recorded printout are named as it.
TEST(NomeArquivoImpressao, PeriodoFolhasESegundaVia)
{
    // The arguments are the code, the first and last day, the first and last folha, and an
    // optional second-copy flag. A period from the 1st to the 30th names only the month, while a
    // half month names both dates.
    EXPECT_EQ(NomeArquivoImpressao(QStringLiteral("001"), QDate(2026, 11, 1), QDate(2026, 11, 30), 1, 36),
              QStringLiteral("Livro-001-2026-11-folhas-1_a_36.pdf"));
    EXPECT_EQ(NomeArquivoImpressao(QStringLiteral("001"), QDate(2026, 11, 1), QDate(2026, 11, 15), 1, 20),
              QStringLiteral("Livro-001-2026-11-01_a_2026-11-15-folhas-1_a_20.pdf"));
    EXPECT_EQ(NomeArquivoImpressao(QStringLiteral("001"), QDate(2026, 11, 16), QDate(2026, 11, 30), 21, 36),
              QStringLiteral("Livro-001-2026-11-16_a_2026-11-30-folhas-21_a_36.pdf"));
    // With first and last folha both 25 the name uses the singular "folha-25", and the flag adds
    // "segunda-via".
    EXPECT_EQ(NomeArquivoImpressao(QStringLiteral("001"), QDate(2026, 11, 16), QDate(2026, 11, 30), 25, 25, true),
              QStringLiteral("Livro-001-2026-11-16_a_2026-11-30-folha-25-segunda-via.pdf"));

    ModulosTeste m;
    CnpjLoja = kLoja;
    m.ambiente.executa(
        {QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA) VALUES ('%1', '001', 157, '2026-11-16')").arg(kLoja),
         QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA) VALUES ('%1', '001', 287, '2026-11-29')").arg(kLoja)});
    // With no printout recorded yet, lines dated 16 and 29 November name the month only.
    EXPECT_EQ(NomeArquivoRelatorio(*m.dm, QStringLiteral("rpt_LivroRMG")), QStringLiteral("Livro-001-2026-11.pdf"));
    // The recorded printout covers 16 to 30 November, folhas 21 to 36 (16 pages) and numbers 157
    // to 287. Both lines fall in it.
    m.ambiente.executa(QStringLiteral(
        "INSERT INTO RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, "
        "NUMEROFINAL, PAGINAS, EMITIDO) VALUES ('%1', '001', '2026-11-16', '2026-11-30', 21, 36, 157, 287, 16, "
        "'2026-12-01 10:00')").arg(kLoja));
    // Once the printout is recorded, the report gets the same name NomeArquivoImpressao gives for
    // these values at 95.
    EXPECT_EQ(NomeArquivoRelatorio(*m.dm, QStringLiteral("rpt_LivroRMG")),
              QStringLiteral("Livro-001-2026-11-16_a_2026-11-30-folhas-21_a_36.pdf"));
}
