// livro: the book commands on the command line, over the same core as the window.
#include "cli/ajuda.h"
#include "cli/argumentos.h"
#include "cli/comandos.h"
#include "cli/interrupcao.h"
#include "config/falhas.h"
#include <QGuiApplication>
#include <cstdio>

namespace {
// The toolkit's own warnings (for instance about a missing runtime folder)
// mean nothing to a pharmacist: only our messages reach the terminal.
void SoErrosGraves(QtMsgType tipo, const QMessageLogContext &, const QString &msg)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::fprintf(stderr, "livro: %s\n", msg.toUtf8().constData());
}
}

int main(int argc, char **argv)
{
    // Before any thread exists, so that every thread leaves the signals to it.
    InstalaInterrupcao();
    qInstallMessageHandler(SoErrosGraves);
    // Reports are laid out with the GUI module; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("livro"));
    InstalaRegistroDeFalhas(QStringLiteral("livro"));
    if (const QString aviso = AvisoDeFalhaAnterior(); !aviso.isEmpty())
        std::fprintf(stderr, "livro: %s\n", aviso.toUtf8().constData());

    const Argumentos args = LeArgumentos(app.arguments().mid(1));
    if (!args.erro.isEmpty()) {
        std::fprintf(stderr, "livro: %s\nUse \"livro --help\" para ajuda.\n", args.erro.toUtf8().constData());
        return SaidaUso;
    }
    if (args.ajuda || args.subcomando.isEmpty()) {
        std::fputs(TextoAjuda(args.subcomando).toUtf8().constData(), args.ajuda ? stdout : stderr);
        return args.ajuda ? SaidaOk : SaidaUso;
    }
    try {
        return ExecutaSubcomando(args);
    } catch (const Interrupcao &i) {
        std::fprintf(stderr, "livro: interrompido por %s; a operação em andamento foi abandonada.\n",
                     NomeDoSinal(i.sinal));
        return 128 + i.sinal;
    }
}
