// Every report command names its file to the core, which writes it: the
// book, "Mostrar na Tela", the two terms and the second copy each leave a
// complete PDF with what the report shows, and nothing comes to the user
// interface's preview; a refusal leaves no file at the name. The store's
// DADOSGER row is read once by a report command (a preparation: before its
// lock and under it).
#include "book/relatorios/comandosrelatorio.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/relatorios/reimpressao.h"
#include "comum/cenariolivro.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);

struct CasoArquivo {
    const char *nome;
    bool preparado;   // the month prepared (to the preview) first
    const char *sql;  // what the database holds then; empty: nothing
    // The command, writing to `pdf`; true when it says it wrote.
    std::function<bool(BaseLivro &, const QString &pdf)> comando;
    const char *texto; // in the file; null: refused, no file
};
void PrintTo(const CasoArquivo &c, std::ostream *os) { *os << c.nome; }

bool Apresentado(ResultadoRelatorio r) { return r == ResultadoRelatorio::Apresentado; }

bool Livro(BaseLivro &b, const QString &pdf, const QDate &inicio, const QDate &fim)
{
    PedidoPreparacao pedido{inicio, fim, false, 0};
    pedido.arquivoPdf = pdf;
    return b.prepara(pedido).concluida();
}

class RelatorioEmArquivo : public ::testing::TestWithParam<CasoArquivo>, public BaseLivro {};

TEST_P(RelatorioEmArquivo, CompletoOuNenhum)
{
    const CasoArquivo &c = GetParam();
    cenario.loja(kLoja, QStringLiteral("A01"), 1);
    cenario.pedido(QStringLiteral("01"), 1, QDate(2024, 3, 5))
        .formula(1)
        .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
    cenario.grava();
    amb.executa(QStringLiteral("update DADOSGER set FIRMA = 'Boa Saude Ltda', FARMACIA = 'Boa Saude', QDEFOLHAS = 100"));
    if (c.preparado)
        ASSERT_TRUE(prepara(kInicio, kFim).concluida());
    if (*c.sql)
        amb.executa(QString::fromUtf8(c.sql).split(QStringLiteral("; ")));
    const qsizetype mostrados = ui.relatorios.size();
    const QString pdf = amb.caminho(QStringLiteral("saida.pdf"));

    QStringList comandos;
    dm->sqlcon1.registraComandos(&comandos);
    const bool escreveu = c.comando(*this, pdf);
    dm->sqlcon1.registraComandos(nullptr);
    const qsizetype dadosGer = comandos.filter(QRegularExpression(QStringLiteral("^Select .* from DADOSGER where"))).size();
    EXPECT_LE(dadosGer, QString::fromLatin1(c.nome).startsWith(QLatin1String("Livro")) ? 2 : 1);
    EXPECT_EQ(ui.relatorios.size(), mostrados) << "nothing goes to the preview";
    EXPECT_EQ(escreveu, c.texto != nullptr);
    ASSERT_EQ(QFile::exists(pdf), c.texto != nullptr);
    if (!c.texto)
        return;
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << "a complete file";
    // Simplified: a justified paragraph may wrap a name.
    EXPECT_TRUE(TextoDoPdf(pdf).simplified().contains(QString::fromUtf8(c.texto))) << TextoDoPdf(pdf).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RelatorioEmArquivo,
    ::testing::Values(
        CasoArquivo{"Livro", false, "",
                    [](BaseLivro &b, const QString &pdf) { return Livro(b, pdf, kInicio, kFim); }, "Fluoxetina"},
        CasoArquivo{"LivroDePeriodoInvertido", false, "",
                    [](BaseLivro &b, const QString &pdf) { return Livro(b, pdf, kFim, kInicio); }, nullptr},
        CasoArquivo{"Mostrar", true, "",
                    [](BaseLivro &b, const QString &pdf) { return Apresentado(MostraLivroNaTela(*b.dm, *b.rm, pdf)); },
                    "Fluoxetina"},
        // The volume's one folha was printed: the lines have no folha left.
        CasoArquivo{"MostrarSemFolhas", true, "update DADOSGER set QDEFOLHAS = 1; update LIVROSC set DATA = '2024-04-02'",
                    [](BaseLivro &b, const QString &pdf) { return Apresentado(MostraLivroNaTela(*b.dm, *b.rm, pdf)); },
                    nullptr},
        CasoArquivo{"TermoAbertura", false, "",
                    [](BaseLivro &b, const QString &pdf) { return Apresentado(ImprimeTermoAbertura(*b.dm, *b.rm, pdf)); },
                    "Boa Saude"},
        CasoArquivo{"TermoAberturaComFolhasForaDaFaixa", false, "update DADOSGER set QDEFOLHAS = 1000000",
                    [](BaseLivro &b, const QString &pdf) { return Apresentado(ImprimeTermoAbertura(*b.dm, *b.rm, pdf)); },
                    nullptr},
        CasoArquivo{"TermoEncerramento", false, "",
                    [](BaseLivro &b, const QString &pdf) {
                        return Apresentado(ImprimeTermoEncerramento(*b.dm, *b.rm, pdf));
                    },
                    "Boa Saude"},
        CasoArquivo{"TermoEncerramentoComFolhasForaDaFaixa", false, "update DADOSGER set QDEFOLHAS = 1000000",
                    [](BaseLivro &b, const QString &pdf) {
                        return Apresentado(ImprimeTermoEncerramento(*b.dm, *b.rm, pdf));
                    },
                    nullptr},
        CasoArquivo{"SegundaVia", true, "",
                    [](BaseLivro &b, const QString &pdf) {
                        return ReimprimeEmissao(*b.dm, *b.rm, b.ui, {QStringLiteral("A01"), 1, 0, 0, pdf}).concluida();
                    },
                    "Fluoxetina"},
        CasoArquivo{"SegundaViaDeFolhaSemImpressao", true, "",
                    [](BaseLivro &b, const QString &pdf) {
                        return ReimprimeEmissao(*b.dm, *b.rm, b.ui, {QStringLiteral("A01"), 9, 0, 0, pdf}).concluida();
                    },
                    nullptr}),
    [](const ::testing::TestParamInfo<CasoArquivo> &i) { return std::string(i.param.nome); });
} // namespace
