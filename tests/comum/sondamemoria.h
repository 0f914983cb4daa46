#pragma once
// A probe of the data layer's memory: statements run in a loop on one
// connection while the process's resident memory is read before and after.
// Shared by the data layer's test and the benchmark.
#include "data/firebird.h"
#include <QtGlobal>

// Resident memory of this process now, in KiB (not the peak).
qint64 MemoriaResidenteKiB();

// Runs `vezes` statements on `conexao` (a main database): selections
// (consulta) and direct writes (executa) in turn, each with values of its own,
// on one row of LIVROSC that the first call inserts.
void RodaComandos(ConexaoFirebird &conexao, int vezes);

struct Crescimento {
    qint64 antesKiB = 0;
    qint64 depoisKiB = 0;
    qint64 kib() const { return depoisKiB - antesKiB; }
};
// RodaComandos(`vezes`) after a warm-up of its own (caches and pools
// filled), with the resident memory around it.
Crescimento CrescimentoDeMemoria(ConexaoFirebird &conexao, int vezes);
