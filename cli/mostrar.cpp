#include "cli/comandos.h"
#include "book/relatorios/comandosrelatorio.h"
#include "book/registros/marcapreparacao.h"
#include "cli/relatorio.h"
#include "reports/urm.h"

// `livro mostrar`: the book as last assembled, to the PDF file.
int ComandoMostrar(const Argumentos &args)
{
    return Relatorio(args, [](TDM &dm, TRM &rm, const QString &pdf) {
        // An incomplete book is said so and written: the command ends with 1.
        const bool incompleto = AvisaSeLivroIncompleto(dm, rm.ui());
        return FeitoDoRelatorio{MostraLivroNaTela(dm, rm, pdf), incompleto};
    });
}
