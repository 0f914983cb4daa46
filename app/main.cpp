// Start-up: the application, the main window (which reads the settings), the
// report module, the main and the second data module, then the message loop.
#include "app/aplicacao.h"
#include "app/encerramento.h"
#include "app/modulosprograma.h"
#include "app/utombario.h"
#include "config/falhas.h"
#include <QApplication>

int main(int argc, char **argv)
{
    // Before any thread exists, so that every thread leaves the signals to it.
    InstalaEncerramentoPorSinal();
    QApplication app(argc, argv);
    PreparaAplicacao();
    // From here on a crash or an error that escapes every command is recorded.
    InstalaRegistroDeFalhas(QStringLiteral("receituario"));

    TFormLivros janela;
    if (janela.encerrarPrograma())
        return 0;
    const ModulosPrograma modulos(janela.ui());
    janela.show();
    return app.exec();
}
