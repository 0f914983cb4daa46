// The data layer frees what it takes: thousands of selections and direct
// writes on one connection leave the process's resident memory where it was.
#include "comum/ambiente.h"
#include "comum/sondamemoria.h"
#include "data/udm.h"
#include "gerador/escrita.h"
#include <gtest/gtest.h>

TEST(Memoria, ComandosRepetidosNaoCrescemAMemoria)
{
    AmbienteTeste amb;
    DefineEscritaForcada(amb.bancoPrincipal(), false); // the disk's waits are not what is measured
    ConexaoFirebird c(QStringLiteral("sonda"));
    DefineParametrosPadrao(c);
    c.defineParametro(QStringLiteral("RoleName"), QString());
    c.defineParametro(QStringLiteral("Database"), amb.bancoPrincipal());
    // 20,000 statements: a leak of 100 bytes each would be about 2 MiB.
    const Crescimento g = CrescimentoDeMemoria(c, 20000);
    EXPECT_LT(g.kib(), 512) << "resident memory " << g.antesKiB << " KiB before, " << g.depoisKiB << " KiB after";
}
