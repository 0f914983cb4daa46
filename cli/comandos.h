#pragma once
// The subcommands of `livro` and their exit statuses.
#include "cli/argumentos.h"
#include "cli/subcomandos.h"

enum SaidaLivro {
    SaidaOk = 0,       // done
    SaidaComFalhas = 1,// done, with failures reported (look-ups, refused lines, no orders, problems in the book)
    SaidaUso = 2,      // wrong usage or a date that does not read
    SaidaFalha = 3,    // settings, database or login failure
};

// Runs the subcommand of the table (cli/subcomandos.h) that `args` names.
int ExecutaSubcomando(const Argumentos &args);
