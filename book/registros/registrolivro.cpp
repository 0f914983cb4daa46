#include "book/registros/registrolivro.h"

RegistroDoLivro LeRegistroDoLivro(TDM &dm)
{
    RegistroDoLivro r;
    r.livro = LeLivroDaLoja(dm);
    // Without a code there is no book to have printouts or a next folha.
    if (!r.livro.codigo.isEmpty()) {
        r.emissoes = EmissoesDaLoja(dm, r.livro.codigo);
        r.proximaFolha = LeProximaFolhaDefinida(dm, r.livro.codigo);
    }
    r.marca = UltimaPreparacao(dm);
    return r;
}
