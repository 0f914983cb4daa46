#pragma once
// One book preparation, the same from the period panel, from `livro
// preparar`, from the tests and from the benchmark. Its steps, in order:
//   1. inicia        the checks, each only reading (period, book, orders,
//                    records, folhas), then the database-wide lock, the
//                    book's values and numbers over the whole book
//                    (book/preparacao/conferenumeros.h) and the store's unfinished
//                    preparation;
//   2. confereEncaixe when the book goes to a file, or when the period could
//                    reach the folha limit (or the last folha a book has),
//                    the run and the assembly previewed from the period
//                    read once, with no write:
//                    their lines laid out, a book that would be full
//                    refused; the layout kept for the lines written;
//   3. guardaPeriodo the period in the station's PERIODO row;
//   4. marca         the store's mark, unfinished;
//   5. apagaDados    the confirmation's deletes;
//   6. numera        the run (formulas numbered and marked, or item lines);
//   7. monta         the assembly (the book's lines);
//   8. dispoeFolhas  the report laid out (the preview's layout when the lines
//                    written are those it laid out), its folhas checked;
//   9. registra      the printout recorded, with the next folha, at once;
//  10. encerra       the mark finished, the book checked, the lock let go;
//  11. apresenta     the summary made, the report shown or written to its
//                    file, then the summary.
// A book written to a file is painted on a thread of its own as soon as its
// layout is the one to print (after step 2 when the preview laid it out,
// else after step 8), while the next steps go on; the file takes its name in
// step 11, or is abandoned when the preparation does not get there.
// A refusal (steps 1 and 2) changes nothing; a failure before step 5 leaves
// no unfinished mark.
#include "book/registros/emissoes.h"
#include "book/registros/leituras.h"
#include "book/registros/livroloja.h"
#include "book/regras/motivopreparacao.h"
#include "book/regras/regrafolhas.h"
#include "book/registros/registrolivro.h"
#include "book/regras/regranumeracao.h"
#include "book/regras/resumopreparacao.h"
#include "book/registros/travapreparacao.h"
#include <QDate>
#include <QElapsedTimer>
#include <memory>
#include <optional>

class TDM;
class TDM2;
class TRM;
class InterfaceUsuario;
class RelatorioPreparado;
class ConsultasDaMontagem;
class PdfAntecipado;
class RetencaoDoPeriodo;
struct ResumoPreparacao;

// What the preparation asks of the one who started it. The window asks the
// pharmacist; `livro` answers from its options.
class PerguntasPreparacao {
public:
    virtual ~PerguntasPreparacao() = default;
    // The period begins before the book's latest printout ends (`recusa` says
    // why and suggests a folha): the folha to start the folhas again at, or
    // nothing to leave the preparation undone.
    virtual std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &recusa) = 0;
    // The checks passed and the period is stored: the run begins (the window
    // hides its period panel).
    virtual void iniciando() {}
};

struct PedidoPreparacao {
    QDate inicio, fim;
    bool renumerar = false;
    int folhaDeRecomeco = 0; // > 0: the folhas start again at this folha
    // Where the book goes: empty, shown to the user (the window's preview,
    // from which it may be printed or saved); a file name, written there as a
    // PDF (`livro preparar --pdf`).
    QString arquivoPdf;
};

class PreparacaoLivro {
public:
    PreparacaoLivro(TDM &dm, TDM2 &dm2, TRM &rm, InterfaceUsuario &ui, PerguntasPreparacao &perguntas);
    ~PreparacaoLivro();

    ResultadoPreparacao executa(const PedidoPreparacao &pedido);
    // Only the start (step 1), keeping the lock until this object ends.
    ResultadoPreparacao inicia(const PedidoPreparacao &pedido);

    const ResumoPreparacao &resumo() const { return m_resumo; }

private:
    ResultadoPreparacao confereEncaixe();
    void guardaPeriodo();
    void marca();
    void apagaDados();
    MotivoPreparacao numera(InterfaceUsuario &ui, ResumoPreparacao &resumo, QList<QByteArray> &linhas);
    ResultadoPreparacao monta(InterfaceUsuario &ui, ResumoPreparacao &resumo, QList<QByteArray> &linhas);
    ResultadoPreparacao dispoeFolhas(const QList<QByteArray> *linhas);
    void registra();
    void encerra();
    void apresenta(const ResultadoPreparacao &resultado);
    // Starts painting the laid-out book into the PDF file asked for, while
    // the preparation goes on (nothing when the book is shown instead).
    void antecipaPdf();
    // The time since the previous step ended, kept in the summary under `nome`.
    void etapa(const char *nome);

    // The store's book read (RegistroDoLivro: its row, printouts, next folha
    // and mark), refused when it is not configured.
    ResultadoPreparacao leLivro();
    // The folhas rule for the period; `pergunta`: the pharmacist may be asked
    // for a folha to start again at (else the one already chosen holds).
    ResultadoPreparacao folhasDoPeriodo(bool pergunta);
    QString relatorio() const;

    TDM &m_dm;
    TDM2 &m_dm2;
    TRM &m_rm;
    InterfaceUsuario &m_ui;
    PerguntasPreparacao &m_perguntas;
    PedidoPreparacao m_pedido;
    TravaPreparacao m_trava;
    RegistroDoLivro m_registro; // read before the lock, then under it
    LivroDaLoja m_livro;        // m_registro's, as the steps take it
    LaboratorioLido m_laboratorio;
    std::unique_ptr<RetencaoDoPeriodo> m_leitura; // the period, read once for the preview, the run and the assembly
    std::unique_ptr<ConsultasDaMontagem> m_consultas;
    QList<QByteArray> m_linhasDispostas; // the lines m_relatorio laid out, when they came from a preview
    DecisaoFolhas m_folhas;
    DecisaoNumeracao m_numeracao; // the run's first number and what it skips, decided at the start
    EmissaoLivro m_emissao; // the printout being made: its first folha decided at the start
    bool m_registrada = false; // m_emissao was recorded
    std::unique_ptr<RelatorioPreparado> m_relatorio;
    // The book's PDF painted while the rest goes on, once its layout is the
    // one to print; declared after m_relatorio, so it stops painting first.
    std::unique_ptr<PdfAntecipado> m_pdf;
    ResumoPreparacao m_resumo;
    QElapsedTimer m_relogio;
};
