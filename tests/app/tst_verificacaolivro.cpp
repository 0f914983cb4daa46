// "Verificar Livro" of the Livro menu: every section `livro verificar`
// prints (store, book content, period, the problems table or the sentence
// that there is none, the volume's folhas, gaps and overlaps).
#include "app/dialogoemissoes.h"
#include "app/interfacejanela.h"
#include "app/janelateste.h"
#include "book/regras/motivopreparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "comum/cenariolivro.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString kLoja = QStringLiteral("11222333000181");

TEST(VerificarLivro, MostraATabelaOuQueNaoHaProblemas)
{
    JanelaTeste t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()}}, true);
    t.mostra();
    CnpjLoja = kLoja;
    t.ambiente.executa(QStringList{
        QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) VALUES ('%1', '007', 1)").arg(kLoja),
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, MEDICO, CRM, NPEDIDO, PRESCRICOES) "
                       "VALUES ('%1', '007', 1, '2025-03-07', NULL, 'Dr. Antônio Sá', 'CRM: 12345 - MG', '01.123.1', "
                       "'Fluoxetina 20mg. Qde Cáps:30. Posologia: 1 ao dia')")
            .arg(kLoja)});
    ASSERT_TRUE(t.janela->CapasLivro1->actions().contains(t.janela->VerificarLivro1));
    EXPECT_EQ(t.janela->VerificarLivro1->text().remove(QLatin1Char('&')), QStringLiteral("Verificar Livro"));

    t.janela->VerificarLivro1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 1);
    EXPECT_EQ(t.ui.mensagens[0].titulo, QStringLiteral("Verificar Livro: 1 problema(s) encontrado(s)"));
    EXPECT_TRUE(t.ui.mensagens[0].texto.contains(QStringLiteral("Linha incompleta"))) << t.ui.mensagens[0].texto.toStdString();
    EXPECT_TRUE(t.ui.mensagens[0].texto.contains(QStringLiteral("07/03/2025")));

    t.ambiente.executa(QStringLiteral("UPDATE LIVROSC SET NOMECLIENTE = 'Maria'"));
    t.janela->VerificarLivro1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 2);
    EXPECT_EQ(t.ui.mensagens[1].titulo, QStringLiteral("Verificar Livro: nenhum problema encontrado"));
    // The book content the check used follows the store: here the settings file has none.
    const QString texto = t.ui.mensagens[1].texto;
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("Loja: 11.222.333/0001-81\nCONTEUDO DO LIVRO DE RECEITUARIO MEDICO ausente do TORVENIA.INI: "
                       "usado SOMENTE NAO CONTROLADOS\nPeríodo: 07/03/2025 a 07/03/2025\n\nNenhum problema "
                       "encontrado no livro.\n")))
        << texto.toStdString();
    for (const char *secao : {"Folhas do livro 007: 0 folhas", "Nenhum período impresso neste livro ainda.",
                              "Folhas das impressões: sem lacunas nem sobreposições."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(secao))) << secao << "\n" << texto.toStdString();

    // A printout recorded with the book's folhas and due date.
    t.ambiente.executa(QStringLiteral("INSERT INTO RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, "
                                      "DATAINICIAL, DATAFINAL, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL, "
                                      "PAGINAS, EMITIDO) VALUES ('%1', '007', '2025-03-01', '2025-03-31', '2025-03-07', "
                                      "'2025-03-07', 1, 1, 1, 1, 1, '2025-04-01 10:00')")
                           .arg(kLoja));
    t.janela->VerificarLivro1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 3);
    for (const char *secao : {"Primeiro registro: 07/03/2025", "até 07/06/2025", "próxima folha: 2"})
        EXPECT_TRUE(t.ui.mensagens[2].texto.contains(QString::fromUtf8(secao)))
            << secao << "\n" << t.ui.mensagens[2].texto.toStdString();
}
class SemRecomeco : public PerguntasPreparacao {
public:
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
};

// "Emissões do Livro": a dialog that lists the store's printouts, within a
// 1024x768 screen; the chosen one's second copy comes out as the first.
TEST(EmissoesDoLivro, EscolheUmaImpressaoEDaASegundaVia)
{
    JanelaTeste t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
                   {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), QStringLiteral("COMPLETO")}},
                  true);
    t.mostra();
    t.ambiente.instalaProjetoRelatorios();
    CnpjLoja = kLoja;
    CenarioLivro cenario(t.ambiente);
    cenario.loja(kLoja, QStringLiteral("007"), 1);
    for (int n = 1; n <= 3; ++n)
        cenario.pedido(QStringLiteral("01"), n, QDate(2025, 3, n))
            .formula(1)
            .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
    cenario.grava();
    SemRecomeco perguntas;
    {
        PreparacaoLivro preparacao(*t.dm, *t.dm2, *t.rm, t.ui, perguntas);
        ASSERT_TRUE(preparacao.executa({QDate(2025, 3, 1), QDate(2025, 3, 31)}).concluida());
    }
    ASSERT_EQ(t.ui.relatorios.size(), 1);

    bool visto = false;
    QTimer::singleShot(0, [&] {
        QWidget *aberto = QApplication::activeModalWidget();
        auto *d = dynamic_cast<DialogoEmissoes *>(aberto);
        if (!d) {
            if (aberto)
                aberto->close();
            return;
        }
        visto = true;
        EXPECT_LE(d->width(), 1024);
        EXPECT_LE(d->height(), 768);
        EXPECT_EQ(d->tabela->rowCount(), 1);
        // The same columns and cells as `livro emissoes` prints, folhas as
        // the pages number them.
        QStringList cabecalho, linha;
        for (int c = 0; c < d->tabela->columnCount(); ++c) {
            cabecalho << d->tabela->horizontalHeaderItem(c)->text();
            linha << d->tabela->item(0, c)->text();
        }
        const QStringList impressa = TabelaEmissoes(EmissoesDaLoja(*t.dm)).split(QLatin1Char('\n'));
        // The printed table aligns its columns with blanks (an empty cell
        // leaves only blanks).
        EXPECT_EQ(cabecalho.join(QLatin1Char(' ')).simplified(), impressa.value(0).simplified());
        EXPECT_EQ(linha.join(QLatin1Char(' ')).simplified(), impressa.value(1).simplified());
        EXPECT_TRUE(linha.contains(QStringLiteral("0001 a 0001"))) << linha.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d->folhaInicial->value(), 1);
        EXPECT_EQ(d->folhaFinal->value(), 1);
        d->imprimeSegundaVia();
        // Its progress was drawn in the dialog, in front, not in the
        // window's panel behind the dialog; gone at the end.
        EXPECT_EQ(d->tituloProgresso->text(), QStringLiteral("Montando a segunda via do livro"));
        EXPECT_FALSE(d->progresso->isVisible());
        d->reject();
    });
    const qsizetype titulos = t.ui.titulosProgresso.size();
    t.janela->EmissoesLivro1->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(t.ui.titulosProgresso.size(), titulos);
    ASSERT_EQ(t.ui.relatorios.size(), 2);
    EXPECT_EQ(t.ui.relatorios[1].texto, t.ui.relatorios[0].texto);
}
// The window's yes/no question: "No" is the default (Enter does not print),
// "Yes" answers yes.
TEST(EmissoesDoLivro, PerguntaDaJanelaComNaoPorPadrao)
{
    JanelaTeste t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()}}, true);
    t.mostra();
    InterfaceJanela janela(t.janela.get());
    for (const auto &[botao, esperado] : {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}}) {
        bool padraoNao = false;
        QTimer::singleShot(0, [&, botao = botao] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            padraoNao = caixa->defaultButton() == caixa->button(QMessageBox::No);
            caixa->button(botao)->click();
        });
        EXPECT_EQ(janela.confirma(QStringLiteral("Segunda via do livro"), QStringLiteral("A folha 5 difere.\rImprimir?")),
                  esperado);
        EXPECT_TRUE(padraoNao);
    }
}
} // namespace
