// capturas PASTA_DO_PROGRAMA PASTA_DAS_IMAGENS: the README's pictures of the
// window, taken from the screen (window manager decorations included) while
// the real program runs on the demo pharmacy: the login, the main window, the
// book configuration, the preview at its first page and the save dialog.
// Run under a display with a window manager (scripts/capturas.sh).
#include "app/aplicacao.h"
#include "app/modulosprograma.h"
#include "app/utombario.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <functional>

namespace {
QString g_pasta;

// Lets the window manager and the program draw.
void espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// The screen part under the window's frame (all of it when `w` is null).
void captura(const QString &nome, const QWidget *w = nullptr)
{
    espera(700);
    QScreen *tela = QGuiApplication::primaryScreen();
    QPixmap imagem = tela->grabWindow(0);
    if (w)
        imagem = imagem.copy(w->frameGeometry().intersected(tela->geometry()));
    const QString arquivo = QDir(g_pasta).filePath(nome);
    if (!imagem.save(arquivo))
        std::fprintf(stderr, "capturas: não foi possível gravar %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

// Runs `acao` once the modal window that `abre` brings up is on the screen.
// `tipo` is the class the modal window must be of (any when null).
void comModal(const std::function<void()> &abre, const std::function<void(QWidget *)> &acao,
              const char *tipo = nullptr)
{
    QWidget *anterior = QApplication::activeModalWidget();
    QTimer::singleShot(0, [acao, anterior, tipo] {
        QTimer *vigia = new QTimer;
        QObject::connect(vigia, &QTimer::timeout, [vigia, acao, anterior, tipo] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != anterior && (!tipo || modal->inherits(tipo))) {
                vigia->stop();
                vigia->deleteLater();
                espera(1500);
                acao(modal);
            }
        });
        vigia->start(100);
    });
    abre();
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("Uso: capturas PASTA_DO_PROGRAMA PASTA_DAS_IMAGENS\n", stderr);
        return 2;
    }
    PreparaAplicacao();
    g_pasta = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_pasta);

    TFormLivros janela(nullptr, QString::fromLocal8Bit(argv[1]));
    if (janela.encerrarPrograma())
        return 1;
    const ModulosPrograma modulos(janela.ui());
    janela.show();

    QTimer::singleShot(500, [&] {
        captura(QStringLiteral("tela-login.png"), &janela);
        janela.EditNome->setText(QStringLiteral("DEMO"));
        janela.EditSenhaU->setText(QStringLiteral("1234"));
        janela.BotOkSenha->click();
        captura(QStringLiteral("tela-principal.png"), &janela);

        // The first menu opened from the keyboard (F10), its access keys underlined.
        janela.abrePrimeiroMenu();
        espera(300);
        if (QWidget *menu = QApplication::activePopupWidget()) {
            const QRect area = janela.frameGeometry().united(menu->geometry());
            espera(700);
            QPixmap imagem = QGuiApplication::primaryScreen()->grabWindow(0).copy(area);
            imagem.save(QDir(g_pasta).filePath(QStringLiteral("tela-menu.png")));
            std::printf("%s\n", qPrintable(QDir(g_pasta).filePath(QStringLiteral("tela-menu.png"))));
            menu->close();
            janela.mm1->setActiveAction(nullptr);
        }

        janela.Configurao2->trigger();
        captura(QStringLiteral("tela-configuracao-livro.png"), &janela);
        janela.BitBtn36->click();

        // The book as last assembled, then "Salvar PDF..." from its preview.
        comModal([&] { janela.MostrarnaTela1->trigger(); },
                 [&](QWidget *previa) {
                     captura(QStringLiteral("previa-relatorio.png"));
                     QAction *salvar = nullptr;
                     for (QToolBar *barra : previa->findChildren<QToolBar *>())
                         for (QAction *a : barra->actions())
                             if (a->text().startsWith(QLatin1String("Salvar PDF")))
                                 salvar = a;
                     comModal([salvar] { salvar->trigger(); },
                              [](QWidget *dialogo) {
                                  captura(QStringLiteral("dialogo-salvar-pdf.png"), dialogo);
                                  // Saved under the proposed name: the box says where.
                                  comModal([dialogo] { static_cast<QDialog *>(dialogo)->accept(); },
                                           [](QWidget *caixa) {
                                               captura(QStringLiteral("mensagem-pdf-gravado.png"), caixa);
                                               static_cast<QDialog *>(caixa)->accept();
                                           },
                                           "QMessageBox");
                              },
                              "QFileDialog");
                     static_cast<QDialog *>(previa)->accept();
                 });
        janela.close();
    });
    return app.exec();
}
