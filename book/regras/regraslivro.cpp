/*
 * Settings-driven rules for which orders take part, which laboratory counts as the store's, and
 * which formulas the book numbers, plus a one-line description of the content setting. Each
 * function reads the global settings (SoEnderecoCompleto, ConteudoLivro) on every call, so a
 * changed setting counts from the next call.
 */
#include "book/regras/regraslivro.h"
#include "config/configuracao.h"
#include "config/globais.h"
#include "config/textos.h"

bool PedidoParticipa(const QString &ender1, const QString &ender2)
{
    // With the setting off every order takes part; with it on, a first line "A" (1 character)
    // leaves the order out whatever the second line holds.
    return !ConfiguracaoSim(SoEnderecoCompleto) || (ender1.size() >= 2 && ender2.size() >= 2);
}

bool LaboratorioDaLoja(const QString &laboratorio, const QString &daLoja)
{
    return laboratorio.isEmpty() || laboratorio == QLatin1String("Amoxarifado") || laboratorio == daLoja;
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

QString DescricaoConteudoLivro()
{
    const QString rotulo = QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO");
    const QString usado = QStringLiteral("SOMENTE NAO CONTROLADOS");
    const QString conteudo = MaiusculasAZ(ConteudoLivro);
    // The three known values are reported as read; the later checks tell an unknown value from an
    // absent key and from an empty one.
    if (conteudo == QLatin1String("COMPLETO") || conteudo == QLatin1String("SOMENTE CONTROLADOS") || conteudo == usado)
        return QStringLiteral("Conteúdo do livro (TORVENIA.INI): ") + conteudo;
    if (!conteudo.isEmpty())
        return rotulo + QStringLiteral(" \"%1\" não reconhecido no TORVENIA.INI: usado ").arg(ConteudoLivro) + usado;
    if (!ConfiguracaoPresente(rotulo))
        return rotulo + QStringLiteral(" ausente do TORVENIA.INI: usado ") + usado;
    return rotulo + QStringLiteral(" vazio no TORVENIA.INI: usado ") + usado;
}
