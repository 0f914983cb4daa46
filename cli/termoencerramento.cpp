#include "cli/comandos.h"
#include "book/relatorios/comandosrelatorio.h"
#include "cli/relatorio.h"

// `livro termo-encerramento`: the closing term, to the PDF file.
int ComandoTermoEncerramento(const Argumentos &args)
{
    return Relatorio(args, [](TDM &dm, TRM &rm, const QString &pdf) {
        return FeitoDoRelatorio{ImprimeTermoEncerramento(dm, rm, pdf)};
    });
}
