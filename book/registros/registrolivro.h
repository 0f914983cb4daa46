#pragma once
// What a command needs of the store's book, read at once and handed down to
// every step: the store's DADOSGER row (LivroDaLoja), the printouts recorded
// of its book, the next folha the pharmacist set, and the store's
// preparation mark. A preparation reads it before its lock and once more
// under it; its checks, the report's header and the record of the printout
// use what was read under the lock.
#include "book/registros/emissoes.h"
#include "book/registros/livroloja.h"
#include "book/registros/marcapreparacao.h"
#include <QList>
#include <optional>

class TDM;

struct RegistroDoLivro {
    LivroDaLoja livro;
    QList<EmissaoLivro> emissoes;     // of livro.codigo, by folha
    ProximaFolhaGravada proximaFolha; // of livro.codigo
    std::optional<MarcaPreparacao> marca;

    // The folha the book's next printout starts at (ProximaFolha).
    int proxima() const { return ProximaFolha(proximaFolha.folha, emissoes); }
};

// Each part in one statement with its values bound.
RegistroDoLivro LeRegistroDoLivro(TDM &dm);
