// imprimefila PASTA_DO_PROGRAMA FILA: prints the book as last assembled from
// the window, as a pharmacist does: login, "Mostrar na Tela", "Imprimir..." in
// the preview, the print queue FILA chosen in the system's print dialog, OK.
// Used by scripts/fila-impressao.sh, which compares what the queue wrote with
// the book's PDF. Exit status 0 when the book went to the queue.
#include "app/aplicacao.h"
#include "app/modulosprograma.h"
#include "app/previarelatorio.h"
#include "app/utombario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <functional>

namespace {
// Runs `acao` once a modal window of class `tipo`, other than the one modal
// now, is up (its own event loop is running then).
void comModal(const char *tipo, const std::function<void(QWidget *)> &acao)
{
    QWidget *anterior = QApplication::activeModalWidget();
    auto *vigia = new QTimer;
    QObject::connect(vigia, &QTimer::timeout, [vigia, acao, anterior, tipo] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != anterior && modal->inherits(tipo)) {
            vigia->stop();
            vigia->deleteLater();
            acao(modal);
        }
    });
    vigia->start(50);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("Uso: imprimefila PASTA_DO_PROGRAMA FILA\n", stderr);
        return 2;
    }
    PreparaAplicacao();
    const QString fila = QString::fromLocal8Bit(argv[2]);
    TFormLivros janela(nullptr, QString::fromLocal8Bit(argv[1]));
    if (janela.encerrarPrograma())
        return 1;
    const ModulosPrograma modulos(janela.ui());
    janela.show();

    int status = 1;
    QTimer::singleShot(300, [&] {
        if (janela.PainelLogin->isVisible()) {
            janela.EditNome->setText(QStringLiteral("DEMO"));
            janela.EditSenhaU->setText(QStringLiteral("1234"));
            janela.BotOkSenha->click();
        }
        comModal("PreviaRelatorio", [&](QWidget *w) {
            auto *previa = static_cast<PreviaRelatorio *>(w);
            std::printf("imprimefila: %d páginas na prévia\n", previa->totalPaginas());
            comModal("QPrintDialog", [&](QWidget *d) {
                auto *dialogo = static_cast<QPrintDialog *>(d);
                auto *impressoras = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
                const int i = impressoras ? impressoras->findText(fila) : -1;
                if (i < 0) {
                    std::fprintf(stderr, "imprimefila: a fila %s não está no diálogo de impressão\n", qPrintable(fila));
                    dialogo->reject();
                    return;
                }
                impressoras->setCurrentIndex(i);
                dialogo->accept();
                status = 0;
            });
            for (QToolBar *barra : previa->findChildren<QToolBar *>())
                for (QAction *a : barra->actions())
                    if (a->text() == QLatin1String("Imprimir..."))
                        a->trigger();
            if (status == 0)
                std::printf("imprimefila: livro enviado à fila %s\n", qPrintable(fila));
            previa->accept();
        });
        janela.MostrarnaTela1->trigger();
        janela.close();
    });
    app.exec();
    return status;
}
