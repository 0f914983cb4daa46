#pragma once
// Ctrl-C (SIGINT) and SIGTERM stop `livro` cleanly, whatever it is doing
// (config/paradaporsinal.h): the run meets the stop at its next check point
// (every message, every record, every page) and unwinds: datasets closed,
// connections detached, a report being written abandoned. While the password
// is typed nothing has begun and the process ends at once; so it does at a
// second signal, or when the run has not ended within a few seconds (a
// connection still being made).
#include "config/paradaporsinal.h"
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

// The terminal settings to put back should the process end at once (the
// password is read without echo); nullptr when there is nothing to restore.
void TerminalARestaurar(const termios *estado);
