#pragma once
// The subcommands of `livro` and their exit statuses. Each subcommand lives
// in a file of its own (cli/<nome>.cpp) over the session (cli/sessao.h); the
// table of cli/subcomandos.h lists them for the dispatch and the help.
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

int ComandoPreparar(const Argumentos &args);
int ComandoMostrar(const Argumentos &args);
int ComandoTermoAbertura(const Argumentos &args);
int ComandoTermoEncerramento(const Argumentos &args);
int ComandoConfigurar(const Argumentos &args);
int ComandoVerificar(const Argumentos &args);
int ComandoLimparMarca(const Argumentos &args);
int ComandoEmissoes(const Argumentos &args);
int ComandoReimprimir(const Argumentos &args);
