#pragma once
// The start of a book preparation, the same from the window and from the
// command line: what must hold before the confirmation stores or deletes
// anything (a period in order, the store's book configured, orders in the
// period, the error log creatable), the database-wide lock that lets one
// station at a time prepare a book, whatever the store, and the
// preparation's mark.
#include <QDate>
#include <QString>

class TDM;
class InterfaceUsuario;
struct ResumoPreparacao;

// The period panel's field that takes the focus after a refusal.
enum class CampoDoPeriodo { DataInicial, DataFinal };

// What the start says: nothing (the preparation goes on) or why it may not
// go on, with nothing stored, deleted, numbered or marked.
struct ResultadoInicio {
    QString titulo;  // the warning box's caption; empty: a plain message
    QString texto;   // empty: the preparation goes on
    QString detalhe; // a second, plain message after the first (the order query)
    int saida = 0;   // exit status of `livro` (1, 2 or 3)
    CampoDoPeriodo foco = CampoDoPeriodo::DataInicial;

    bool recusado() const { return !texto.isEmpty(); }
    explicit operator bool() const { return recusado(); }
    // The message, and the detail after it.
    void mostra(InterfaceUsuario &ui) const;
};

// The preparation's lock: an update of RMG_TRAVA's one row held uncommitted
// on the main connection. Released when the book's lines, its check and the
// summary are done (before the report is shown) or, at the latest, when this
// guard ends; a run killed midway loses its connection and the lock with it.
class TravaPreparacao {
public:
    explicit TravaPreparacao(TDM &dm) : m_dm(dm) {}
    ~TravaPreparacao();
    TravaPreparacao(const TravaPreparacao &) = delete;
    TravaPreparacao &operator=(const TravaPreparacao &) = delete;

    // The checks, in order, then the lock and the mark. Everything before the
    // lock only reads. A log that cannot be created raises EInOutError.
    ResultadoInicio inicia(const QDate &inicio, const QDate &fim);
    // The pharmacist starts the book's folhas again at this folha (0: no).
    void defineFolhaDeRecomeco(int folha) { m_folhaDeRecomeco = folha; }

private:
    TDM &m_dm;
    int m_folhaDeRecomeco = 0;
};

// The book's lines are written: the mark is finished, the book is checked
// over the period and the summary takes the result, and other stations may
// prepare again. Called by the run before the report is shown.
void EncerraPreparacao(TDM &dm, ResumoPreparacao &resumo, const QDate &inicio, const QDate &fim);

// Lets other stations prepare again.
void LiberaTravaDaLoja(TDM &dm);

// The messages of the checks.
extern const QString kMsgPeriodoInvertido;
extern const QString kMsgLivroNaoConfigurado;
extern const QString kMsgOutraEstacaoPreparando; // the start of the refusal; the station follows
extern const QString kTituloSemPedidos;
extern const QString kMsgSemPedidos;
