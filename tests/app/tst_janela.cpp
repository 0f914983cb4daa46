// The main window's life: creation, first showing with and without the
// login-skip marker, activation, closing, and the general error report.
#include "app/utombario.h"
#include "comum/ambiente.h"
#include "comum/interfaceteste.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "config/globais.h"
#include "config/regional.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Converts to std::string so that a failed EXPECT_EQ on two texts prints both sides as readable
// strings instead of raw QString objects.
std::string s(const QString &q) { return q.toStdString(); }

// Each test builds its own Janela, so every test starts from reset globals and its own settings
// folder; janela is declared last and therefore destroyed first, before the environment whose
// folder it was given.
struct Janela {
    AmbienteTeste amb;
    InterfaceTeste ui;
    QString pasta;
    std::unique_ptr<TFormLivros> janela;

    // By default a settings file with the server setting alone (empty: the
    // embedded databases); a file without any label the program reads would
    // end the start.
    explicit Janela(const QList<QPair<QString, QString>> &ini = {{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()}},
                    bool criarIni = true)
    {
        // Tests below read globals such as NomeUsuario, CnpjLoja and ProgramaFarmaciaDeMinas
        // directly, so each one must start from the reset values and not from what an earlier test
        // left behind.
        ReiniciaGlobais();
        DefineRegionais(ConfiguracoesRegionais{});
        // With criarIni false no settings file is written and the window gets a fresh path named
        // "vazio"; mkpath then makes sure the folder exists in both cases.
        pasta = criarIni ? amb.escreveIni(ini) : amb.caminho(QStringLiteral("vazio"));
        QDir().mkpath(pasta);
    }
    // Builds the window without showing it, so the start-up checks (encerrarPrograma, the texts
    // raised) can be inspected before any show; a second call replaces the earlier window.
    TFormLivros &cria()
    {
        janela = std::make_unique<TFormLivros>(&ui, pasta);
        return *janela;
    }
    // processEvents delivers the events that show posts, so the panels and menu state are settled
    // before the test looks at them.
    TFormLivros &mostra()
    {
        cria().show();
        QApplication::processEvents();
        return *janela;
    }
    // Creates an empty file of that name beside the settings; being empty, only its existence can
    // matter, e.g. SaltaLiv.db skipping the login or Em_Uso.txt before closing.
    void marca(const QString &nome) const
    {
        QFile f(amb.caminho(nome));
        f.open(QIODevice::WriteOnly);
    }
};
}

// "$00FF0000" read in the 0x00BBGGRR order has BB = FF and GG = RR = 00, so both the window and
// PainelLivro come out (0, 0, 255).
TEST(Janela, CriacaoTamanhoTituloECor)
{
    Janela j({{QStringLiteral("COR DE FUNDO DAS TELAS"), QStringLiteral("$00FF0000")}});
    TFormLivros &w = j.mostra();
    EXPECT_FALSE(w.encerrarPrograma());
    EXPECT_EQ(w.width(), 800);
    EXPECT_EQ(w.height(), 580);
    EXPECT_EQ(s(w.windowTitle()), s(QStringLiteral("Receituário Médico Geral")));
    // The size is fixed at 800 by 580 and there is no maximise hint, which SemBotaoDeMaximizar
    // checks in detail.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 0, 255)); // 0x00BBGGRR: blue
    EXPECT_EQ(w.PainelLivro->palette().color(QPalette::Window), QColor(0, 0, 255));
    // PainelLivro's geometry is the whole client area, so the colour covers the full window below
    // the menu.
    EXPECT_EQ(w.PainelLivro->geometry(), w.areaCliente->rect());
    // An empty list means construction and show raised no text of any kind, warning or error.
    EXPECT_TRUE(j.ui.textos().isEmpty());
}

// No maximise button, whatever the window manager would draw by default:
// the hints are customised (no default buttons added), and a maximise it
// does anyway is undone.
TEST(Janela, SemBotaoDeMaximizar)
{
    Janela j;
    TFormLivros &w = j.mostra();
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowFullscreenButtonHint);
    for (Qt::WindowType dica : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(f & dica) << std::hex << dica;
    // A window that cannot grow: no window manager offers to maximise it.
    EXPECT_EQ(w.minimumSize(), QSize(800, 580));
    // Minimum and maximum equal means no resizing at all.
    EXPECT_EQ(w.maximumSize(), QSize(800, 580));
    // Each state is requested directly; two rounds of processEvents give the window's handling of
    // the state change, and any resize it posts, time to run before state and size are checked.
    for (Qt::WindowState estado : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        w.setWindowState(estado);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowNoState) << estado;
        EXPECT_EQ(w.size(), QSize(800, 580)) << estado;
    }
}

// valor is the raw text for the colour label, or nullptr to leave the label out; esperada is
// PainelLivro's expected window colour.
struct CasoCor {
    const char *valor;
    QColor esperada;
};

class CorJanela : public ::testing::TestWithParam<CasoCor> {};

TEST_P(CorJanela, CorDeFundo)
{
    QList<QPair<QString, QString>> ini;
    // With valor null the list stays empty and the settings file is written without any label.
    if (GetParam().valor)
        ini << qMakePair(QStringLiteral("COR DE FUNDO DAS TELAS"), QString::fromLatin1(GetParam().valor));
    Janela j(ini);
    TFormLivros &w = j.mostra();
    EXPECT_EQ(w.PainelLivro->palette().color(QPalette::Window), GetParam().esperada);
}

// "16711680" is 0xFF0000 in decimal, BB = FF, so blue; "$000080FF" has BB = 00, GG = 80, RR = FF,
// giving (255, 128, 0); the negative value gives the application palette's Button colour; no label
// gives black.
INSTANTIATE_TEST_SUITE_P(Tabela, CorJanela,
                         ::testing::Values(CasoCor{"16711680", QColor(0, 0, 255)},
                                           CasoCor{"$000080FF", QColor(255, 128, 0)},
                                           CasoCor{"-16777201", QApplication::palette().color(QPalette::Button)},
                                           CasoCor{nullptr, QColor(0, 0, 0)}));

// Without SaltaLiv.db the window starts in its login state: no menu bar, the login panel up, and
// no ULTATIV.LLF written yet.
TEST(Janela, SemMarcadorPedeLogin)
{
    Janela j;
    TFormLivros &w = j.mostra();
    EXPECT_FALSE(w.menuNaJanela());
    EXPECT_TRUE(w.PainelLogin->isVisible());
    EXPECT_EQ(w.PainelLogin->geometry(), QRect(243, 136, 256, 163));
    // The name field is prefilled with NomeUsuarioWindows, and the same value is already stored in
    // NomeUsuario before any login.
    EXPECT_EQ(s(w.EditNome->text()), s(NomeUsuarioWindows()));
    EXPECT_EQ(s(NomeUsuario), s(NomeUsuarioWindows()));
    EXPECT_EQ(w.EditSenhaU->echoMode(), QLineEdit::Password);
    // botaoCancelar is the login's cancel button, which is why Esc below closes the window.
    EXPECT_EQ(w.botaoCancelar, w.BotCancSenha);
    EXPECT_FALSE(QFile::exists(j.amb.caminho(QStringLiteral("ULTATIV.LLF"))));
    // Esc presses "Cancela", which closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

// With SaltaLiv.db present the window skips the login, keeps the store and user empty, and writes
// ULTATIV.LLF with the date and the time.
TEST(Janela, ComMarcadorTrabalhaSemLogin)
{
    Janela j;
    j.marca(QStringLiteral("SaltaLiv.db"));
    // Taken before show so the date line, written during show, can be compared with this day.
    const QDateTime antes = QDateTime::currentDateTime();
    TFormLivros &w = j.mostra();
    EXPECT_TRUE(w.menuNaJanela());
    EXPECT_FALSE(w.PainelLogin->isVisible());
    EXPECT_TRUE(CnpjLoja.isEmpty());
    EXPECT_TRUE(NomeUsuario.isEmpty());
    QFile f(j.amb.caminho(QStringLiteral("ULTATIV.LLF")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    // "date\r\ntime\r\n" split on LF gives three parts, the last empty, so a size of 3 means
    // exactly two lines each ended by CR LF.
    const QList<QByteArray> linhas = conteudo.split('\n');
    ASSERT_EQ(linhas.size(), 3) << conteudo.constData(); // two lines, each ending in CR LF
    EXPECT_TRUE(conteudo.endsWith("\r\n"));
    // Each part keeps the CR that splitting on LF leaves behind, hence the \r before $; the date
    // is two-digit day, month and year.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\r$")).match(QString::fromLatin1(linhas[0])).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\r$")).match(QString::fromLatin1(linhas[1])).hasMatch());
    // trimmed drops that CR before comparing with today in the dd/MM/yy form.
    EXPECT_EQ(s(QString::fromLatin1(linhas[0]).trimmed()), s(antes.toString(QStringLiteral("dd/MM/yy"))));
}

// A folder with the file's name makes the write fail; the test checks that a single error naming
// ULTATIV.LLF is raised, the login stays skipped, and the same name reaches ErrosReceituario.log.
TEST(Janela, UltativIlegivelVaiAoRelatorioGeralEPulaOResto)
{
    Janela j;
    j.marca(QStringLiteral("SaltaLiv.db"));
    QDir().mkpath(j.amb.caminho(QStringLiteral("ULTATIV.LLF"))); // a folder cannot be written as a file
    TFormLivros &w = j.mostra();
    ASSERT_EQ(j.ui.textos(QStringLiteral("erro")).size(), 1);
    EXPECT_TRUE(j.ui.textos(QStringLiteral("erro")).first().contains(QStringLiteral("ULTATIV.LLF")));
    EXPECT_FALSE(w.PainelLogin->isVisible());
    QFile log(j.amb.caminho(QStringLiteral("ErrosReceituario.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("ULTATIV.LLF"));
}

// programa is the text of the "FARMACIA DE MINAS?" label; produtosProntos says whether the
// "Produtos Prontos" caption is expected.
struct CasoTitulo {
    const char *programa;
    bool produtosProntos;
};

class TituloAtivacao : public ::testing::TestWithParam<CasoTitulo> {};

// FormActivate is called twice, the second time after another caption was set, so the result must
// come from the setting on every activation and not only on the first.
TEST_P(TituloAtivacao, TituloAposCadaAtivacao)
{
    Janela j({{QStringLiteral("PROGRAMA FARMACIA DE MINAS?"), QString::fromLatin1(GetParam().programa)}});
    TFormLivros &w = j.mostra();
    w.FormActivate();
    const QString prontos = QStringLiteral("Receituário Médico Geral - Produtos Prontos");
    EXPECT_EQ(w.windowTitle() == prontos, GetParam().produtosProntos);
    // A caption set later (by the login) is replaced again on the next activation.
    w.setWindowTitle(QStringLiteral("  LIVRO DE RECEITUÁRIO  -  Usuário: \"ANA\""));
    w.FormActivate();
    EXPECT_EQ(w.windowTitle() == prontos, GetParam().produtosProntos);
}

// "s" and "S" both select the "Produtos Prontos" caption; "N" and any other letter, such as "X",
// do not.
INSTANTIATE_TEST_SUITE_P(Tabela, TituloAtivacao,
                         ::testing::Values(CasoTitulo{"s", true}, CasoTitulo{"S", true}, CasoTitulo{"N", false},
                                           CasoTitulo{"X", false}));

// The parameter says whether Em_Uso.txt exists before the window starts.
class EmUso : public ::testing::TestWithParam<bool> {};

TEST_P(EmUso, FecharApagaOMarcadorExistaOuNao)
{
    Janela j;
    if (GetParam())
        j.marca(QStringLiteral("Em_Uso.txt"));
    // The marker skips the login so Sair1Click is called on the working window.
    j.marca(QStringLiteral("SaltaLiv.db"));
    TFormLivros &w = j.mostra();
    w.Sair1Click();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // The file is gone in both cases, and deleting it when it never existed raises no message.
    EXPECT_FALSE(QFile::exists(j.amb.caminho(QStringLiteral("Em_Uso.txt"))));
    EXPECT_TRUE(j.ui.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tabela, EmUso, ::testing::Bool());

// Only cria is called: the absence is detected during construction, encerrarPrograma is set, and
// one text naming TORVENIA.INI is the only thing raised; the window never becomes visible.
TEST(Janela, SemArquivoDeConfiguracaoEncerra)
{
    Janela j({}, false);
    TFormLivros &w = j.cria();
    EXPECT_TRUE(w.encerrarPrograma());
    EXPECT_EQ(j.ui.textos(), QStringList{QStringLiteral(
                                 "Arquivo TORVENIA.INI não encontrado. Execute o programa Crisolar.exe para criá-lo.")});
    EXPECT_FALSE(w.isVisible());
}

// A settings file in which no label can be read ends the start as a missing
// one does, naming the file.
TEST(Janela, ArquivoDeConfiguracaoIlegivelEncerra)
{
    // Writing an empty list produces a settings file with no label at all, unlike criarIni false,
    // which writes none.
    Janela j(QList<QPair<QString, QString>>{}); // an empty file
    TFormLivros &w = j.cria();
    EXPECT_TRUE(w.encerrarPrograma());
    ASSERT_EQ(j.ui.textos().size(), 1);
    EXPECT_TRUE(j.ui.textos().first().startsWith(QStringLiteral("O arquivo ")));
    EXPECT_TRUE(j.ui.textos().first().contains(QStringLiteral("TORVENIA.INI não tem nenhuma configuração")))
        << s(j.ui.textos().first());
    EXPECT_FALSE(w.isVisible());
}

// "azul" fails the integer conversion, but only as one error; the window keeps going
// (encerrarPrograma false) and keeps the default palette.
TEST(Janela, CorInvalidaVaiAoRelatorioGeralEAJanelaSegue)
{
    Janela j({{QStringLiteral("COR DE FUNDO DAS TELAS"), QStringLiteral("azul")},
              {QStringLiteral("PROGRAMA FARMACIA DE MINAS?"), QStringLiteral("S")}});
    TFormLivros &w = j.cria();
    EXPECT_FALSE(w.encerrarPrograma());
    const QStringList erros = j.ui.textos(QStringLiteral("erro"));
    ASSERT_EQ(erros.size(), 1);
    // The conversion's message, then where: the file and the line.
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("'azul' is not a valid integer value (")));
    EXPECT_TRUE(erros[0].endsWith(QStringLiteral("TORVENIA.INI, linha 1)"))) << s(erros[0]);
    EXPECT_EQ(w.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    // The "S" after the bad line was never read, so the value keeps its reset "N".
    EXPECT_EQ(s(ProgramaFarmaciaDeMinas), "N"); // the lines after it were not read
    // Showing afterwards still reaches the login, and PainelLivro gets black, because CorFundo
    // stayed 0.
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.PainelLogin->isVisible());
    EXPECT_EQ(w.PainelLivro->palette().color(QPalette::Window), QColor(0, 0, 0)); // FormShow applies CorFundo 0
}

TEST(Janela, AvisaQueAExecucaoAnteriorTerminouEmErro)
{
    // The mark a crash leaves beside the error log.
    Janela j;
    // CaminhoMarcaDeFalha's file holds the time text that the window puts verbatim into its
    // message.
    QFile marca(CaminhoMarcaDeFalha());
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.write("12/12/2026 10:00:00");
    marca.close();
    j.mostra();
    ASSERT_EQ(j.ui.textos().size(), 1);
    EXPECT_EQ(s(j.ui.textos().first()),
              s(QStringLiteral("A execução anterior do programa terminou com um erro em 12/12/2026 10:00:00. "
                               "O relatório está em %1.")
                    .arg(QDir::toNativeSeparators(CaminhoLogErros()))));
    // The mark is deleted once reported, so the next start does not report the same failure again.
    EXPECT_FALSE(QFile::exists(CaminhoMarcaDeFalha()));
}

TEST(Janela, MenuTemOsItensDoSistema)
{
    Janela j;
    TFormLivros &w = j.cria();
    QStringList menus;
    // The captions without their access-key marks.
    const auto legenda = [](const QAction *a) { return QString(a->text()).remove(QLatin1Char('&')); };
    for (QAction *a : w.mm1->actions())
        menus << legenda(a);
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Arquivo"), QStringLiteral("Livro"), QStringLiteral("Utilitários"),
                                  QStringLiteral("Sair")}));
    EXPECT_EQ(s(legenda(w.Preparar1)), s(QStringLiteral("Preparar Livro - Manter Núm. Fórmulas")));
    EXPECT_EQ(s(legenda(w.PrepararLivroLimparNmFrmulas1)), s(QStringLiteral("Preparar Livro - Renumerar Fórmulas")));
    // Configurao2 carries no keyboard shortcut, only its access key.
    EXPECT_TRUE(w.Configurao2->shortcut().isEmpty());
    // Every caption has an access key, one letter per menu.
    for (QWidget *menu : {static_cast<QWidget *>(w.mm1), static_cast<QWidget *>(w.Arquivo1),
                          static_cast<QWidget *>(w.CapasLivro1), static_cast<QWidget *>(w.Utilitarios1)}) {
        QSet<QChar> letras;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString t = a->text();
            const qsizetype i = t.indexOf(QLatin1Char('&'));
            // i + 1 < size makes sure the '&' is not the last character, so t.at(i + 1) is a valid
            // letter.
            ASSERT_TRUE(i >= 0 && i + 1 < t.size()) << s(t);
            // Lower-casing makes "A" and "a" count as the same key within one menu.
            EXPECT_FALSE(letras.contains(t.at(i + 1).toLower())) << s(t);
            letras.insert(t.at(i + 1).toLower());
        }
    }
}

// While the login panel is up there is no menu bar for the keyboard to reach.
TEST(Janela, SemMenuDuranteOLoginTecladoNaoAbreMenu)
{
    Janela j;
    TFormLivros &w = j.mostra();
    // Alt shortcuts and F10 are handled for the active window, so it is made active before the
    // keys are sent.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F10);
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    // Neither F10 nor Alt+A opens a popup, and the login panel stays up.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(w.PainelLogin->isVisible());
}
