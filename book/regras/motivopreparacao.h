#pragma once
// Why a preparation ended as it did: the core gives the reason and its
// Portuguese text; the window and `livro` choose the field to focus, their
// own words for what the user may do next, and the exit status.
#include <QDate>
#include <QString>

class InterfaceUsuario;

enum class MotivoPreparacao {
    Concluida,           // the book's lines are written, recorded and shown
    // Refusals: nothing was stored, deleted, numbered, marked or recorded.
    PeriodoInvertido,    // the end date comes before the start date
    LivroNaoConfigurado, // no book code, no first number, or an unusable folha count
    SemPedidos,          // no qualifying order in the period
    RegistroDefeituoso,  // a record of the book's printouts cannot be trusted
    PeriodoAnterior,     // the period begins before the book's latest printout ends
    RecomecoNoMeio,      // the restart folha falls inside a printout
    OutraEstacao,        // another station is preparing a book
    PreparacaoInacabada, // the store's preparation of another period did not end
    LivroCheio,          // the period's pages do not fit the folhas the volume has left
    ValorForaDaFaixa,    // a number or folha the book holds is out of its range
    MarcaDefeituosa,     // the store's mark has no period, or a reversed one: the pharmacist may clear it
    NumerosJaDados,      // the period's numbers would run into numbers the book gave elsewhere
    NumerosEsgotados,    // the period's numbers would pass the largest a book may give
    // Ends after the first write.
    LimpezaRecusada,     // the renumbering's clear was refused
    NumeracaoEsgotada,   // the numbers would pass the largest a book may give
    SemLinhas,           // the run ended but the book has no line: nothing printed
    ClientesNaoAchados,  // customer look-ups failed: their list is shown instead of the book
    FolhasRecusadas,     // the lines are written, but their pages no longer fit the volume
};

// Where what stopped a preparation lies, for the front ends to word it and to
// choose an exit status.
enum class OrigemMotivo {
    Nenhuma,   // nothing stopped it
    Digitado,  // what the user typed (the period)
    Guardado,  // what is stored or held elsewhere (the book's settings, its record, another station)
    Livro,     // the book's own state (its orders, folhas, numbers, an unfinished run)
};

// What a reason means: refused before the first write (nothing changed), and
// where its cause lies. One table, a switch without a default: a new reason
// that is not given its meaning does not compile.
struct SentidoMotivo {
    bool recusada;
    OrigemMotivo origem;
};
SentidoMotivo SentidoDoMotivo(MotivoPreparacao motivo);

struct ResultadoPreparacao {
    MotivoPreparacao motivo = MotivoPreparacao::Concluida;
    QString titulo;  // a warning box's caption; empty: a plain message
    QString texto;   // why, in Portuguese (empty for Concluida)
    QString detalhe; // a second, plain message after the first (the order query)
    int folhaSugerida = 0;    // PeriodoAnterior, RecomecoNoMeio: where the folhas may start again
    QDate ultimaDataQueCabe;  // LivroCheio: invalid when no date fits

    // Refused before the first write: nothing changed.
    bool recusada() const;
    bool concluida() const { return motivo == MotivoPreparacao::Concluida; }
    // The text (in a warning box when it has a caption, `complemento` after
    // it), then the detail.
    void mostra(InterfaceUsuario &ui, const QString &complemento = QString()) const;
};

// The texts of the start's refusals.
extern const QString kMsgPeriodoInvertido;
extern const QString kMsgLivroNaoConfigurado;
extern const QString kMsgOutraEstacaoPreparando;
extern const QString kTituloSemPedidos;
extern const QString kMsgSemPedidos;
