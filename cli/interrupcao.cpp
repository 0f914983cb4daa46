/*
 * Connects the signal-stop mechanism to the command line. On a signal while the password is typed,
 * the terminal is restored and the process ends at once. Otherwise the run goes on to its next
 * check point, where VerificaInterrupcao throws. If the process is ended without waiting, the
 * terminal is restored and a note is written first. The saved terminal state is shared between the
 * password reading and the signal callbacks under one mutex.
 */
#include "cli/interrupcao.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <mutex>
#include <unistd.h>

namespace {

// Time the run has to unwind by itself before the process ends anyway.
constexpr auto kPrazoParaEncerrar = std::chrono::seconds(3);

std::mutex g_trava;
termios g_terminal;
bool g_restauraTerminal = false;

// Puts the terminal back; true when the password was being typed (nothing
// was under way).
bool restauraTerminal()
{
    std::lock_guard<std::mutex> l(g_trava);
    if (g_restauraTerminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
    return g_restauraTerminal;
}

} // namespace

void InstalaInterrupcao()
{
    ReacaoParada r;
    r.aoSinal = [](int sinal) {
        // False means no password is being read, so the run is left to stop at a check point.
        if (!restauraTerminal())
            return;
        std::fprintf(stderr, "\nlivro: interrompido por %s.\n", NomeDoSinal(sinal));
        EncerraProcesso(sinal);
    };
    r.antesDeEncerrar = [](int sinal, bool) {
        restauraTerminal();
        std::fprintf(stderr, "\nlivro: interrompido por %s; encerrado sem esperar o fim da operação em andamento.\n",
                     NomeDoSinal(sinal));
        std::fflush(stderr);
    };
    InstalaParadaPorSinal(std::move(r), kPrazoParaEncerrar);
}

int SinalRecebido() { return SinalDeParada(); }

void VerificaInterrupcao()
{
    const int sinal = SinalDeParada();
    // Throwing while another exception unwinds would terminate the process, so the check waits
    // until that unwinding ends.
    if (sinal == 0 || std::uncaught_exceptions() > 0)
        return;
    ParadaReconhecida();
    throw Interrupcao{sinal};
}

const char *NomeDoSinal(int sinal)
{
    switch (sinal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "sinal";
    }
}

void TerminalARestaurar(const termios *estado)
{
    std::lock_guard<std::mutex> l(g_trava);
    // A null pointer only clears the flag; the old settings stay stored but are never applied.
    g_restauraTerminal = estado != nullptr;
    if (estado)
        g_terminal = *estado;
}
