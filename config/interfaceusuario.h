#pragma once
// What the core asks of the user interface: the window, the command-line
// front end and the tests each implement it. The core never includes a widget.
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QPagedPaintDevice;

class EErro;

class InterfaceUsuario {
public:
    virtual ~InterfaceUsuario() = default;

    // A message box with an OK button and the application title.
    virtual void mostraMensagem(const QString &texto) = 0;
    // The general error report's dialog, titled with the application title.
    virtual void mostraErro(const QString &texto) = 0;
    // A warning box with its own caption and an OK button.
    virtual void mostraAviso(const QString &titulo, const QString &texto) = 0;
    // A plain-text table whose columns are aligned with blanks, in a box with
    // its own caption and an OK button; the window shows it in a fixed-width
    // font. By default a warning box.
    virtual void mostraTabela(const QString &titulo, const QString &tabela) { mostraAviso(titulo, tabela); }
    // What a finished preparation did (not a failure: the command line writes
    // it to standard error without counting it as a message).
    virtual void mostraResumo(const QString &texto) { mostraMensagem(texto); }
    // Repaints the window and processes pending window messages.
    virtual void processaMensagensPendentes() = 0;

    // The progress panel of the long runs.
    virtual void progressoMostra(const QString &titulo, int maximo) = 0;
    virtual void progressoPosicao(int posicao) = 0;
    virtual void progressoPedido(const QString &texto) = 0;      // shows the order line
    virtual void progressoOcultaPedido() = 0;
    virtual void progressoOculta() = 0;

    // A generated report: the preview (window), a PDF file (command line,
    // tests). `desenha` lays out and paints every page on the device it gets;
    // it may be called more than once (a preview printed afterwards).
    // Returns when the user closes the preview.
    virtual void apresentaRelatorio(const QString &titulo,
                                    const std::function<void(QPagedPaintDevice &)> &desenha) = 0;

    // A box that explains (`texto`) and asks for a whole number from 1 up,
    // offering `sugerido`; nothing when the user cancels. By default nothing.
    virtual std::optional<int> pedeNumero(const QString &titulo, const QString &texto, int sugerido)
    {
        (void)titulo, (void)texto, (void)sugerido;
        return std::nullopt;
    }

    // A yes/no question with its own caption; true for yes. By default no:
    // a front end that cannot ask does not do what needs a yes.
    virtual bool confirma(const QString &titulo, const QString &texto)
    {
        (void)titulo, (void)texto;
        return false;
    }

    // The operating system's print set-up dialog for the process-wide printer.
    virtual void configuraImpressora() = 0;

    // The report engine's status window while pages are generated: page
    // `pagina` has begun; the window closes at the end. Nothing by default.
    virtual void statusRelatorio(int pagina) { (void)pagina; }
    virtual void statusRelatorioFim() {}

    // A front end that can be told to stop (the command line on Ctrl-C)
    // raises its own stop here. The general error report asks first, so
    // that a statement abandoned by a stop is not reported as an error.
    virtual void verificaInterrupcao() {}
};

// The general error report: the error is recorded in the error log and its
// message reaches the user; the command that raised it has ended.
void ReportaErroGeral(InterfaceUsuario &ui, const std::exception &erro);

// Runs a command and sends whatever it raises to the general error report.
// Returns false when the command ended with an error.
bool ExecutaComando(InterfaceUsuario &ui, const std::function<void()> &comando);
