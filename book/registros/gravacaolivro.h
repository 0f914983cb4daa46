#pragma once
// The one save of the store's book settings, used by the configuration
// panel's "Sair" and "Termo de Abertura" and by `livro configurar`: the
// store's DADOSGER row as edited in DM.DadosGer, the clean-up of the store's
// empty rows and the book's next folha.
//
// Everything that can refuse is checked before the first write. What depends
// on other stations (a preparation running, another store's book with the
// same code, the folhas already printed) is decided holding the preparation
// lock, and the lock is kept until the last write ends: a preparation cannot
// start between the check and the write, nor while the write waits for a row
// another program holds.
#include "book/registros/travapreparacao.h"
#include <QString>
#include <optional>

class TDM;

// The characters CODIGOLIVRO holds (a text(3) column).
constexpr int kCodigoLivroMaximo = 3;

enum class MotivoGravacaoLivro {
    Gravada,
    // Refusals: nothing was written.
    CodigoLongo,        // the code passes the column
    CodigoIlegivel,     // a character the database's character set cannot hold
    CodigoDeOutraLoja,  // another store's book has this code
    LivroEmBranco,      // the row holds data but no book code
    SemCodigoParaFolha, // a next folha for a store without a book code
    FolhaForaDaFaixa,   // the next folha outside the range a folha may take
    FolhaJaImpressa,    // the next folha below the folhas already printed
    Preparando,         // a preparation is running (this station's or another's)
    // After the row was written.
    FolhaNaoGravada,    // the row was saved, the next folha refused by the database
};

struct ResultadoGravacaoLivro {
    MotivoGravacaoLivro motivo = MotivoGravacaoLivro::Gravada;
    QString texto;                        // why, in Portuguese (empty when saved)
    std::optional<DetentorTrava> detentor; // Preparando: who holds the lock
    QString outraLoja;                    // CodigoDeOutraLoja: that store's CNPJ as stored
    bool dadosGravados = false;           // the store's row was written
    bool folhaGravada = false;            // the book's next folha was written

    // Nothing was written.
    bool recusada() const
    {
        return motivo != MotivoGravacaoLivro::Gravada && motivo != MotivoGravacaoLivro::FolhaNaoGravada;
    }
    bool gravada() const { return motivo == MotivoGravacaoLivro::Gravada; }
};

struct PedidoGravacaoLivro {
    std::optional<int> proximaFolha; // the folha the book's next printout starts at
};

// A book code as typed: its length and its characters (no database needed).
ResultadoGravacaoLivro ConfereCodigoLivro(const QString &codigo);
// The same, and no other store's book has the code (a DADOSGER row, a
// recorded printout or a set next folha of another store).
ResultadoGravacaoLivro ConfereCodigoLivro(TDM &dm, const QString &codigo);

// Saves DM.DadosGer's row when it is being edited (a pending write refused
// before included) and closes it, removes the store's rows that hold
// nothing, and sets the next folha when asked. A refusal leaves the row
// being edited as it is and writes nothing.
ResultadoGravacaoLivro GravaLivroDaLoja(TDM &dm, const PedidoGravacaoLivro &pedido = {});
