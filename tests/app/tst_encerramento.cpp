// SIGTERM to the window on the offscreen platform (a logout or a shutdown
// sends it): the program closes within seconds, idle or in the middle of a
// preparation, shows no dialog on the way, and deletes the in-use marker as
// at a normal close. The window runs in a child process: the program itself,
// and this test program in the child's part for a preparation started through
// the window's own menu and panel.
#include "app/aplicacao.h"
#include "app/encerramento.h"
#include "app/modulosprograma.h"
#include "app/utombario.h"
#include "comum/cenariolivro.h"
#include "comum/espera.h"
#include "config/globais.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

// The child's part runs only when these are set: the settings folder and the platform root.
const char *kFilha = "RMG_JANELA_FILHA";
const char *kRaizDaFilha = "RMG_JANELA_RAIZ";

// A platform root for the window: no login (the skip marker), the in-use
// marker of the program family, the period remembered for the panel, and
// `pedidos` orders of March 2024 for the store.
class Encerramento : public ::testing::Test {
protected:
    AmbienteTeste amb;
    QString pastaIni;

    void prepara(int pedidos)
    {
        pastaIni = amb.escreveIni({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()},
                                   {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), QStringLiteral("COMPLETO")}});
        amb.instalaProjetoRelatorios();
        for (const char *marca : {"SaltaLiv.db", "Em_Uso.txt"}) {
            QFile f(amb.caminho(QLatin1String(marca)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        amb.executaEm(amb.caminho(QStringLiteral("interfac/torvenia.bd")),
                      QStringLiteral("insert into PERIODO (DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA) values "
                                     "('2024-03-01', '2024-03-31', '01', 0, 0)"));
        CenarioLivro cenario(amb);
        cenario.loja(kLoja, QStringLiteral("A01"), 1);
        for (int p = 1; p <= pedidos; ++p)
            cenario.pedido(QStringLiteral("01"), p, QDate(2024, 3, 1 + p % 28)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
        cenario.grava();
    }

    void inicia(QProcess &p, const QString &programa, const QStringList &args, bool filha)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORVENIA_DIR"), amb.raiz());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (filha) {
            env.insert(QLatin1String(kFilha), pastaIni);
            env.insert(QLatin1String(kRaizDaFilha), amb.raiz());
        }
        p.setProcessEnvironment(env);
        p.start(programa, args);
        ASSERT_TRUE(p.waitForStarted(30000));
    }

    // SIGTERM now; how long the process took to end.
    qint64 encerra(QProcess &p)
    {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(p.processId()), SIGTERM);
        EXPECT_TRUE(p.waitForFinished(30000));
        return t.elapsed();
    }
};

// The program itself, idle after its start.
TEST_F(Encerramento, JanelaParadaFechaComSigterm)
{
    prepara(1);
    const QString programa = pastaIni + QStringLiteral("/receituario");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("RMG_BUILD_DIR") + QStringLiteral("/receituario"), programa));
    QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess p;
    inicia(p, programa, {}, false);
    // The window has been shown: with the skip marker it records the start.
    ASSERT_TRUE(Espera([&] { return QFile::exists(amb.caminho(QStringLiteral("ULTATIV.LLF"))) || p.state() == QProcess::NotRunning; },
                       60000));
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
    const qint64 ms = encerra(p);
    std::cout << "[ medida ] SIGTERM à janela parada: saiu em " << ms << " ms\n";
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("Em_Uso.txt"))));
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("ErrosReceituario.log"))));
}

// A preparation started through the menu and the period panel is under way
// when SIGTERM comes.
TEST_F(Encerramento, JanelaPreparandoFechaComSigtermSemDialogos)
{
    prepara(300);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    inicia(p, QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_filter=EncerramentoFilha.Parte")}, true);
    ASSERT_TRUE(Espera([&] { p.waitForReadyRead(20); return p.peek(1 << 16).contains("PREPARANDO") || p.state() == QProcess::NotRunning; },
                       120000))
        << p.readAll().toStdString();
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
    const qint64 ms = encerra(p);
    const QString saida = QString::fromUtf8(p.readAll());
    std::cout << "[ medida ] SIGTERM à janela preparando: saiu em " << ms << " ms\n";
    EXPECT_LT(ms, 5000) << s(saida);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << s(saida);
    // The window's own end, not the deadline's: no dialog was shown.
    EXPECT_TRUE(saida.contains(QStringLiteral("DIALOGOS 0"))) << s(saida);
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("Em_Uso.txt"))));
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("ErrosReceituario.log"))));
    // The run stopped part of the way: not every formula got its line.
    EXPECT_LT(amb.valor(QStringLiteral("select count(*) from LIVROSC")).toInt(), 300);
}

// Counts the dialogs shown.
class ContaDialogos : public QObject {
public:
    int vistos = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<QDialog *>(o)) {
            ++vistos;
            const auto *caixa = qobject_cast<QMessageBox *>(o);
            std::printf("DIALOGO %s: %s\n", qPrintable(static_cast<QWidget *>(o)->windowTitle()),
                        caixa ? qPrintable(caixa->text().replace(QLatin1Char('\n'), QLatin1String(" / "))) : "");
            std::fflush(stdout);
        }
        return false;
    }
};

// The child's part: the program's start-up, then the menu's preparation. No
// fixture: nothing may start a thread (the embedded engine does) before the
// signals are left to the program's own thread.
TEST(EncerramentoFilha, Parte)
{
    const QString pasta = qEnvironmentVariable(kFilha);
    if (pasta.isEmpty())
        GTEST_SKIP() << "runs in the child process of JanelaPreparandoFechaComSigtermSemDialogos";
    InstalaEncerramentoPorSinal();
    qputenv("TORVENIA_DIR", qgetenv(kRaizDaFilha));
    PreparaAplicacao();
    ContaDialogos dialogos;
    qApp->installEventFilter(&dialogos);
    int codigo = 0;
    {
        TFormLivros janela(nullptr, pasta);
        const ModulosPrograma modulos(janela.ui());
        // The store: the test's, or the one a measuring script names.
        CnpjLoja = qEnvironmentVariableIsEmpty("RMG_JANELA_LOJA") ? kLoja : qEnvironmentVariable("RMG_JANELA_LOJA");
        janela.show();
        QApplication::setActiveWindow(&janela); // as the desktop makes it active: FormActivate
        QTimer::singleShot(0, &janela, [&janela] {
            janela.Preparar1->trigger();
            janela.BotDesfPrep->click();
        });
        QTimer aviso;
        QObject::connect(&aviso, &QTimer::timeout, &janela, [&janela, &aviso] {
            if (janela.TermLivro->isVisible() && janela.TermLivro->value() >= 20) {
                std::puts("PREPARANDO");
                std::fflush(stdout);
                aviso.stop();
            }
        });
        aviso.start(10);
        codigo = QApplication::exec();
    }
    std::printf("DIALOGOS %d\n", dialogos.vistos);
    std::fflush(stdout);
    std::_Exit(codigo);
}

} // namespace
