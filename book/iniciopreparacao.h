#pragma once
// The start of a book preparation, the same from the window and from the
// command line: what must hold before the confirmation deletes anything (a
// period in order, the store's book configured, the error log creatable) and
// the store-wide lock that keeps a second station from preparing the same
// store's book at the same time.
#include <QDate>
#include <QString>

class TDM;

// The store-wide lock of a preparation: an update of the store's DADOSGER row
// held uncommitted on the main connection. Released when the book's lines are
// written (the assembly releases it before showing the report) or, at the
// latest, when this guard ends; a run killed midway loses its connection and
// the lock with it.
class TravaPreparacao {
public:
    explicit TravaPreparacao(TDM &dm) : m_dm(dm) {}
    ~TravaPreparacao();
    TravaPreparacao(const TravaPreparacao &) = delete;
    TravaPreparacao &operator=(const TravaPreparacao &) = delete;

    // The checks and the lock. Returns an empty text when the preparation may
    // go on; otherwise the message that tells the user why not, with nothing
    // deleted, numbered or marked.
    QString inicia(const QDate &inicio, const QDate &fim);
    // The pharmacist starts the book's folhas again at this folha (0: no).
    void defineFolhaDeRecomeco(int folha) { m_folhaDeRecomeco = folha; }

private:
    TDM &m_dm;
    int m_folhaDeRecomeco = 0;
};

// Lets other stations prepare this store's book again (the lines are written).
void LiberaTravaDaLoja(TDM &dm);

// The messages of the checks.
extern const QString kMsgPeriodoInvertido;
extern const QString kMsgLivroNaoConfigurado;
extern const QString kMsgOutraEstacaoPreparando;
