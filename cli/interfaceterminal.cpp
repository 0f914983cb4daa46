/*
 * Implements the command-line interface over one output stream. Each message is written as "kind:
 * text" after a check for a pending interruption. A single-line progress bar is redrawn in place
 * and erased before any message, so the two never share a line. Whether the stream is a terminal
 * is decided once, at construction; off a terminal the bar and its escape codes are never written.
 * Questions are answered from confirmaTudo without reading input, and a report without a PDF file
 * is refused by throwing.
 */
#include "cli/interfaceterminal.h"
#include "cli/interrupcao.h"
#include "config/erros.h"
#include "config/textos.h"
#include <unistd.h>

namespace {
QString minutos(qint64 ms)
{
    // Sub-second remainders are dropped, so 125999 ms gives "02:05"; past 99 minutes the minutes
    // field simply grows wider.
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}
}

InterfaceTerminal::InterfaceTerminal(std::FILE *saida) : m_saida(saida), m_terminal(isatty(fileno(saida))) {}

void InterfaceTerminal::verificaInterrupcao() { VerificaInterrupcao(); }

void InterfaceTerminal::escreve(const QString &tipo, const QString &texto)
{
    // After a stop the messages only tell of the abandoned statement.
    VerificaInterrupcao();
    // Clears a bar still on the line so the message starts at column one instead of after the
    // bar's text.
    apagaBarra();
    std::fprintf(m_saida, "%s: %s\n", tipo.toUtf8().constData(), QuebrasDeLinha(texto).toUtf8().constData());
    std::fflush(m_saida);
}

void InterfaceTerminal::mostraMensagem(const QString &texto)
{
    escreve(QStringLiteral("Mensagem"), texto);
}

bool InterfaceTerminal::confirma(const QString &titulo, const QString &texto)
{
    // A yes is echoed with the option that gave it; a no writes nothing and just returns false.
    if (confirmaTudo)
        escreve(titulo, texto + QStringLiteral(" Sim (%1).").arg(opcaoQueConfirma));
    return confirmaTudo;
}

void InterfaceTerminal::mostraResumo(const QString &texto) { escreve(QStringLiteral("Resumo"), texto); }

void InterfaceTerminal::mostraErro(const QString &texto)
{
    escreve(QStringLiteral("Erro"), texto);
}

void InterfaceTerminal::mostraAviso(const QString &titulo, const QString &texto)
{
    // The caption as the system gives it, final blank included.
    escreve(QStringLiteral("Aviso"), titulo + QStringLiteral("\n") + texto);
}

QString InterfaceTerminal::linhaProgresso(const QString &titulo, int feitos, int total, qint64 decorridoMs)
{
    const int largura = 30;
    // The 64-bit product keeps a large count from overflowing: 5 of 20 gives 150/20, truncated to
    // 7 '#' and 23 '.'; a zero total shows a full bar.
    const int cheios = total > 0 ? int(qint64(largura) * feitos / total) : largura;
    QString barra = QString(cheios, QLatin1Char('#')) + QString(largura - cheios, QLatin1Char('.'));
    QString linha = QStringLiteral("%1 [%2] %3/%4 pedidos  %5").arg(titulo, barra).arg(feitos).arg(total).arg(minutos(decorridoMs));
    // The remaining time assumes an even pace: 60000 ms for 10 of 40 orders gives 60000*30/10 =
    // 180000 ms, "03:00". It is skipped before the first order, to avoid dividing by zero, and
    // once all are done.
    if (feitos > 0 && feitos < total)
        linha += QStringLiteral("  faltam ~%1").arg(minutos(decorridoMs * (total - feitos) / feitos));
    return linha;
}

void InterfaceTerminal::progressoMostra(const QString &titulo, int maximo)
{
    m_titulo = titulo;
    m_maximo = maximo;
    m_relogio.start();
    progressoPosicao(0);
}

void InterfaceTerminal::progressoPosicao(int posicao)
{
    VerificaInterrupcao();
    // Interruption is still checked off a terminal; only the drawing is skipped.
    if (!m_terminal)
        return;
    // The carriage return goes back to the line's start and ESC[K erases what an older, longer
    // line left behind.
    std::fprintf(m_saida, "\r%s\x1b[K", linhaProgresso(m_titulo, posicao, m_maximo, m_relogio.elapsed()).toUtf8().constData());
    std::fflush(m_saida);
    m_barraNaTela = true;
}

void InterfaceTerminal::apagaBarra()
{
    // The flag makes erasing a no-op when nothing was drawn, so redirected output never receives
    // escape codes.
    if (m_barraNaTela) {
        std::fprintf(m_saida, "\r\x1b[K");
        m_barraNaTela = false;
    }
}

void InterfaceTerminal::progressoOculta() { apagaBarra(); }

void InterfaceTerminal::apresentaRelatorio(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &)
{
    // There is no preview on the command line: a report that was not given
    // its PDF file is an error, and nothing is written.
    throw EReportError(QStringLiteral("Nenhum arquivo PDF foi indicado para o relatório %1.").arg(titulo));
}

void InterfaceTerminal::configuraImpressora()
{
    escreve(QStringLiteral("Mensagem"), QStringLiteral("A configuração da impressora é feita na janela do programa."));
}
