#include "cli/interrupcao.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <list>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Time the run has to unwind by itself before the process ends anyway.
constexpr auto kPrazoParaEncerrar = std::chrono::seconds(3);
// How often a statement is abandoned again until the run has stopped (an
// apply run goes on to its next statement after one is abandoned).
constexpr auto kIntervaloCancelamento = std::chrono::milliseconds(50);

std::atomic<int> g_sinal{0};
std::atomic<bool> g_reconhecido{false};

std::mutex g_trava;
std::list<const std::function<void()> *> g_cancelamentos;
termios g_terminal;
bool g_restauraTerminal = false;

sigset_t sinaisDeParada()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    return s;
}

void cancelaTudo()
{
    std::lock_guard<std::mutex> l(g_trava);
    for (const auto *c : g_cancelamentos)
        (*c)();
}

// Ends the process now. `nadaEmAndamento`: the run was only waiting for the
// password, so nothing is left half-done.
[[noreturn]] void encerraJa(int sinal, bool nadaEmAndamento)
{
    {
        std::lock_guard<std::mutex> l(g_trava);
        if (g_restauraTerminal)
            tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
    }
    if (nadaEmAndamento)
        std::fprintf(stderr, "\nlivro: interrompido por %s.\n", NomeDoSinal(sinal));
    else
        std::fprintf(stderr, "\nlivro: interrompido por %s; encerrado sem esperar o fim da operação em andamento.\n",
                     NomeDoSinal(sinal));
    std::fflush(stderr);
    _exit(128 + sinal);
}

bool esperandoASenha()
{
    std::lock_guard<std::mutex> l(g_trava);
    return g_restauraTerminal;
}

void vigia()
{
    const sigset_t sinais = sinaisDeParada();
    int sinal = 0;
    while (sigwait(&sinais, &sinal) != 0 || sinal == 0) {
    }
    g_sinal = sinal;
    if (esperandoASenha())
        encerraJa(sinal, true);
    const auto limite = std::chrono::steady_clock::now() + kPrazoParaEncerrar;
    while (std::chrono::steady_clock::now() < limite) {
        if (!g_reconhecido)
            cancelaTudo();
        const timespec espera{0, long(std::chrono::nanoseconds(kIntervaloCancelamento).count())};
        siginfo_t info;
        if (sigtimedwait(&sinais, &info, &espera) > 0)
            encerraJa(info.si_signo, false); // a second signal: the user insists
    }
    encerraJa(sinal, false);
}

} // namespace

void InstalaInterrupcao()
{
    const sigset_t sinais = sinaisDeParada();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread(vigia).detach();
}

int SinalRecebido() { return g_sinal; }

void VerificaInterrupcao()
{
    const int sinal = g_sinal;
    if (sinal == 0 || std::uncaught_exceptions() > 0)
        return;
    g_reconhecido = true;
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

RegistroCancelamento::RegistroCancelamento(std::function<void()> cancela) : m_cancela(std::move(cancela))
{
    std::lock_guard<std::mutex> l(g_trava);
    g_cancelamentos.push_back(&m_cancela);
}

RegistroCancelamento::~RegistroCancelamento()
{
    std::lock_guard<std::mutex> l(g_trava);
    g_cancelamentos.remove(&m_cancela);
}

void TerminalARestaurar(const termios *estado)
{
    std::lock_guard<std::mutex> l(g_trava);
    g_restauraTerminal = estado != nullptr;
    if (estado)
        g_terminal = *estado;
}
