// The second copy of a recorded printout: the same pages as the first time,
// the database left as it was, a changed order named by its folha.
#include "book/regras/motivopreparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/relatorios/reimpressao.h"
#include "comum/cenariolivro.h"
#include "config/globais.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <gtest/gtest.h>

namespace {
const QString kLivro = QStringLiteral("A01");
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);

// What the reprint must leave as it found: the shared tables and the record.
QStringList Estado(const AmbienteTeste &amb)
{
    QStringList estado;
    for (const char *sql :
         {"select * from PEDIDOS order by ESTACAO, NPEDIDO", "select * from PEDIFORM order by ESTACAO, NPEDIDO, NFORMULA",
          "select * from COMPEDID order by ESTACAO, NPEDIDO, NFORMULA, COMPONENTE",
          "select * from LIVROSC order by LOJA, CODLIVRO, NUMERO", "select * from RMG_EMISSOES order by ID",
          "select * from RMG_FOLHASEMISSAO order by FOLHAINICIAL", "select * from RMG_LIVROS",
          "select LOJA, CODLIVRO, FOLHAINICIAL, cast(DADOS as blob sub_type text) from RMG_DADOSEMISSAO",
          "select * from DADOSGER"})
        estado << QString::fromLatin1(sql) << amb.linhas(QString::fromLatin1(sql));
    return estado;
}

// The pages of a PDF's text (pdftotext ends each with a form feed).
QStringList Paginas(const QString &texto) { return texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts); }

class Reimpressao : public ::testing::Test, public BaseLivro {
protected:
    void SetUp() override
    {
        cenario.loja(kLoja, kLivro, 1);
        for (int n = 1; n <= 24; ++n)
            cenario.pedido(QStringLiteral("01"), n, QDate(2024, 3, 1 + n % 28))
                .formula(1)
                .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
                .componente(QStringLiteral("Lactose"), 1, QStringLiteral("QSP"));
        cenario.grava();
        ASSERT_TRUE(prepara(kInicio, kFim).concluida());
        ASSERT_EQ(ui.relatorios.size(), 1);
        original = Paginas(ui.relatorios[0].texto);
        ASSERT_GE(original.size(), 2) << "the fixture should fill more than one folha";
        ui.mensagens.clear();
    }
    ResultadoReimpressao reimprime(int folha, int primeira = 0, int ultima = 0)
    {
        return ReimprimeEmissao(*dm, *rm, ui, {kLivro, folha, primeira, ultima});
    }
    QStringList original;
};

TEST_F(Reimpressao, SaiIgualAOriginalENadaMudaNoBanco)
{
    const QStringList antes = Estado(amb);
    ResultadoReimpressao r = reimprime(1);
    ASSERT_TRUE(r.concluida()) << r.texto.toStdString();
    ASSERT_EQ(ui.relatorios.size(), 2);
    EXPECT_EQ(Paginas(ui.relatorios[1].texto), original);
    EXPECT_TRUE(ui.mensagens.isEmpty()) << ui.mensagens.value(0).texto.toStdString();

    // Folhas 2 to 2 only: the original's second page.
    r = reimprime(0, 2, 2);
    ASSERT_TRUE(r.concluida()) << r.texto.toStdString();
    ASSERT_EQ(ui.relatorios.size(), 3);
    EXPECT_EQ(Paginas(ui.relatorios[2].texto), QStringList{original[1]});
    EXPECT_EQ(Estado(amb), antes);
}

// A patient's name changed since: the folha that shows it is named and
// nothing is printed, unless the pharmacist confirms.
TEST_F(Reimpressao, PedidoAlteradoNomeiaAFolhaENaoImprimeSemConfirmacao)
{
    amb.executa(QStringLiteral("update PEDIDOS set PACIENTE = 'Outro Nome' where NPEDIDO = 1"));
    const QStringList antes = Estado(amb);
    ResultadoReimpressao r = reimprime(1);
    EXPECT_EQ(r.motivo, MotivoReimpressao::Diferente);
    ASSERT_FALSE(r.folhasDiferentes.isEmpty());
    EXPECT_LT(r.folhasDiferentes.size(), original.size()) << "only the folha with the order differs";
    EXPECT_TRUE(r.texto.contains(QStringLiteral("folha %1").arg(r.folhasDiferentes.first()))) << r.texto.toStdString();
    EXPECT_EQ(ui.relatorios.size(), 1);
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("confirma"));

    // A folha that did not change prints without a question.
    int igual = 1;
    while (r.folhasDiferentes.contains(igual))
        ++igual;
    EXPECT_TRUE(reimprime(0, igual, igual).concluida());
    EXPECT_EQ(ui.mensagens.size(), 1);

    ui.respostaConfirma = true;
    r = reimprime(1);
    EXPECT_TRUE(r.concluida());
    ASSERT_EQ(ui.relatorios.size(), 3);
    EXPECT_TRUE(ui.relatorios[2].texto.contains(QStringLiteral("Outro Nome")));
    EXPECT_EQ(Estado(amb), antes);
}

// The store's data changed after the printout (its name, city, CNPJ): the
// second copy's header is the one printed, so the copy is the first again,
// and a note names the columns that changed. An order changed as well: the message blames the orders, names the
// store's columns that changed, and reads "da impressão".
TEST_F(Reimpressao, DadosDaLojaMudadosSaemComoForamImpressos)
{
    amb.executa(QStringLiteral("update DADOSGER set FARMACIA = 'Farmácia Nova', CIDADE = 'Contagem'"));
    ResultadoReimpressao r = reimprime(1);
    ASSERT_TRUE(r.concluida()) << r.texto.toStdString();
    ASSERT_EQ(ui.relatorios.size(), 2);
    EXPECT_EQ(Paginas(ui.relatorios[1].texto), original);
    EXPECT_FALSE(ui.relatorios[1].texto.contains(QStringLiteral("Farmácia Nova")));
    // Identical, and it says why the changed data are not on it.
    ASSERT_EQ(ui.textos().size(), 1) << ui.textos().join(QLatin1Char('|')).toStdString();
    const QString nota = ui.textos().first();
    EXPECT_TRUE(nota.startsWith(QStringLiteral("A segunda via da impressão do livro A01 "))) << nota.toStdString();
    EXPECT_TRUE(nota.endsWith(QStringLiteral(" sai igual à original.\rOs dados da loja mudaram desde a impressão "
                                             "(FARMACIA, CIDADE): a segunda via repete os da impressão.")))
        << nota.toStdString();
    ui.mensagens.clear();

    amb.executa(QStringLiteral("update PEDIDOS set PACIENTE = 'Outro Nome' where NPEDIDO = 1"));
    r = reimprime(1);
    EXPECT_EQ(r.motivo, MotivoReimpressao::Diferente);
    EXPECT_LT(r.folhasDiferentes.size(), original.size()) << "only the folha with the order differs";
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("A segunda via da impressão do livro A01"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("os pedidos do período mudaram"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("os dados da loja também mudaram (FARMACIA, CIDADE)"))) << r.texto.toStdString();

    // A printout recorded before the store's data were cannot tell which changed.
    amb.executa(QStringLiteral("delete from RMG_DADOSEMISSAO"));
    r = reimprime(1);
    EXPECT_EQ(r.motivo, MotivoReimpressao::Diferente);
    EXPECT_EQ(r.folhasDiferentes.size(), original.size()) << "today's header on every folha";
    EXPECT_TRUE(r.texto.contains(QStringLiteral("os pedidos do período ou os dados da loja no cabeçalho mudaram")))
        << r.texto.toStdString();
}

TEST_F(Reimpressao, RegistroSemResumosImprimeSemComparar)
{
    amb.executa(QStringLiteral("delete from RMG_FOLHASEMISSAO"));
    const ResultadoReimpressao r = reimprime(2);
    EXPECT_TRUE(r.concluida());
    EXPECT_TRUE(r.semComparacao);
    ASSERT_EQ(ui.relatorios.size(), 2);
    EXPECT_EQ(Paginas(ui.relatorios[1].texto), original);
    EXPECT_TRUE(ui.textos().join(QString()).contains(QStringLiteral("sem comparação")));
}

// The fingerprints go with their printout: one per page, and replaced with
// it when the folhas start again.
TEST_F(Reimpressao, ResumosAcompanhamAImpressao)
{
    const auto resumos = [&] {
        return amb.linhas(QStringLiteral("select e.FOLHAINICIAL, e.PAGINAS, f.RESUMOS from RMG_EMISSOES e "
                                         "left join RMG_FOLHASEMISSAO f on f.LOJA = e.LOJA and f.CODLIVRO = e.CODLIVRO "
                                         "and f.FOLHAINICIAL = e.FOLHAINICIAL"));
    };
    QStringList r = resumos();
    ASSERT_EQ(r.size(), 1);
    QStringList campos = r[0].split(QLatin1Char('|'));
    EXPECT_EQ(campos[0], QStringLiteral("1"));
    EXPECT_EQ(campos[2].split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), campos[1].toInt());

    amb.executa(QStringLiteral("update PEDIDOS set PACIENTE = 'Outro Nome' where NPEDIDO = 1"));
    ASSERT_TRUE(prepara(PedidoPreparacao{kInicio, kFim, false, 1}).concluida());
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_FOLHASEMISSAO")), QStringLiteral("1"));
    r = resumos();
    ASSERT_EQ(r.size(), 1);
    EXPECT_NE(r[0], QStringLiteral("1|%1|%2").arg(campos[1], campos[2])) << "the new printout's fingerprints";
    // The second copy now follows the new printout.
    ui.mensagens.clear();
    EXPECT_TRUE(reimprime(1).concluida());
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

TEST_F(Reimpressao, FolhaSemImpressaoOuForaDelaNadaImprime)
{
    EXPECT_EQ(reimprime(original.size() + 1).motivo, MotivoReimpressao::SemEmissao);
    EXPECT_EQ(reimprime(0, 1, original.size() + 1).motivo, MotivoReimpressao::FolhasForaDaEmissao);
    EXPECT_EQ(ui.relatorios.size(), 1);
}
} // namespace
