// The "Livro" menu and the period panel on the offscreen platform, and one
// preparation from the login to the book through the window.
#include "app/dbedit.h"
#include "app/interfacejanela.h"
#include "app/utombario.h"
#include "app/janelateste.h"
#include "book/regras/motivopreparacao.h"
#include "book/regras/mascaradata.h"
#include "comum/cenariolivro.h"
#include "config/globais.h"
#include "config/regional.h"
#include "config/senha.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "gerador/gerador.h"
#include "reports/urm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Relative path, inside the environment, of the database file that holds the PERIODO table the
// panel edits.
const QString kPeriodo = QStringLiteral("interfac/torvenia.bd");

// Rows of a statement on another database file, columns joined by '|', rows by '/'.
QString Linhas(const QString &banco, const QString &sql)
{
    // Opens its own connection to the given file, so the rows read are those stored there,
    // independent of the window's open datasets.
    ConexaoFirebird c(QStringLiteral("teste"));
    DefineParametrosPadrao(c);
    c.defineParametro(QStringLiteral("RoleName"), QString());
    c.defineParametro(QStringLiteral("Database"), banco);
    QStringList linhas;
    for (const auto &l : c.consulta(sql).linhas) {
        QStringList cols;
        for (const QVariant &v : l)
            cols << (v.isNull() ? QString()
                     : v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                      : v.toString());
        linhas << cols.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('/'));
}

// The empty server setting plus the book content COMPLETO; with no label the program reads, the
// start would end.
const JanelaTeste::Ini kIni = {{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
                                {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), QStringLiteral("COMPLETO")}};

// The window as start-up builds it, shown and active, the store logged in.
class PeriodoTeste : public ::testing::Test, public JanelaTeste {
protected:
    // The JanelaTeste base is built first and the cenario member next, both before this body; with
    // the login skipped nothing sets the store, so CnpjLoja is given kLoja here, and the window is
    // shown last.
    explicit PeriodoTeste(bool saltaLogin = true) : JanelaTeste(kIni, saltaLogin)
    {
        DefineRegionais(ConfiguracoesRegionais{});
        ambiente.instalaProjetoRelatorios();
        if (saltaLogin)
            CnpjLoja = kLoja;
        mostra();
    }

    QString periodo(const QString &colunas) const
    {
        // Reads the stored columns of PERIODO with Linhas, so a check sees what was written to the
        // file rather than what the panel displays.
        return Linhas(ambiente.caminho(kPeriodo), QStringLiteral("select ") + colunas + QStringLiteral(" from PERIODO"));
    }
    // Triggering the action runs the same handler as choosing "Preparar Livro - Manter Núm.
    // Fórmulas" from the menu.
    void abrePainel() { janela->Preparar1->trigger(); }
    // Select-all plus Backspace clears the field, and home(false) puts the cursor at the first
    // position without selecting, so the keys typed next fill any edit mask from its first slot.
    void digita(DBEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        campo->home(false);
        // Typing key by key lets the field's mask and key handling see each character as a user's
        // keystroke.
        QTest::keyClicks(campo, texto);
    }

    CenarioLivro cenario{ambiente};
};

class PainelPeriodoTeste : public PeriodoTeste {
protected:
    // The stored row is inserted after the window is shown but before any test opens the panel, so
    // the panel must load it when it opens.
    PainelPeriodoTeste()
    {
        ambiente.executaEm(ambiente.caminho(kPeriodo),
                      QStringLiteral("insert into PERIODO (DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA) values "
                                     "('2024-02-01', '2024-02-29', '01', 500, 2)"));
    }
};

TEST_F(PainelPeriodoTeste, AbreComOPeriodoAnterior)
{
    abrePainel();
    ASSERT_TRUE(janela->PainelPeriodo5->isVisible());
    EXPECT_EQ(janela->PainelPeriodo5->geometry(), QRect(204, 134, 374, 203));
    EXPECT_EQ(janela->PainelPeriodo5->parentWidget(), janela->PainelLivro);
    EXPECT_EQ(janela->BotDesfPrep->text().remove(QLatin1Char('&')), QStringLiteral("Preparação"));
    // Both date fields use MascaraData, which is why the tests type bare digits such as
    // "01032024".
    EXPECT_EQ(DM2->Periodo.FieldByName(QStringLiteral("DATAINICIAL")).EditMask, MascaraData());
    EXPECT_EQ(DM2->Periodo.FieldByName(QStringLiteral("DATAFINAL")).EditMask, MascaraData());
    // The stored dates are shown in dd/MM/yyyy and the numbers as stored.
    EXPECT_EQ(janela->DBEditDataInicial5->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(janela->DBEditDataFinal5->text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(janela->DBEditEst->text(), QStringLiteral("01"));
    EXPECT_EQ(janela->DBEditNPed->text(), QStringLiteral("500"));
    EXPECT_EQ(janela->DBEditNForm->text(), QStringLiteral("2"));
    EXPECT_EQ(janela->DBEditNForm->toolTip(),
              QStringLiteral("Digite o número da última fórmula do último pedido do livro anteior"));
    EXPECT_TRUE(janela->DBEditDataInicial5->hasFocus());
    // Enter moves on in tab order, through all five fields to the button.
    QWidget *esperados[] = {janela->DBEditDataFinal5, janela->DBEditEst, janela->DBEditNPed, janela->DBEditNForm,
                            janela->BotDesfPrep};
    // Each Return moves the focus one field on in the order of esperados; the last one lands on
    // BotDesfPrep without pressing it.
    for (QWidget *proximo : esperados) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), proximo) << proximo->objectName().toStdString();
    }
}

TEST_F(PainelPeriodoTeste, MenuLivroVoltaAManterNumeros)
{
    // The renumbering item sets RenumerarFormulas and opens the same panel.
    janela->PrepararLivroLimparNmFrmulas1->trigger();
    EXPECT_TRUE(janela->RenumerarFormulas);
    EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
    // Emitting aboutToShow is what opening the Livro menu does; it clears the flag, so a later
    // preparation keeps the numbers again.
    emit janela->CapasLivro1->aboutToShow();
    EXPECT_FALSE(janela->RenumerarFormulas);
}

// The four texts typed into the panel in field order, the one message expected, and the objectName
// of the widget that must hold the focus afterwards.
struct CasoValidacao {
    const char *inicial, *final_, *pedido, *formula;
    const char *mensagem;
    const char *campo;
};

class ValidacaoTeste : public PainelPeriodoTeste, public ::testing::WithParamInterface<CasoValidacao> {};

TEST_P(ValidacaoTeste, MensagemEFocoNoCampo)
{
    // One book line is stored first so the test can prove that a refused confirmation deletes
    // nothing.
    cenario.insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 1}})
        .grava();
    abrePainel();
    const CasoValidacao &c = GetParam();
    digita(janela->DBEditDataInicial5, QString::fromUtf8(c.inicial));
    digita(janela->DBEditDataFinal5, QString::fromUtf8(c.final_));
    digita(janela->DBEditNPed, QString::fromUtf8(c.pedido));
    digita(janela->DBEditNForm, QString::fromUtf8(c.formula));
    janela->BotDesfPrep->click();
    EXPECT_EQ(ui.textos(QStringLiteral("mensagem")), QStringList{QString::fromUtf8(c.mensagem)});
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.campo));
    EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
    // The period dataset stays open, and the stored period still shows the row from before, not
    // the text typed.
    EXPECT_TRUE(DM2->Periodo.Active());
    EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("1"));
    EXPECT_EQ(periodo(QStringLiteral("DATAINICIAL, NPEDIDO")), QStringLiteral("2024-02-01|500"));
}

// Each case leaves only one field wrong: day 31 of February for the start, an empty end, an empty
// order number, and "1a" as the formula number.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidacaoTeste,
    ::testing::Values(
        CasoValidacao{"31022024", "31032024", "1", "1",
                      "Data Inicial incorreta. Se a data estiver correta, verifique as configurações regionais: O formato "
                      "correto é \"dd/mm/aa\".",
                      "DBEditDataInicial5"},
        CasoValidacao{"01032024", "", "1", "1",
                      "Data Final incorreta. Se a data estiver correta, verifique as configurações regionais: O formato "
                      "correto é \"dd/mm/aa\".",
                      "DBEditDataFinal5"},
        CasoValidacao{"01032024", "31032024", "", "1", "Nº Pedido incorreto. Corrija e tente novamente.", "DBEditNPed"},
        CasoValidacao{"01032024", "31032024", "12", "1a", "Nº Fórmula incorreto. Corrija e tente novamente.",
                      "DBEditNForm"}));

TEST_F(PainelPeriodoTeste, CancelarGuardaOPeriodoAnterior)
{
    abrePainel();
    // The start date and the station are changed on screen before cancelling.
    digita(janela->DBEditDataInicial5, QStringLiteral("01032024"));
    digita(janela->DBEditEst, QStringLiteral("07"));
    // Return moves off the station field so its edit has left the field before Esc.
    QTest::keyClick(janela->DBEditEst, Qt::Key_Return);
    QTest::keyClick(janela.get(), Qt::Key_Escape); // Esc presses "Cancelar"
    EXPECT_FALSE(janela->PainelPeriodo5->isVisible());
    EXPECT_FALSE(DM2->Periodo.Active());
    // All five stored columns are still those inserted by PainelPeriodoTeste, so cancelling wrote
    // nothing.
    EXPECT_EQ(periodo(QStringLiteral("DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA")),
              QStringLiteral("2024-02-01|2024-02-29|01|500|2"));
}

// Each button has an access key that does not change its caption and that
// no other control of the panel nor the menu bar takes; Alt+C cancels.
TEST_F(PainelPeriodoTeste, BotoesTemTeclaDeAcesso)
{
    abrePainel();
    // teclasDoMenu gives the keys the menu bar already uses, so each button's key must differ from
    // those and from the other button's.
    QSet<QChar> usadas = teclasDoMenu();
    for (const auto &[botao, legenda] : {std::pair<QPushButton *, QString>{janela->BotDesfPrep, QStringLiteral("Preparação")},
                                         {janela->BotCancelaDesfazer, QStringLiteral("Cancelar")}}) {
        EXPECT_EQ(botao->text().remove(QLatin1Char('&')), legenda);
        const QChar tecla = teclaDeAcesso(botao->text());
        ASSERT_FALSE(tecla.isNull()) << legenda.toStdString();
        EXPECT_FALSE(usadas.contains(tecla)) << legenda.toStdString();
        usadas.insert(tecla);
    }
    digita(janela->DBEditEst, QStringLiteral("07"));
    // Alt+C is sent while a field has the focus, the usual case when a user cancels mid-edit.
    QTest::keyClick(janela->DBEditEst, Qt::Key_C, Qt::AltModifier);
    // A button pressed from the keyboard is clicked a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->PainelPeriodo5->isVisible(); }, 2000));
    EXPECT_EQ(periodo(QStringLiteral("DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA")),
              QStringLiteral("2024-02-01|2024-02-29|01|500|2"));
}

// Confirming stores the period, deletes the components without a name (every
// store) and this store's book lines, hides the panel and runs the preparation.
TEST_F(PainelPeriodoTeste, ConfirmarGuardaApagaERoda)
{
    const QString outra = QStringLiteral("99888777000166");
    // The store starts its book at 1; an older order holds one nameless component and one named
    // "Fica", a March order holds "Março", and LIVROSC holds a line for this store and one for
    // another store.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("05"), 1, QDate(2023, 1, 1)).formula(1)
        .componente(QString(QLatin1String("")), 1, QStringLiteral("g"))
        .componente(QStringLiteral("Fica"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 10)).formula(1)
        .componente(QStringLiteral("Março"), 1, QStringLiteral("g"))
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 7}})
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), outra}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 1}})
        .grava();
    abrePainel();
    digita(janela->DBEditDataInicial5, QStringLiteral("01032024"));
    digita(janela->DBEditDataFinal5, QStringLiteral("31032024"));
    // Lower-case "ab" is typed to show that leaving the field upper-cases it.
    digita(janela->DBEditEst, QStringLiteral("ab"));
    QTest::keyClick(janela->DBEditEst, Qt::Key_Return); // leaving upper-cases the station
    EXPECT_EQ(janela->DBEditEst->text(), QStringLiteral("AB"));
    // The formula number is not typed, so it keeps the stored 2, as the stored row below shows.
    digita(janela->DBEditNPed, QStringLiteral("812"));
    QTest::mouseClick(janela->BotDesfPrep, Qt::LeftButton);

    EXPECT_FALSE(janela->PainelPeriodo5->isVisible());
    EXPECT_FALSE(DM2->Periodo.Active());
    EXPECT_EQ(periodo(QStringLiteral("DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA")),
              QStringLiteral("2024-03-01|2024-03-31|AB|812|2"));
    // Only the nameless component was deleted, whichever order it belonged to.
    EXPECT_EQ(ambiente.linhas(QStringLiteral("select COMPONENTE from COMPEDID order by COMPONENTE")),
              (QStringList{QStringLiteral("Fica"), QStringLiteral("Março")}));
    // The store's old line went; the other store's stayed; the run wrote March's.
    EXPECT_EQ(ambiente.linhas(QStringLiteral("select LOJA, NUMERO, NPEDIDO from LIVROSC order by LOJA")),
              (QStringList{kLoja + QStringLiteral("|1|01.2.1"), outra + QStringLiteral("|1|")}));
    EXPECT_EQ(ui.relatorios.size(), 1);
}

// A mistyped month (no order in it): the panel stays open on the start date
// with the run's warning and query; nothing is stored, deleted or marked.
TEST_F(PainelPeriodoTeste, ConfirmarMesSemPedidosNaoMudaNada)
{
    // The only order falls outside the typed month.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("05"), 1, QDate(2023, 1, 1)).formula(1)
        .componente(QString(QLatin1String("")), 1, QStringLiteral("g"))
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 1}})
        .grava();
    abrePainel();
    digita(janela->DBEditDataInicial5, QStringLiteral("01032024"));
    digita(janela->DBEditDataFinal5, QStringLiteral("31032024"));
    QTest::mouseClick(janela->BotDesfPrep, Qt::LeftButton);

    // Two messages: the "no orders" warning, then one holding the query, whose dates appear month
    // first.
    ASSERT_EQ(ui.mensagens.size(), 2);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Tombario: Não há pedidos neste período!!!"));
    EXPECT_TRUE(ui.mensagens[1].texto.contains(QStringLiteral("between '03/01/2024' and '03/31/2024'")));
    EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
    EXPECT_EQ(foco(), QStringLiteral("DBEditDataInicial5"));
    EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from COMPEDID")), QStringLiteral("1"));
    EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("1"));
    // No preparation mark was written and no report opened, so the run left no trace.
    EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("0"));
    EXPECT_FALSE(DM->sqlcon1.retendo());
    EXPECT_TRUE(ui.relatorios.isEmpty());
    // Cancelling afterwards keeps the previous stored period, so the refused confirmation had
    // stored nothing.
    QTest::mouseClick(janela->BotCancelaDesfazer, Qt::LeftButton);
    EXPECT_EQ(periodo(QStringLiteral("DATAINICIAL, DATAFINAL")), QStringLiteral("2024-02-01|2024-02-29"));
}

// What must hold before the confirmation deletes anything: the panel stays
// open with the focus on the field to correct, and nothing is deleted.
TEST_F(PainelPeriodoTeste, ConfirmarSemLivroConfiguradoOuPeriodoInvertidoNaoApagaNada)
{
    cenario.insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 1}})
        .grava();
    // configurado says whether DADOSGER gets the store's book row; foco is the field that must
    // hold the focus after the refusal.
    struct Caso { const char *inicio, *fim; bool configurado; QString mensagem; const char *foco; };
    for (const Caso &c : {Caso{"01032024", "31032024", false, kMsgLivroNaoConfigurado, "DBEditDataInicial5"},
                          Caso{"31032024", "01032024", true, kMsgPeriodoInvertido, "DBEditDataFinal5"}}) {
        // DADOSGER is emptied on each round, so the first case runs with no book configured for
        // the store.
        ambiente.executa(QStringLiteral("delete from DADOSGER"));
        if (c.configurado)
            ambiente.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) values ('%1', 'A01', 1)").arg(kLoja));
        // Clearing the recorded messages makes textos() hold only this round's text.
        ui.mensagens.clear();
        abrePainel();
        digita(janela->DBEditDataInicial5, QLatin1String(c.inicio));
        digita(janela->DBEditDataFinal5, QLatin1String(c.fim));
        digita(janela->DBEditNPed, QStringLiteral("1"));
        digita(janela->DBEditNForm, QStringLiteral("1"));
        QTest::mouseClick(janela->BotDesfPrep, Qt::LeftButton);
        EXPECT_EQ(ui.textos(), QStringList{c.mensagem});
        EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
        EXPECT_EQ(foco(), QLatin1String(c.foco));
        EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("1"));
        // Cancelling closes the panel, so the next round's abrePainel opens it afresh.
        QTest::mouseClick(janela->BotCancelaDesfazer, Qt::LeftButton);
    }
}

TEST_F(PainelPeriodoTeste, SemBancoDeInterfaceOPainelNaoAparece)
{
    // With the interface file removed, opening the panel raises one error and the panel stays
    // hidden.
    QFile::remove(ambiente.caminho(kPeriodo));
    abrePainel();
    EXPECT_FALSE(janela->PainelPeriodo5->isVisible());
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("erro"));
}

class PreparacaoPelaJanelaTeste : public PeriodoTeste {
protected:
    // false leaves the login in place: the login panel is up and CnpjLoja is set only by a
    // successful login.
    PreparacaoPelaJanelaTeste() : PeriodoTeste(false) {}
};

// From the login to the book: the user logs in, opens "Livro", chooses
// "Preparar Livro - Manter Núm. Fórmulas", types the period and confirms.
TEST_F(PreparacaoPelaJanelaTeste, DoLoginAoLivro)
{
    // The user name and password are stored encoded; station 01 links the user JOAO to the store,
    // whose book starts at 200; two orders of a month each hold one formula.
    cenario
        .insere(QStringLiteral("USUARIOS"), {{QStringLiteral("USUARIO"), CodificaSenha(QStringLiteral("JOAO"))},
                                             {QStringLiteral("SENHA"), CodificaSenha(QStringLiteral("ABC123"))},
                                             {QStringLiteral("ACESSO"), QStringLiteral("AAAAAAAAAAAAX")}})
        .insere(QStringLiteral("ESTACOES"), {{QStringLiteral("ESTACAO"), QStringLiteral("01")},
                                             {QStringLiteral("USUARIO"), QStringLiteral("JOAO")},
                                             {QStringLiteral("CNPJ"), kLoja}})
        .loja(kLoja, QStringLiteral("A01"), 200)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 4))
        .formula(1).componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg")).componente(QStringLiteral("Lactose"), 100, QStringLiteral("QSP"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 5))
        .formula(1).componente(QStringLiteral("Cafeína"), 50, QStringLiteral("mg"))
        .grava();

    ASSERT_TRUE(janela->PainelLogin->isVisible());
    // Name and password are typed in lower case while stored from upper-case text, and the login
    // still succeeds.
    janela->EditNome->setText(QStringLiteral("joao"));
    janela->EditSenhaU->setFocus();
    QTest::keyClicks(janela->EditSenhaU, QStringLiteral("abc123"));
    QTest::keyClick(janela->EditSenhaU, Qt::Key_Return);
    ASSERT_FALSE(janela->PainelLogin->isVisible()) << ui.textos().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(CnpjLoja, kLoja);

    // Open "Livro" on the menu bar and choose the item.
    janela->RenumerarFormulas = true;
    // Clicking the centre of Livro's place on the menu bar opens its popup, which must be exposed
    // before its item is clicked.
    const QRect livro = janela->mm1->actionGeometry(janela->CapasLivro1->menuAction());
    QTest::mouseClick(janela->mm1, Qt::LeftButton, {}, livro.center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela->CapasLivro1));
    EXPECT_FALSE(janela->RenumerarFormulas);
    QTest::mouseClick(janela->CapasLivro1, Qt::LeftButton, {}, janela->CapasLivro1->actionGeometry(janela->Preparar1).center());
    ASSERT_TRUE(janela->PainelPeriodo5->isVisible());
    ASSERT_EQ(foco(), QStringLiteral("DBEditDataInicial5"));

    // Everything is typed into whichever widget has the focus, so the Returns alone carry the
    // input from field to field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01032024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31032024"));
    // After each Return the next field gets its text: station "01", order number "10", formula
    // number "1".
    for (const char *t : {"01", "10", "1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(t));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), janela->BotDesfPrep);
    // Space presses the focused button, as a keyboard user would.
    QTest::keyClick(janela->BotDesfPrep, Qt::Key_Space);

    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(QLatin1Char('\n')).toStdString();
    // Numbers run on from 200; components are joined with ", ", with the unit straight after the
    // quantity ("20mg"), while a QSP component shows no quantity ("Lactose QSP").
    EXPECT_EQ(ambiente.linhas(QStringLiteral("select NUMERO, NPEDIDO, PRESCRICOES from LIVROSC where LOJA = '%1' order by NUMERO").arg(kLoja)),
              (QStringList{QStringLiteral("200|01.1.1|Fluoxetina 20mg, Lactose QSP. Qde Cáps:30. Posologia: 1 ao dia"),
                           QStringLiteral("201|01.2.1|Cafeína 50mg. Qde Cáps:30. Posologia: 1 ao dia")}));
    // This file lies under Interfac01 rather than kPeriodo's folder, and it holds the typed order
    // number 10.
    EXPECT_EQ(Linhas(ambiente.caminho(QStringLiteral("Interfac01/torvenia.bd")),
                     QStringLiteral("select DATAINICIAL, DATAFINAL, NPEDIDO from PERIODO")),
              QStringLiteral("2024-03-01|2024-03-31|10"));
    // The book report was shown over the store's lines.
    EXPECT_EQ(DM->sqlLivroSC.RecordCount(), 2);
    ASSERT_EQ(ui.relatorios.size(), 1);
    EXPECT_TRUE(ui.relatorios[0].texto.contains(QStringLiteral("Fluoxetina 20mg"))) << ui.relatorios[0].texto.toStdString();
    EXPECT_TRUE(ui.relatorios[0].texto.contains(QStringLiteral("Cafeína 50mg")));
    // Both progress titles appear, in this order.
    EXPECT_EQ(ui.titulosProgresso, (QStringList{QStringLiteral("Preparando Livro"), QStringLiteral("Montando Livro")}));
    // The summary comes when the preview is closed, with the book's check.
    ASSERT_EQ(ui.resumos.size(), 1);
    EXPECT_TRUE(ui.resumos[0].contains(QStringLiteral("Fórmulas numeradas nesta preparação: 2 (nº 200 a 201)")))
        << ui.resumos[0].toStdString();
    EXPECT_TRUE(ui.resumos[0].contains(QStringLiteral("Verificação do livro:")));
}

// The demo pharmacy as a newcomer finds it: log in as the demo user, open the
// period panel and press "Preparação" without typing anything.
TEST_F(PreparacaoPelaJanelaTeste, PrimeiraPreparacaoDoDemoSemDigitarNada)
{
    // Demo data for the environment's root; the login then uses the demo user and password.
    GeraDadosDemo(ambiente.raiz(), 40, 2026, QDate(2026, 11, 1));
    janela->EditNome->setText(kUsuarioDemo);
    janela->EditSenhaU->setFocus();
    QTest::keyClicks(janela->EditSenhaU, kSenhaDemo);
    QTest::keyClick(janela->EditSenhaU, Qt::Key_Return);
    ASSERT_EQ(CnpjLoja, kCnpjLoja1) << ui.textos().join(QLatin1Char('\n')).toStdString();

    janela->Preparar1->trigger();
    ASSERT_TRUE(janela->PainelPeriodo5->isVisible());
    // Nothing is typed: the panel's values as opened must pass validation.
    janela->BotDesfPrep->setFocus();
    QTest::keyClick(janela->BotDesfPrep, Qt::Key_Space);

    // No "incorreto" text means every field was accepted as the panel filled it.
    EXPECT_FALSE(ui.textos().join(QLatin1Char('\n')).contains(QStringLiteral("incorreto")))
        << ui.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(ambiente.valor(QStringLiteral("select count(*) from LIVROSC where LOJA = '%1'").arg(kCnpjLoja1)).toInt(), 0);
    EXPECT_EQ(ui.relatorios.size(), 1);
}

// The progress panel as the runs drive it through the window.
TEST_F(PainelPeriodoTeste, PainelDeProgresso)
{
    // InterfaceJanela drives the window's own progress widgets, the same calls a run makes.
    InterfaceJanela interface(janela.get());
    interface.progressoMostra(QStringLiteral("Montando Livro"), 7);
    interface.progressoPosicao(3);
    interface.progressoPedido(QStringLiteral("Data: 02/03/24   Pedido: 01.1"));
    // Pending events are processed so the widgets show the new values before the checks.
    interface.processaMensagensPendentes();
    EXPECT_TRUE(janela->PainelTermLivro->isVisible());
    EXPECT_EQ(janela->PainelTermLivro->parentWidget(), janela->PainelLivro);
    EXPECT_EQ(janela->PainelTermLivro->geometry(), QRect(40, 153, 705, 180));
    EXPECT_EQ(janela->PainelCabTerm->text(), QStringLiteral("Montando Livro"));
    EXPECT_EQ(janela->LabelAguarde->text(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(janela->TermLivro->maximum(), 7);
    EXPECT_EQ(janela->TermLivro->value(), 3);
    EXPECT_TRUE(janela->LabelPedido->isVisible());
    EXPECT_EQ(janela->LabelPedido->text(), QStringLiteral("Data: 02/03/24   Pedido: 01.1"));
    // Hiding the order label and then the panel leaves both invisible.
    interface.progressoOcultaPedido();
    interface.progressoOculta();
    EXPECT_FALSE(janela->LabelPedido->isVisible());
    EXPECT_FALSE(janela->PainelTermLivro->isVisible());
}
} // namespace

namespace {
// An earlier period than the book's latest printout: the panel explains and
// asks where the folhas start again; cancelled, nothing is deleted; answered,
// the period is printed from that folha.
TEST_F(PainelPeriodoTeste, PeriodoAnteriorPerguntaAFolhaDeRecomeco)
{
    // The store's only order is in February, before the printout stored next.
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 2, 5)).formula(1).componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
        .grava();
    // The latest printout covers March on folhas 5 to 9.
    ambiente.executa(QStringLiteral(
        "insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, FOLHAINICIAL, FOLHAFINAL, PAGINAS, "
        "EMITIDO) values ('%1', 'A01', '2024-03-01', '2024-03-31', 5, 9, 5, '2024-04-01 10:00')").arg(kLoja));
    // First no number is given, which cancels; then 5 is given, which continues the preparation.
    for (const std::optional<int> resposta : {std::optional<int>(), std::optional<int>(5)}) {
        ui.mensagens.clear();
        // respostaNumero is the answer the question will receive; empty means no number.
        ui.respostaNumero = resposta;
        abrePainel();
        digita(janela->DBEditDataInicial5, QStringLiteral("01022024"));
        digita(janela->DBEditDataFinal5, QStringLiteral("29022024"));
        digita(janela->DBEditNPed, QStringLiteral("1"));
        digita(janela->DBEditNForm, QStringLiteral("1"));
        QTest::mouseClick(janela->BotDesfPrep, Qt::LeftButton);
        ASSERT_FALSE(ui.mensagens.isEmpty());
        EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("numero"));
        EXPECT_TRUE(ui.mensagens[0].texto.contains(QStringLiteral("começa antes do fim da última impressão")));
        // The question ends with "[5]", the first folha of the latest printout.
        EXPECT_TRUE(ui.mensagens[0].texto.endsWith(QStringLiteral("[5]"))) << ui.mensagens[0].texto.toStdString();
        // Without an answer the panel stays and no PEDIFORM row has been given a CODLIVRO.
        if (!resposta) {
            EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
            EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from PEDIFORM where CODLIVRO is not null")),
                      QStringLiteral("0"));
            QTest::mouseClick(janela->BotCancelaDesfazer, Qt::LeftButton);
        }
    }
    EXPECT_FALSE(janela->PainelPeriodo5->isVisible());
    // After the answer 5, the only printout row is the February one, from folha 5 to folha 5.
    EXPECT_EQ(ambiente.linhas(QStringLiteral("select PERIODOINICIAL, FOLHAINICIAL, FOLHAFINAL from RMG_EMISSOES")),
              QStringList{QStringLiteral("2024-02-01|5|5")});
}
} // namespace

namespace {
// A store's mark without its period refuses every period: the panel asks to
// clear it, naming it; refused, it stays and nothing is done; confirmed, it
// is cleared and the period is prepared at the next confirmation.
TEST_F(PainelPeriodoTeste, MarcaDefeituosaLimpaPelaJanela)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 1)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 2, 5)).formula(1).componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"))
        .grava();
    // Creates the program's own tables, RMG_PREPARACAO among them, before the mark is inserted.
    GaranteTabelasProprias(DM->sqlcon1);
    // The stored mark ends before it starts.
    ambiente.executa(QStringLiteral("insert into RMG_PREPARACAO (LOJA, CODLIVRO, DATAINICIAL, DATAFINAL) values "
                                    "('%1', 'A01', '2024-02-29', '2024-02-01')").arg(kLoja));
    // Only the numbers are typed; the dates come from the period PainelPeriodoTeste stored.
    const auto confirma = [&] {
        ui.mensagens.clear();
        abrePainel();
        digita(janela->DBEditNPed, QStringLiteral("1"));
        digita(janela->DBEditNForm, QStringLiteral("1"));
        QTest::mouseClick(janela->BotDesfPrep, Qt::LeftButton);
    };
    // Refused first, then accepted; in both rounds the question names the inverted period and
    // nothing is prepared.
    for (const bool resposta : {false, true}) {
        ui.respostaConfirma = resposta;
        confirma();
        ASSERT_GE(ui.mensagens.size(), 2);
        EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("confirma"));
        EXPECT_TRUE(ui.mensagens[0].texto.contains(QStringLiteral("o período está invertido (29/02/2024 a 01/02/2024)")))
            << ui.mensagens[0].texto.toStdString();
        EXPECT_TRUE(janela->PainelPeriodo5->isVisible());
        // A refusal keeps the mark; an acceptance deletes it, yet the panel stays open.
        EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), resposta ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(ambiente.valor(QStringLiteral("select count(*) from PEDIFORM where CODLIVRO is not null")), QStringLiteral("0"));
    }
    // With the mark gone, the next confirmation prepares the period: the panel closes and PEDIFORM
    // gets CODLIVRO 1.
    confirma();
    EXPECT_FALSE(janela->PainelPeriodo5->isVisible());
    EXPECT_EQ(ambiente.valor(QStringLiteral("select CODLIVRO from PEDIFORM")), QStringLiteral("1"));
}
} // namespace
