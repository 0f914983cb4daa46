// The data layer's memory over a year's statements: 300,000 selections and
// direct writes on one connection (RMG_BENCH_COMANDOS to change the count),
// with the resident memory before and after.
#include "bench.h"
#include "comum/sondamemoria.h"
#include "gerador/escrita.h"
#include <cstdio>

namespace {

void MedeMemoria()
{
    const QString raiz = RaizTemporaria();
    const QString banco = raiz + QStringLiteral("/dados/torvenia.bd");
    DefineEscritaForcada(banco, false);
    auto c = ConectaBanco(banco);
    const int vezes = qEnvironmentVariableIsSet("RMG_BENCH_COMANDOS") ? qEnvironmentVariableIntValue("RMG_BENCH_COMANDOS")
                                                                       : 300000;
    Crescimento g;
    const double s = Cronometra([&] { g = CrescimentoDeMemoria(*c, vezes); });
    std::printf("%d statements (consulta and executa in turn) in %.1f s\n", vezes, s);
    std::printf("resident memory %.1f MiB before, %.1f MiB after: %+.1f MiB, %+.1f bytes a statement\n",
                g.antesKiB / 1024.0, g.depoisKiB / 1024.0, g.kib() / 1024.0, g.kib() * 1024.0 / vezes);
}

} // namespace

Medicao medicaoMemoria("memoria", MedeMemoria);
