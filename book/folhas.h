#pragma once
// The bound volume: a book code names one volume of QDEFOLHAS folhas, and
// every printed period of that code fills its next folhas, in order. Here
// live the record of the printouts (RMG_EMISSOES), the next folha of each
// book (RMG_LIVROS), the rule that keeps one folha number from going to two
// different pages, the full-book check, and the date the book is due at the
// sanitary authority.
//
// The rule for a period, against the book's latest printout (the one that
// ends furthest into the volume):
//   - no printout yet, or a period that begins after the latest one ends:
//     the next folhas;
//   - a period that begins on the day the latest one began: printed again on
//     the latest's folhas, and it replaces that printout;
//   - anything else (a period that begins before the latest one ends) is
//     refused before anything is deleted, unless the pharmacist starts the
//     folhas again at a folha N: every printout from folha N on is then
//     replaced by this one. N may not fall inside a printout (only on its
//     first folha or after its last).
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TDM;
class TRM;
class InterfaceUsuario;

// One printout of a book, as recorded.
struct EmissaoLivro {
    int id = 0;
    QString codigoLivro;
    QDate periodoInicial, periodoFinal; // the period the preparation was given
    QDate dataInicial, dataFinal;       // the first and last date of its lines
    int folhaInicial = 0, folhaFinal = 0;
    qint64 numeroInicial = 0, numeroFinal = 0;
    int paginas = 0;
    QDateTime emitida;
    QString usuario, estacao;
};

// The store's printouts (`codigo` empty: of every book code), by book code and folha.
QList<EmissaoLivro> EmissoesDaLoja(TDM &dm, const QString &codigo = QString());

// The folha a new period of the book starts at: the one the pharmacist set or
// the one after the last printout, 1 for a new book.
int ProximaFolha(TDM &dm, const QString &codigo);
// Sets the book's next folha (a book begun on paper or by another system).
// Only forward of the folhas already printed: returns the refusal, empty when set.
QString DefineProximaFolha(TDM &dm, const QString &codigo, int folha);

// The store's book code and its folhas (QDEFOLHAS; 0 when empty: no limit).
struct LivroDaLoja {
    QString codigo;
    int folhas = 0;
};
LivroDaLoja LeLivroDaLoja(TDM &dm);

// The rule above for a preparation of [inicio, fim] (`recomeco` > 0: the
// folhas start again at that number). Empty when it may go on; otherwise the
// refusal, which begins with kInicioRecusaFolhas. Only reads. When it passes,
// the restart is kept for the assembly of the same period.
QString ConfereRegraDasFolhas(TDM &dm, const QDate &inicio, const QDate &fim, int recomeco);
extern const QString kInicioRecusaFolhas;
// The folha to offer when the rule refuses: the first folha of the earliest
// printout the period does not come after.
int FolhaSugeridaParaRecomeco(TDM &dm, const QDate &inicio, const QDate &fim);

// Executes a book report (the book query already run) with its folhas: the
// first folha is that of a new printout of [inicio, fim] (`periodo` given:
// the assembly) or that of the recorded printout the lines are (none: the
// next folhas). Pages past the book's QDEFOLHAS are refused before any output,
// telling the pharmacist what to do. A new printout that passes is recorded
// before it is shown, and returned.
struct PeriodoImpresso {
    QDate inicio, fim;
    // Called once, as soon as the printout is recorded or refused and before
    // anything is shown (or at the end, when the report never got that far):
    // the preparation's end, so that its lock covers the record.
    std::function<void()> encerra;
};
std::optional<EmissaoLivro> ImprimeLivroComFolhas(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QString &relatorio,
                                                  const std::optional<PeriodoImpresso> &periodo);

// How far the book is: folhas used, its first record, when it is due at the
// sanitary authority (three months after its first record, or at once when it
// is full) and whether that date has passed.
struct SituacaoFolhas {
    QString codigo;
    int folhasDoLivro = 0; // 0: no limit
    int folhasUsadas = 0;  // the last folha given
    int proximaFolha = 1;
    QDate primeiroRegistro, ultimoRegistro; // first and last date the printouts cover
    QDate vencimento;                        // invalid while nothing is printed
    bool completo = false;
    bool vencido = false;
    QString texto() const;
};
SituacaoFolhas SituacaoDoLivro(TDM &dm, const QDate &hoje);

// Folhas no printout was given between two printouts, and folhas given twice.
QStringList LacunasESobreposicoes(const QList<EmissaoLivro> &emissoes);

// The printouts as a plain-text table with aligned columns.
QString TabelaEmissoes(const QList<EmissaoLivro> &emissoes);

// The closing term's values: the folhas used (1 to the last folha given) and
// the first and last date of the book's printouts.
QHash<QString, QVariant> ValoresDoTermo(TDM &dm);
