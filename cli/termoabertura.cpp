#include "cli/comandos.h"
#include "book/relatorios/comandosrelatorio.h"
#include "cli/relatorio.h"

// `livro termo-abertura`: the opening term, to the PDF file.
int ComandoTermoAbertura(const Argumentos &args)
{
    return Relatorio(args, [](TDM &dm, TRM &rm, const QString &pdf) {
        return FeitoDoRelatorio{ImprimeTermoAbertura(dm, rm, pdf)};
    });
}
