#pragma once
// SIGINT and SIGTERM (Ctrl-C, a logout, a shutdown) stop the program cleanly,
// whatever it is doing: the window and `livro` each say what stopping means.
//
// The signals are blocked in every thread and taken by a thread of their own
// (sigwait), so no handler ever runs inside the Firebird client library,
// which installs handlers of its own for the same signals. That thread marks
// the stop, tells the program (aoSinal) and abandons the statement of every
// registered connection, again and again until the program has met the stop
// (ParadaReconhecida); the program then unwinds at its next check point. A
// second signal, or a program still running when the deadline passes, ends
// the process at once (128 + the signal), after antesDeEncerrar.
#include <chrono>
#include <functional>

struct ReacaoParada {
    // From the signal thread, once, when the first signal comes.
    std::function<void(int sinal)> aoSinal;
    // From the signal thread, just before the process ends without waiting:
    // `insistiu` when a second signal came. Quick, and without the program's locks.
    std::function<void(int sinal, bool insistiu)> antesDeEncerrar;
};

// First thing in main, before any thread exists.
void InstalaParadaPorSinal(ReacaoParada reacao, std::chrono::milliseconds prazo);

// The signal received; 0 while none.
int SinalDeParada();

// The program has met the stop: its statements need no more abandoning.
void ParadaReconhecida();

// Ends the process now with 128 + `sinal` (antesDeEncerrar is not called).
[[noreturn]] void EncerraProcesso(int sinal);

// While alive, `cancela` is called (from the signal thread) to abandon the
// statements that are running.
class RegistroCancelamento {
public:
    explicit RegistroCancelamento(std::function<void()> cancela);
    ~RegistroCancelamento();
    RegistroCancelamento(const RegistroCancelamento &) = delete;
    RegistroCancelamento &operator=(const RegistroCancelamento &) = delete;

private:
    std::function<void()> m_cancela;
};
