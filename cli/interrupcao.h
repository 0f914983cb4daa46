#pragma once
// Ctrl-C (SIGINT) and SIGTERM stop `livro` cleanly, whatever it is doing.
//
// The signals are blocked in every thread and taken by a thread of their own
// (sigwait), so no handler ever runs inside the Firebird client library,
// which installs handlers of its own for the same signals. That thread marks
// the stop and abandons the statement of every registered connection; the
// run then meets the stop at its next check point (every message, every
// record, every page) and unwinds: datasets closed, connections detached.
// While the password is typed nothing has begun and the process ends at
// once; so it does at a second signal, or when the run has not ended within
// a few seconds (a connection still being made).
#include <functional>
#include <termios.h>

// What a stopped run throws. Not a std::exception: the core's handlers that
// report an error and go on must not swallow it.
struct Interrupcao {
    int sinal;
};

// First thing in main, before any thread exists.
void InstalaInterrupcao();

// The signal received; 0 while none.
int SinalRecebido();

// Throws Interrupcao once a signal came (never while an exception unwinds).
void VerificaInterrupcao();

// "SIGINT" / "SIGTERM".
const char *NomeDoSinal(int sinal);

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

// The terminal settings to put back should the process end at once (the
// password is read without echo); nullptr when there is nothing to restore.
void TerminalARestaurar(const termios *estado);
