/*
 * A detached watcher thread waits for SIGINT or SIGTERM, records the signal and calls aoSinal.
 * Until the deadline passes or a second signal comes, it abandons the registered statements every
 * 50 ms while the stop is unacknowledged. It then calls antesDeEncerrar and ends the process.
 * RegistroCancelamento objects add and remove their functions in a list that they share with that
 * thread under one mutex.
 */
#include "config/paradaporsinal.h"

#include <atomic>
#include <csignal>
#include <list>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// How often a statement is abandoned again until the run has stopped (an
// apply run goes on to its next statement after one is abandoned).
constexpr auto kIntervaloCancelamento = std::chrono::milliseconds(50);

std::atomic<int> g_sinal{0};
std::atomic<bool> g_reconhecido{false};

std::mutex g_trava;
// Each entry is the m_cancela of a live RegistroCancelamento; its destructor removes it under
// g_trava.
std::list<const std::function<void()> *> g_cancelamentos;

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

void vigia(const ReacaoParada &reacao, std::chrono::milliseconds prazo)
{
    const sigset_t sinais = sinaisDeParada();
    int sinal = 0;
    // sigwait takes only blocked signals; an error or a zero signal number just waits again.
    while (sigwait(&sinais, &sinal) != 0 || sinal == 0) {
    }
    g_sinal = sinal;
    if (reacao.aoSinal)
        reacao.aoSinal(sinal);
    const auto limite = std::chrono::steady_clock::now() + prazo;
    bool insistiu = false;
    while (!insistiu && std::chrono::steady_clock::now() < limite) {
        if (!g_reconhecido)
            cancelaTudo();
        const timespec espera{0, long(std::chrono::nanoseconds(kIntervaloCancelamento).count())};
        siginfo_t info;
        if (sigtimedwait(&sinais, &info, &espera) > 0) {
            sinal = info.si_signo; // a second signal: the user insists
            insistiu = true;
        }
    }
    if (reacao.antesDeEncerrar)
        reacao.antesDeEncerrar(sinal, insistiu);
    EncerraProcesso(sinal);
}

} // namespace

void InstalaParadaPorSinal(ReacaoParada reacao, std::chrono::milliseconds prazo)
{
    const sigset_t sinais = sinaisDeParada();
    // Blocked before any other thread exists, the mask is inherited by every later thread, so only
    // vigia's sigwait receives these signals.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([reacao = std::move(reacao), prazo] { vigia(reacao, prazo); }).detach();
}

int SinalDeParada() { return g_sinal; }

void ParadaReconhecida() { g_reconhecido = true; }

// _exit skips destructors and atexit handlers; SIGINT (2) gives exit status 130.
void EncerraProcesso(int sinal) { _exit(128 + sinal); }

RegistroCancelamento::RegistroCancelamento(std::function<void()> cancela) : m_cancela(std::move(cancela))
{
    std::lock_guard<std::mutex> l(g_trava);
    // The member's address is listed, and the destructor takes the same mutex before removing it,
    // so it waits for a cancelaTudo that is running.
    g_cancelamentos.push_back(&m_cancela);
}

RegistroCancelamento::~RegistroCancelamento()
{
    std::lock_guard<std::mutex> l(g_trava);
    g_cancelamentos.remove(&m_cancela);
}
