/*
 * Settings-driven rules: whether an order's addresses let it take part, whether a laboratory
 * counts as the store's (empty, "Amoxarifado" or the global LaboratorioPadrao) and whether
 * ConteudoLivro numbers a controlled or uncontrolled formula.
 */
#include "book/regraslivro.h"
#include "config/globais.h"
#include "config/textos.h"

bool PedidoParticipa(const QString &ender1, const QString &ender2)
{
    return !ConfiguracaoSim(SoEnderecoCompleto) || (ender1.size() >= 2 && ender2.size() >= 2);
}

bool LaboratorioDaLoja(const QString &laboratorio)
{
    return laboratorio.isEmpty() || laboratorio == QLatin1String("Amoxarifado") || laboratorio == LaboratorioPadrao;
}

bool ConteudoNumera(bool controlada)
{
    const QString conteudo = MaiusculasAZ(ConteudoLivro);
    if (conteudo == QLatin1String("COMPLETO"))
        return true;
    if (conteudo == QLatin1String("SOMENTE CONTROLADOS"))
        return controlada;
    return !controlada;
}
