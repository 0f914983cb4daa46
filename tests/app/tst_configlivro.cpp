// The book configuration panel over a real DADOSGER table.
#include "app/dbedit.h"
#include "app/esperaestacao.h"
#include "app/janelateste.h"
#include "book/registros/travapreparacao.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <optional>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
const QString kLoja = QStringLiteral("11222333000181");
const QString kOutraLoja = QStringLiteral("99888777000166");

class ConfigLivro : public ::testing::Test {
protected:
    explicit ConfigLivro(const QString &conteudo = QStringLiteral("COMPLETO"))
        : t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
             {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), conteudo}},
            true),
          j(*t.janela)
    {
        t.mostra();
        CnpjLoja = kLoja;
    }

    void linha(const QString &cgc, const QString &codigo, const QString &firma, int numero = 100)
    {
        t.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO, FIRMA, NUMEROINICIAL, QDEFOLHAS) "
                                          "VALUES ('%1', %2, '%3', %4, 50)")
                               .arg(cgc, codigo.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + codigo + QLatin1Char('\''),
                                    firma)
                               .arg(numero));
    }
    // The columns the panel edits most, of the rows of a store.
    QStringList dados(const QString &cgc) const
    {
        return t.ambiente.linhas(QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL, QDEFOLHAS, FIRMA from DADOSGER "
                                                "where CGC = '%1'")
                                     .arg(cgc));
    }
    void abre() { j.Configurao2->trigger(); }
    void sair() { QTest::mouseClick(j.BitBtn36, Qt::LeftButton); }
    // Types into a field as a user does: focus, replace the text.
    static void digita(DBEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(campo, Qt::Key_Delete);
        else if (texto.toLatin1() == texto.toUtf8())
            QTest::keyClicks(campo, texto);
        else
            campo->insert(texto); // the test keyboard knows only ASCII keys
    }
    static void sai(QWidget *campo) { QTest::keyClick(campo, Qt::Key_Tab); }

    JanelaTeste t;
    TFormLivros &j;
};

TEST_F(ConfigLivro, LojaSemLinhaGanhaUmaComSeuCnpj)
{
    abre();
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(j.PainelConfigLivro->geometry(), j.areaCliente->rect());
    EXPECT_EQ(JanelaTeste::foco(), QStringLiteral("DBEdit29"));
    EXPECT_EQ(DM->DadosGer.State(), EstadoDataSet::Insercao);
    EXPECT_EQ(j.DBEdit39->text(), kLoja);
    EXPECT_EQ(j.botaoCancelar, j.BitBtn36);

    digita(j.DBEdit29, QStringLiteral("150"));
    digita(j.DBEdit48, QStringLiteral("L01"));
    sair();
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_FALSE(DM->DadosGer.Active());
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("L01||150|")});
}

// "Sair" has an access key that keeps its caption and that the menu bar's
// "Sair" does not take: Alt and the letter save and leave.
TEST_F(ConfigLivro, SairPelaTeclaDeAcesso)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    EXPECT_EQ(j.BitBtn36->text().remove(QLatin1Char('&')), QStringLiteral("Sair"));
    const QChar tecla = JanelaTeste::teclaDeAcesso(j.BitBtn36->text());
    ASSERT_FALSE(tecla.isNull());
    EXPECT_FALSE(t.teclasDoMenu().contains(tecla));
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    QTest::keyClick(j.DBEdit31, Qt::Key(Qt::Key_A + (tecla.unicode() - u'a')), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !j.PainelConfigLivro->isVisible(); }, 2000));
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma Nova")});
}

TEST_F(ConfigLivro, LinhaExistenteEditadaSemTocarAOutraLoja)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    linha(kOutraLoja, QStringLiteral("B"), QStringLiteral("Firma")); // the same values but the CNPJ and its own book
    abre();
    EXPECT_EQ(DM->DadosGer.State(), EstadoDataSet::Edicao);
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma"));
    EXPECT_EQ(j.DBEdit47->text(), QStringLiteral("99")); // the previous book's last formula
    digita(j.DBEdit31, QStringLiteral("Drogaria D'Ávila"));
    digita(j.DBEdit29, QStringLiteral("300"));
    digita(j.DBEdit43, QStringLiteral("março"));
    sair();
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|300|Drogaria D'Ávila")});
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select MESDESPACHO from DADOSGER where CGC = '%1'").arg(kLoja)),
              QStringLiteral("março"));
    EXPECT_EQ(dados(kOutraLoja), QStringList{QStringLiteral("B|100|50|Firma")});
}

// The exit's clean-up removes the store's rows that hold nothing, and no row
// of another store: a new row left empty is saved and removed again.
TEST_F(ConfigLivro, SaidaApagaSoALinhaVaziaDaLoja)
{
    // A log proves that the new row did reach the table before the delete.
    t.ambiente.executa({QStringLiteral("CREATE TABLE LOGDG (CGC VARCHAR(18))"),
                        QStringLiteral("CREATE TRIGGER DG_AI FOR DADOSGER AFTER INSERT AS BEGIN "
                                       "INSERT INTO LOGDG VALUES (NEW.CGC); END"),
                        QStringLiteral("INSERT INTO DADOSGER (CGC) VALUES ('%1')").arg(kOutraLoja)});
    linha(QStringLiteral("55666777000155"), QString(), QStringLiteral("Outra"));
    abre();
    sair();
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_TRUE(t.ambiente.linhas(QStringLiteral("select CGC from LOGDG")).contains(kLoja));
    EXPECT_EQ(dados(kLoja), QStringList());
    EXPECT_EQ(dados(kOutraLoja), QStringList{QStringLiteral("|||")});
    EXPECT_EQ(dados(QStringLiteral("55666777000155")), QStringList{QStringLiteral("|100|50|Outra")});
}

// A blank "Livro" on a row with data: "Sair" asks for the code, with the
// focus on "Livro", and deletes nothing. The code typed then is saved; a
// second "Sair" leaves the row as the database holds it.
struct CasoLivroEmBranco {
    const char *nome;
    QString codigoDepois; // typed after the refusal (null: "Sair" again at once)
    QString gravado;      // the store's row afterwards
};
void PrintTo(const CasoLivroEmBranco &c, std::ostream *os) { *os << c.nome; }

class LivroEmBranco : public ConfigLivro, public ::testing::WithParamInterface<CasoLivroEmBranco> {};

TEST_P(LivroEmBranco, NuncaApagaOsDadosDaLoja)
{
    const CasoLivroEmBranco &c = GetParam();
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    t.ambiente.executa(QStringLiteral("INSERT INTO DADOSGER (CGC) VALUES ('%1')").arg(kOutraLoja));
    abre();
    digita(j.DBEdit48, QString());
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    sair();
    ASSERT_EQ(t.ui.textos(QStringLiteral("mensagem")).size(), 1) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.ui.textos().first().startsWith(QStringLiteral("Informe o código do livro em \"Livro\"")));
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(JanelaTeste::foco(), QStringLiteral("DBEdit48"));
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma Nova"));
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});

    if (!c.codigoDepois.isNull())
        digita(j.DBEdit48, c.codigoDepois);
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ui.textos().size(), c.codigoDepois.isNull() ? 2 : 1);
    if (c.codigoDepois.isNull())
        EXPECT_EQ(t.ui.textos().last(), QStringLiteral("Os valores digitados não foram gravados."));
    EXPECT_EQ(dados(kLoja), QStringList{c.gravado});
    EXPECT_EQ(dados(kOutraLoja), QStringList{QStringLiteral("|||")}); // another store's empty row stays
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LivroEmBranco,
    ::testing::Values(CasoLivroEmBranco{"SegundoSairMantemALinha", QString(), QStringLiteral("A|100|50|Firma")},
                      CasoLivroEmBranco{"CodigoDigitadoDepoisEhGravado", QStringLiteral("B"),
                                        QStringLiteral("B|100|50|Firma Nova")}),
    [](const ::testing::TestParamInfo<CasoLivroEmBranco> &i) { return std::string(i.param.nome); });

// Another station holds the store's row: the save waits a few seconds, not
// the connection's whole lock wait, says so, and keeps what was typed; once
// the row is free, "Sair" saves it.
TEST_F(ConfigLivro, LinhaPresaPorOutraEstacaoEsperaPoucoEMantemODigitado)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    TDM outraEstacao(t.ui);
    outraEstacao.DataModuleCreate();
    abre();
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    outraEstacao.sqlcon1.executaRetendo(
        QStringLiteral("update DADOSGER set FIRMA = FIRMA where CGC = '%1'").arg(kLoja));
    bool esperaVisivel = true;
    t.ui.aoMostrar = [&](const MensagemRegistrada &) {
        esperaVisivel = AvisoEspera::linha(j)->isVisible() || QApplication::overrideCursor();
    };
    QElapsedTimer tempo;
    tempo.start();
    sair();
    const qint64 esperou = tempo.elapsed();
    EXPECT_LT(esperou, kEsperaBloqueioSegundos * 1000 / 2);
    ASSERT_EQ(t.ui.textos(QStringLiteral("mensagem")).size(), 1) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.ui.textos().first().startsWith(QStringLiteral("Outra estação está alterando os dados desta loja")));
    EXPECT_FALSE(esperaVisivel); // the line and the busy cursor end before the message
    EXPECT_EQ(AvisoEspera::linha(j)->text(), kTextoEsperaOutraEstacao);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(DM->sqlcon1.esperaBloqueio(), ConexaoFirebird::esperaBloqueioPadrao());
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma Nova"));
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});

    outraEstacao.sqlcon1.liberaRetida();
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ui.textos().size(), 1);
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma Nova")});
}

// The row still held at the second "Sair": the same sentence, the typed
// values still in the panel, nothing saved; the row once free, saved.
TEST_F(ConfigLivro, LinhaPresaDuasVezesMantemODigitado)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    TDM outraEstacao(t.ui);
    outraEstacao.DataModuleCreate();
    abre();
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    digita(j.DBEdit47, QStringLiteral("250"));
    outraEstacao.sqlcon1.executaRetendo(
        QStringLiteral("update DADOSGER set FIRMA = FIRMA where CGC = '%1'").arg(kLoja));
    for (int vez = 1; vez <= 2; ++vez) {
        sair();
        ASSERT_EQ(t.ui.textos().size(), vez) << t.ui.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.ui.textos().last().startsWith(QStringLiteral("Outra estação está alterando os dados desta loja")))
            << t.ui.textos().last().toStdString();
        EXPECT_TRUE(j.PainelConfigLivro->isVisible());
        EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma Nova"));
        EXPECT_EQ(j.DBEdit47->text(), QStringLiteral("250"));
        EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
    }
    outraEstacao.sqlcon1.liberaRetida();
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ui.textos().size(), 2);
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|251|50|Firma Nova")});
}

// Nothing changes the book under a running preparation: "Sair" says who
// prepares and keeps what was typed until the preparation ends.
TEST_F(ConfigLivro, SairDuranteUmaPreparacaoNaoGravaEMantemODigitado)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    TDM outraEstacao(t.ui);
    outraEstacao.DataModuleCreate();
    abre();
    digita(j.DBEdit48, QStringLiteral("X01"));
    {
        TravaPreparacao trava(outraEstacao);
        ASSERT_FALSE(trava.toma());
        sair();
        ASSERT_EQ(t.ui.textos().size(), 1);
        EXPECT_TRUE(t.ui.textos()[0].startsWith(QStringLiteral("Outra estação está preparando um livro neste momento")))
            << t.ui.textos()[0].toStdString();
        EXPECT_TRUE(j.PainelConfigLivro->isVisible());
        EXPECT_EQ(j.DBEdit48->text(), QStringLiteral("X01"));
        EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
    }
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_TRUE(dados(kLoja).value(0).startsWith(QStringLiteral("X01|"))) << dados(kLoja).join(QLatin1Char(',')).toStdString();
}

TEST_F(ConfigLivro, EscSalvaEFecha)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    digita(j.DBEdit33, QStringLiteral("Dra. Helena"));
    QTest::keyClick(j.DBEdit33, Qt::Key_Escape);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select FARMACEUTICO from DADOSGER where CGC = '%1'").arg(kLoja)),
              QStringLiteral("Dra. Helena"));
    // Without a panel Esc does nothing.
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
}

// Esc with the focus in "Nº Últ. Fórm.": the panel closing is no leaving of
// the field, so the number is saved as shown and nothing is reported.
TEST_F(ConfigLivro, EscNoNumeroNaoSoma)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    j.DBEdit47->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(j.DBEdit47, Qt::Key_Escape);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_TRUE(t.ui.mensagens.isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
}

TEST_F(ConfigLivro, ReabrirDescartaOQueNaoFoiGravado)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    digita(j.DBEdit31, QStringLiteral("Outra Firma"));
    digita(j.DBEdit29, QStringLiteral("77")); // typed, not yet in the row
    abre();
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma"));
    EXPECT_EQ(j.DBEdit29->text(), QStringLiteral("50"));
    sair();
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
}

TEST_F(ConfigLivro, EnterSegueAOrdemDosCampos)
{
    abre();
    QStringList visitados;
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visitados << JanelaTeste::foco();
    }
    QStringList esperados;
    for (int n = 30; n <= 44; ++n)
        esperados << QStringLiteral("DBEdit%1").arg(n);
    esperados << QStringLiteral("DBEdit48") << QStringLiteral("DBEdit47");
    EXPECT_EQ(visitados, esperados);
}

// A refused write is reported and nothing typed is lost: the panel stays and
// "Sair" can be pressed again.
TEST_F(ConfigLivro, GravacaoRecusadaMantemOPainel)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    t.ambiente.executa({QStringLiteral("CREATE EXCEPTION RECUSA 'recusada'"),
                        QStringLiteral("CREATE TRIGGER DG_BU FOR DADOSGER BEFORE UPDATE AS BEGIN "
                                       "IF (NEW.FIRMA = 'RECUSADA') THEN EXCEPTION RECUSA; END")});
    abre();
    digita(j.DBEdit30, QStringLiteral("Receitas"));
    digita(j.DBEdit31, QStringLiteral("RECUSADA"));
    sair();
    EXPECT_EQ(t.ui.textos(QStringLiteral("erro")).size(), 1);
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(j.DBEdit30->text(), QStringLiteral("Receitas"));
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});

    digita(j.DBEdit31, QStringLiteral("Aceita"));
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Aceita")});
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select REGISTRO from DADOSGER where CGC = '%1'").arg(kLoja)),
              QStringLiteral("Receitas"));
}

// The database refuses the row at every try: the first "Sair" reports its
// reason and keeps what was typed; the second leaves, saying that the typed
// values were not saved, and the row is read again from the database.
struct CasoRecusa {
    const char *nome;
    bool gatilho;           // a trigger refuses; otherwise another connection changed the row
    const char *motivo;     // in the message of the refusal
};
void PrintTo(const CasoRecusa &c, std::ostream *os) { *os << c.nome; }

class Recusa : public ConfigLivro, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(Recusa, SegundoSairSaiDizendoQueNaoGravou)
{
    const CasoRecusa &c = GetParam();
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    if (c.gatilho)
        t.ambiente.executa({QStringLiteral("CREATE EXCEPTION RECUSA 'Alteração recusada pelo banco'"),
                            QStringLiteral("CREATE TRIGGER DG_BU FOR DADOSGER BEFORE UPDATE AS BEGIN EXCEPTION RECUSA; END")});
    abre();
    if (!c.gatilho) // another program changes the row while the panel shows it
        t.ambiente.executa(QStringLiteral("UPDATE DADOSGER SET FIRMA = 'Outro Programa' WHERE CGC = '%1'").arg(kLoja));
    digita(j.DBEdit30, QStringLiteral("Receitas"));
    digita(j.DBEdit31, QStringLiteral("Digitada"));
    const QStringList antes = dados(kLoja);

    sair();
    ASSERT_EQ(t.ui.textos(), QStringList{t.ui.textos(QStringLiteral("erro")).value(0)});
    EXPECT_TRUE(t.ui.textos().first().contains(QString::fromUtf8(c.motivo))) << t.ui.textos().first().toStdString();
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(j.DBEdit30->text(), QStringLiteral("Receitas"));
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Digitada"));
    EXPECT_EQ(dados(kLoja), antes);

    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_FALSE(DM->DadosGer.Active());
    ASSERT_EQ(t.ui.textos(QStringLiteral("mensagem")).size(), 1);
    const QString aviso = t.ui.textos(QStringLiteral("mensagem")).first();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Os valores digitados não foram gravados."))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.motivo))) << aviso.toStdString();
    EXPECT_EQ(dados(kLoja), antes);

    // Opened again, the panel shows the row as the database holds it, and
    // "Sair" leaves at once.
    abre();
    EXPECT_EQ(j.DBEdit31->text(), c.gatilho ? QStringLiteral("Firma") : QStringLiteral("Outro Programa"));
    EXPECT_TRUE(j.DBEdit30->text().isEmpty());
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ui.textos().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recusa,
    ::testing::Values(CasoRecusa{"Gatilho", true, "Alteração recusada pelo banco"},
                      CasoRecusa{"LinhaAlteradaPorOutraConexao", false, "changed by another user"}),
    [](const ::testing::TestParamInfo<CasoRecusa> &i) { return std::string(i.param.nome); });

// The keyboard alone: F10 opens the first menu, its access key chooses the
// item; Alt and a menu's letter open that menu.
TEST_F(ConfigLivro, MenuPeloTeclado)
{
    QTest::keyClick(&j, Qt::Key_F10);
    ASSERT_EQ(QApplication::activePopupWidget(), j.Arquivo1);
    QTest::keyClick(j.Arquivo1, Qt::Key_C);
    EXPECT_FALSE(j.Arquivo1->isVisible());
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(JanelaTeste::foco(), QStringLiteral("DBEdit29"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());

    const QList<QPair<Qt::Key, QMenu *>> menus = {
        {Qt::Key_A, j.Arquivo1}, {Qt::Key_L, j.CapasLivro1}, {Qt::Key_U, j.Utilitarios1}};
    for (const auto &[letra, menu] : menus) {
        QTest::keyClick(&j, letra, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << menu->title().toStdString();
        // Esc closes the menu, and Esc again leaves the menu bar.
        if (QWidget *aberto = QApplication::activePopupWidget())
            QTest::keyClick(aberto, Qt::Key_Escape);
        QTest::keyClick(j.mm1, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // Alt alone puts the keyboard on the menu bar; Down opens the menu there.
    QTest::keyClick(&j, Qt::Key_Alt);
    EXPECT_EQ(j.mm1->activeAction(), j.Arquivo1->menuAction());
    QTest::keyClick(j.mm1, Qt::Key_Right);
    QTest::keyClick(j.mm1, Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), j.CapasLivro1);
    if (QWidget *aberto = QApplication::activePopupWidget())
        QTest::keyClick(aberto, Qt::Key_Escape);
    QTest::keyClick(j.mm1, Qt::Key_Escape);
    EXPECT_TRUE(t.ui.textos().isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
}

// The clean-up's delete refused by the database: reported, and the panel
// stays. A store without a row: the empty row the panel saves is the one
// removed again.
TEST_F(ConfigLivro, ExclusaoRecusadaMantemOPainel)
{
    t.ambiente.executa({QStringLiteral("CREATE EXCEPTION RECUSA 'recusada'"),
                        QStringLiteral("CREATE TRIGGER DG_BD FOR DADOSGER BEFORE DELETE AS BEGIN EXCEPTION RECUSA; END")});
    abre();
    sair();
    ASSERT_EQ(t.ui.textos(QStringLiteral("erro")).size(), 1);
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("|||")});
}

// The login-skip start has no store: the row with an empty CNPJ is the one edited.
TEST_F(ConfigLivro, SemLoginUsaALinhaDeCnpjVazio)
{
    CnpjLoja.clear();
    linha(QString(), QStringLiteral("Z"), QStringLiteral("Sem loja"));
    abre();
    EXPECT_EQ(j.DBEdit48->text(), QStringLiteral("Z"));
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Sem loja"));
}

// "Nº Últ. Fórm." shows the previous book's last formula, the stored number
// minus one; what is typed is stored plus one, and passing through the field
// changes nothing.
const QString kMsgNumero = QStringLiteral(
    "\"Nº Últ. Fórm.\" é o número da última fórmula do livro anterior: informe um número inteiro de 0 a 2147483646.");
const QString kMsgFolha = QStringLiteral(
    "\"Próx. Folha\" é a folha em que começa a próxima impressão do livro: informe um número inteiro de 1 a 999999.");

struct CasoNumero {
    const char *nome;
    std::optional<QString> digitado; // none: left without typing
    int saidas;
    QString texto;                   // shown afterwards
    QString erro;                    // reported when it is left
    std::optional<QString> gravado;  // NUMEROINICIAL after "Sair" (empty: NULL); none: the panel stays
};
void PrintTo(const CasoNumero &c, std::ostream *os) { *os << c.nome; }

class NumeroInicial : public ConfigLivro, public ::testing::WithParamInterface<CasoNumero> {};

TEST_P(NumeroInicial, Saida)
{
    const CasoNumero &c = GetParam();
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    EXPECT_EQ(j.DBEdit47->text(), QStringLiteral("99"));
    for (int i = 0; i < c.saidas; ++i) {
        if (i == 0 && c.digitado)
            digita(j.DBEdit47, *c.digitado);
        else
            j.DBEdit47->setFocus(Qt::MouseFocusReason);
        sai(j.DBEdit47);
    }
    EXPECT_EQ(j.DBEdit47->text(), c.texto);
    EXPECT_EQ(t.ui.textos(), c.erro.isEmpty() ? QStringList() : QStringList{c.erro});
    sair();
    EXPECT_EQ(j.PainelConfigLivro->isVisible(), !c.gravado);
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select NUMEROINICIAL from DADOSGER where CGC = '%1'").arg(kLoja)),
              c.gravado.value_or(QStringLiteral("100")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroInicial,
    ::testing::Values(
        CasoNumero{"DuasPassagensNaoMudamNada", std::nullopt, 2, QStringLiteral("99"), QString(), QStringLiteral("100")},
        CasoNumero{"Digitado41Grava42", QStringLiteral("41"), 1, QStringLiteral("41"), QString(), QStringLiteral("42")},
        CasoNumero{"DigitadoEPassadoDeNovoSomaUmaVez", QStringLiteral("250"), 3, QStringLiteral("250"), QString(),
                   QStringLiteral("251")},
        // Beyond the range the numbers are kept in: refused, the text stays.
        CasoNumero{"MaiorInteiroNaoDaVolta", QStringLiteral("2147483647"), 1, QStringLiteral("2147483647"),
                   kMsgNumero, std::nullopt},
        CasoNumero{"TextoFicaComoDigitado", QStringLiteral("12a"), 1, QStringLiteral("12a"), kMsgNumero, std::nullopt},
        CasoNumero{"VazioGravaNulo", QString(), 1, QString(), QString(), QString()}),
    [](const ::testing::TestParamInfo<CasoNumero> &i) { return std::string(i.param.nome); });

// The radio buttons show the setting and cannot change it.
struct CasoConteudo {
    const char *nome;
    QString conteudo;
    int inicial; // 0: none selected
    int clicado;
    int depois;
};
void PrintTo(const CasoConteudo &c, std::ostream *os) { *os << c.nome; }

class BotoesConteudo : public ::testing::TestWithParam<CasoConteudo> {};

TEST_P(BotoesConteudo, MostramAConfiguracao)
{
    const CasoConteudo &c = GetParam();
    JanelaTeste t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
                   {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), c.conteudo}},
                  true);
    t.mostra();
    TFormLivros &j = *t.janela;
    const QList<QRadioButton *> rb = {j.RB1, j.RB2, j.RB3};
    const auto marcado = [&] {
        for (int i = 0; i < 3; ++i)
            if (rb[i]->isChecked())
                return i + 1;
        return 0;
    };
    j.Configurao2->trigger();
    EXPECT_EQ(marcado(), c.inicial);
    QTest::mouseClick(rb[c.clicado - 1], Qt::LeftButton);
    EXPECT_EQ(marcado(), c.depois);
    // Leaving a button shows the setting again.
    if (c.inicial != 0) {
        rb[c.clicado - 1]->setChecked(true);
        rb[c.clicado - 1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rb[c.clicado - 1], Qt::Key_Tab);
        EXPECT_EQ(marcado(), c.inicial);
    }
    EXPECT_EQ(::ConteudoLivro, c.conteudo);
    EXPECT_EQ(j.RB2->toolTip(), QStringLiteral("Configurar em TORVENIA.INI"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BotoesConteudo,
    ::testing::Values(CasoConteudo{"MaiusculasEMinusculas", QStringLiteral("Somente Controlados"), 2, 1, 2},
                      CasoConteudo{"Completo", QStringLiteral("COMPLETO"), 1, 3, 1},
                      CasoConteudo{"NaoControlados", QStringLiteral("somente nao controlados"), 3, 2, 3},
                      CasoConteudo{"DesconhecidoDeixaOClique", QStringLiteral("PARCIAL"), 0, 3, 3}),
    [](const ::testing::TestParamInfo<CasoConteudo> &i) { return std::string(i.param.nome); });
}

namespace {
// The book's next folha beside "Livro" and "Nº Últ. Fórm.": shown, set
// forward, refused back over the folhas already printed.
TEST_F(ConfigLivro, ProximaFolhaAoLadoDoLivro)
{
    linha(kLoja, QStringLiteral("007"), QStringLiteral("Firma"));
    abre();
    ASSERT_NE(j.EditProximaFolha, nullptr);
    EXPECT_EQ(j.EditProximaFolha->parentWidget()->objectName(), QStringLiteral("GrupoReceituarioGeral"));
    EXPECT_EQ(j.EditProximaFolha->text(), QStringLiteral("1")) << t.ui.textos().join(QLatin1Char('\n')).toStdString();
    j.EditProximaFolha->setText(QStringLiteral("120"));
    sair();
    const QString sql = QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS where LOJA = '%1' and CODLIVRO = '007'").arg(kLoja);
    EXPECT_EQ(t.ambiente.valor(sql), QStringLiteral("120"));

    t.ambiente.executa(QStringList{
        QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, FOLHAINICIAL, FOLHAFINAL, PAGINAS, EMITIDO) values "
                       "('%1', '007', 120, 130, 11, '2024-04-01 10:00')").arg(kLoja),
        QStringLiteral("update RMG_LIVROS set PROXIMAFOLHA = 131")});
    abre();
    EXPECT_EQ(j.EditProximaFolha->text(), QStringLiteral("131"));
    j.EditProximaFolha->setText(QStringLiteral("125"));
    sair();
    EXPECT_EQ(t.ambiente.valor(sql), QStringLiteral("131"));
    ASSERT_FALSE(t.ui.mensagens.isEmpty());
    EXPECT_TRUE(t.ui.mensagens.last().texto.contains(QStringLiteral("deve ser 131 ou maior")));
}

// "Próx. Folha" and "Próx. Número" follow the book code typed in the panel:
// each book's own, from its printouts and formulas, or the first number
// typed for a new book.
TEST_F(ConfigLivro, ProximosSeguemOCodigoDigitado)
{
    linha(kLoja, QStringLiteral("007"), QStringLiteral("Firma"));
    t.ambiente.executa(QStringList{
        QStringLiteral("insert into RMG_EMISSOES (LOJA, CODLIVRO, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL, "
                       "PAGINAS, EMITIDO) values ('%1', '007', 1, 30, 1, 480, 30, '2024-04-01 10:00')").arg(kLoja),
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO) values ('01', 1, 1, '007', 500)"),
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO) values ('01', 2, 1, '009', 7)")});
    abre();
    EXPECT_EQ(j.EditProximaFolha->text(), QStringLiteral("31"));
    EXPECT_EQ(j.EditProximoNumero->text(), QStringLiteral("501"));
    EXPECT_TRUE(j.EditProximoNumero->isReadOnly());

    struct Passo {
        const char *codigo, *ultimo, *folha, *numero;
    };
    for (const Passo &p : {Passo{"008", "99", "1", "100"},   // a new book: the typed first number
                           Passo{"009", "0", "1", "8"},      // numbers already given to its formulas
                           Passo{"009", "41", "1", "42"},    // the typed one is higher
                           Passo{"007", "41", "31", "501"}}) {
        digita(j.DBEdit48, QString::fromLatin1(p.codigo));
        digita(j.DBEdit47, QString::fromLatin1(p.ultimo));
        sai(j.DBEdit47);
        EXPECT_EQ(j.EditProximaFolha->text(), QString::fromLatin1(p.folha)) << p.codigo;
        EXPECT_EQ(j.EditProximoNumero->text(), QString::fromLatin1(p.numero)) << p.codigo << " " << p.ultimo;
    }
    // A folha typed stays when the code changes, and goes to the book saved.
    digita(j.DBEdit48, QStringLiteral("008"));
    sai(j.DBEdit48);
    j.EditProximaFolha->setText(QStringLiteral("12"));
    digita(j.DBEdit48, QStringLiteral("009"));
    sai(j.DBEdit48);
    EXPECT_EQ(j.EditProximaFolha->text(), QStringLiteral("12"));
    sair();
    EXPECT_FALSE(j.PainelConfigLivro->isVisible()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select PROXIMAFOLHA from RMG_LIVROS where CODLIVRO = '009'")),
              QStringLiteral("12"));
    EXPECT_TRUE(t.ui.textos().isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
}

// "Próx. Folha" and "Nº Últ. Fórm." take whole numbers in their ranges: out
// of it, leaving the field or "Sair" says so, the focus goes back to the
// field, the text stays and nothing is saved.
struct CasoLimite {
    const char *nome;
    bool folha; // "Próx. Folha"; otherwise "Nº Últ. Fórm."
    const char *texto;
    bool aceito;
};
void PrintTo(const CasoLimite &c, std::ostream *os) { *os << c.nome; }

class LimiteDoCampo : public ConfigLivro, public ::testing::WithParamInterface<CasoLimite> {};

TEST_P(LimiteDoCampo, ForaDoLimiteVoltaAoCampo)
{
    const CasoLimite &c = GetParam();
    linha(kLoja, QStringLiteral("007"), QStringLiteral("Firma"));
    abre();
    QLineEdit *campo = c.folha ? static_cast<QLineEdit *>(j.EditProximaFolha) : j.DBEdit47;
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    if (*c.texto)
        QTest::keyClicks(campo, QString::fromLatin1(c.texto));
    else
        QTest::keyClick(campo, Qt::Key_Delete);
    j.DBEdit29->setFocus(Qt::TabFocusReason); // leaves the field
    const QString mensagem = c.folha ? kMsgFolha : kMsgNumero;
    if (c.aceito) {
        EXPECT_TRUE(t.ui.textos().isEmpty()) << t.ui.textos().join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_EQ(t.ui.textos(), QStringList{mensagem});
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->text(), QString::fromLatin1(c.texto));

    t.ui.mensagens.clear();
    QTest::keyClick(j.BitBtn36, Qt::Key_Space); // "Sair" from the keyboard: no leaving of the field first
    EXPECT_EQ(t.ui.textos(), QStringList{mensagem});
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("007|100|50|Firma")});
    EXPECT_EQ(t.ambiente.valor(QStringLiteral("select count(*) from RMG_LIVROS")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteDoCampo,
    ::testing::Values(CasoLimite{"FolhaZero", true, "0", false}, CasoLimite{"FolhaNegativa", true, "-5", false},
                      CasoLimite{"FolhaDeUmMilhao", true, "1000000", false},
                      CasoLimite{"FolhaMaiorInteiro", true, "2147483647", false},
                      CasoLimite{"FolhaTexto", true, "12a", false}, CasoLimite{"FolhaVazia", true, "", false},
                      CasoLimite{"FolhaMaxima", true, "999999", true},
                      CasoLimite{"NumeroNegativo", false, "-1", false},
                      CasoLimite{"NumeroAlemDaColuna", false, "99999999999", false},
                      CasoLimite{"NumeroFracionario", false, "12.5", false},
                      CasoLimite{"NumeroMaximo", false, "2147483646", true}),
    [](const ::testing::TestParamInfo<CasoLimite> &i) { return std::string(i.param.nome); });
} // namespace

namespace {
// A book belongs to one store: a code another store's book has is refused
// where it is typed, naming that store, and the typing stays; "Sair" does
// not save it, a second "Sair" leaves without saving. The other store's row
// is never touched.
TEST_F(ConfigLivro, CodigoDeOutraLojaRecusadoAoDigitar)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    linha(kOutraLoja, QStringLiteral("001"), QStringLiteral("Outra Firma"));
    abre();
    // A character the database cannot hold would be stored as another one.
    digita(j.DBEdit48, QStringLiteral("Ω1"));
    sai(j.DBEdit48);
    ASSERT_EQ(t.ui.textos().size(), 1);
    EXPECT_TRUE(t.ui.textos()[0].contains(QStringLiteral("um caractere que o banco de dados não guarda (U+03A9)")))
        << t.ui.textos()[0].toStdString();
    EXPECT_EQ(JanelaTeste::foco(), QStringLiteral("DBEdit48"));
    t.ui.mensagens.clear();

    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    digita(j.DBEdit48, QStringLiteral("001"));
    sai(j.DBEdit48);
    ASSERT_EQ(t.ui.textos().size(), 1);
    EXPECT_TRUE(t.ui.textos()[0].contains(QStringLiteral("O livro 001 é o livro da loja 99.888.777/0001-66")))
        << t.ui.textos()[0].toStdString();
    EXPECT_EQ(JanelaTeste::foco(), QStringLiteral("DBEdit48"));
    EXPECT_EQ(j.DBEdit48->text(), QStringLiteral("001"));

    QTest::keyClick(j.BitBtn36, Qt::Key_Space); // "Sair" from the keyboard: the field is not left first
    ASSERT_EQ(t.ui.textos().size(), 2);
    EXPECT_TRUE(t.ui.textos()[1].contains(QStringLiteral("99.888.777/0001-66"))) << t.ui.textos()[1].toStdString();
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma Nova"));
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});

    QTest::keyClick(j.BitBtn36, Qt::Key_Space);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(t.ui.textos().last(), QStringLiteral("Os valores digitados não foram gravados."));
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
    EXPECT_EQ(dados(kOutraLoja), QStringList{QStringLiteral("001|100|50|Outra Firma")});
}

// "Termo de Abertura" saves the panel's row as "Sair" does: refused while
// another station prepares, the term not printed and the typing kept; once
// the preparation ends, saved and printed.
TEST_F(ConfigLivro, TermoDeAberturaDuranteUmaPreparacaoNaoGrava)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    t.ambiente.instalaProjetoRelatorios();
    TDM outraEstacao(t.ui);
    outraEstacao.DataModuleCreate();
    abre();
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    {
        TravaPreparacao trava(outraEstacao);
        ASSERT_FALSE(trava.toma());
        j.ermoAbertura1->trigger();
        ASSERT_EQ(t.ui.textos().size(), 1) << t.ui.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.ui.textos()[0].startsWith(QStringLiteral("Outra estação está preparando um livro neste momento")));
        EXPECT_TRUE(t.ui.textos()[0].contains(QStringLiteral("o termo não foi impresso")));
        EXPECT_TRUE(t.ui.relatorios.isEmpty());
        EXPECT_TRUE(j.PainelConfigLivro->isVisible());
        EXPECT_EQ(j.DBEdit31->text(), QStringLiteral("Firma Nova"));
        EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma")});
    }
    j.ermoAbertura1->trigger();
    EXPECT_EQ(t.ui.relatorios.size(), 1) << t.ui.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma Nova")});
    EXPECT_TRUE(j.PainelConfigLivro->isVisible());
}

// "Preparar Livro" with the configuration panel open: the period panel
// would lie behind it. Refused, saying why; the configuration panel keeps
// the focus and Esc still closes it.
TEST_F(ConfigLivro, PrepararComAConfiguracaoAbertaERecusado)
{
    linha(kLoja, QStringLiteral("A"), QStringLiteral("Firma"));
    abre();
    digita(j.DBEdit31, QStringLiteral("Firma Nova"));
    j.Preparar1->trigger();
    ASSERT_EQ(t.ui.textos().size(), 1);
    EXPECT_TRUE(t.ui.textos()[0].contains(QStringLiteral("Feche a Configuração do Livro"))) << t.ui.textos()[0].toStdString();
    EXPECT_FALSE(j.PainelPeriodo5->isVisible());
    EXPECT_EQ(j.botaoCancelar, j.BitBtn36);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(j.PainelConfigLivro->isVisible());
    EXPECT_EQ(dados(kLoja), QStringList{QStringLiteral("A|100|50|Firma Nova")});
}
} // namespace
