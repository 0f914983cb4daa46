#pragma once
// The user interface of the command-line front end: every message goes to
// standard error with its kind, nothing waits for a key, the progress bar is
// drawn only on a terminal. Reports go to the PDF file each command names to
// the core; none comes here.
#include "config/interfaceusuario.h"
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

class InterfaceTerminal : public InterfaceUsuario {
public:
    explicit InterfaceTerminal(std::FILE *saida = stderr);

    void mostraMensagem(const QString &texto) override;
    void mostraResumo(const QString &texto) override;
    void mostraErro(const QString &texto) override;
    void mostraAviso(const QString &titulo, const QString &texto) override;
    void processaMensagensPendentes() override { verificaInterrupcao(); }
    void progressoMostra(const QString &titulo, int maximo) override;
    void progressoPosicao(int posicao) override;
    void progressoPedido(const QString &) override { verificaInterrupcao(); }
    void progressoOcultaPedido() override {}
    void progressoOculta() override;
    void apresentaRelatorio(const QString &titulo,
                            const std::function<void(QPagedPaintDevice &)> &desenha) override;
    void configuraImpressora() override;
    // Nobody answers on the command line: the option given (`confirmaTudo`)
    // is the answer, and a yes is written as the question was.
    bool confirma(const QString &titulo, const QString &texto) override;
    void statusRelatorio(int) override { verificaInterrupcao(); }
    // Ctrl-C or SIGTERM: the run stops at the next message, record or page.
    void verificaInterrupcao() override;

    // The answer to every yes/no question, and the option that gave it.
    bool confirmaTudo = false;
    QString opcaoQueConfirma = QStringLiteral("--mesmo-assim");

    // The bar's line for a moment of the run (also used by the tests).
    static QString linhaProgresso(const QString &titulo, int feitos, int total, qint64 decorridoMs);

private:
    void escreve(const QString &tipo, const QString &texto);
    void apagaBarra();

    std::FILE *m_saida;
    bool m_terminal;
    QString m_titulo;
    int m_maximo = 0;
    bool m_barraNaTela = false;
    QElapsedTimer m_relogio;
};
