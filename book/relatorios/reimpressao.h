#pragma once
// A second copy (segunda via) of a recorded printout, for a printer jam or a
// lost sheet: the same folhas, numbers and lines as the first time, and the
// database left exactly as it was. The printout's lines are made again in a
// rehearsal (the store's book lines assembled for its period and laid out from
// its first folha), the rehearsal is undone before anything is shown, and
// the pages are compared with the fingerprints recorded with the printout.
// The second copy is not a new printout: nothing is recorded.
#include <QList>
#include <QString>
#include <QStringList>

class TDM;
class TRM;
class InterfaceUsuario;
class RelatorioDisposto;

struct PedidoReimpressao {
    QString codigoLivro; // empty: the store's book
    int folha = 0;       // the printout that holds this folha
    int primeira = 0, ultima = 0; // the folhas to print; 0: the printout's first, last
    QString arquivoPdf;  // the PDF file the core writes; empty: the preview
};

enum class MotivoReimpressao {
    Concluida,
    LivroNaoConfigurado, // no book code given nor configured
    SemEmissao,          // no sound printout of the book holds the folha
    SemLinhas,           // the printout was recorded without lines
    FolhasForaDaEmissao, // the folhas asked are not all of the printout
    FarmaciaDeMinas,     // the state-programme book is not made again
    OutraEstacao,        // a preparation is running
    ClientesNaoAchados,  // the assembly's customer look-ups failed: no book
    SemRelatorio,        // the report project has no book report
    Diferente,           // the data no longer gives the recorded pages, and printing was not confirmed
};

struct ResultadoReimpressao {
    MotivoReimpressao motivo = MotivoReimpressao::Concluida;
    QString texto;              // why nothing was printed, in Portuguese
    QList<int> folhasDiferentes; // the folhas whose text differs from the recorded one
    bool semComparacao = false; // recorded before fingerprints were: printed without comparing
    int primeira = 0, ultima = 0; // the folhas printed
    bool concluida() const { return motivo == MotivoReimpressao::Concluida; }
};

// Makes the second copy and shows its folhas through the report module (the
// preview, or the PDF file asked for). Differing folhas are put to the user
// (InterfaceUsuario::confirma) before anything is shown.
ResultadoReimpressao ReimprimeEmissao(TDM &dm, TRM &rm, InterfaceUsuario &ui, const PedidoReimpressao &pedido);
