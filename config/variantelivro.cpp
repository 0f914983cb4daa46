/*
 * Reads the setting upper-cased, with no trimming: only exactly "N" or "S" choose those variants,
 * and anything else, blanks included, means item lines.
 */
#include "config/variantelivro.h"
#include "config/globais.h"
#include "config/textos.h"

VarianteLivro VarianteDoLivro()
{
    const QString valor = MaiusculasAZ(ProgramaFarmaciaDeMinas);
    if (valor == QLatin1String("N"))
        return VarianteLivro::Geral;
    if (valor == QLatin1String("S"))
        return VarianteLivro::FarmaciaDeMinas;
    return VarianteLivro::ItensNoLivroGeral;
}
