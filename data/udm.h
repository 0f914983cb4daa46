#pragma once
// The main data module: the connection to the main database and every dataset
// over it, with the hooks that keep the order's formulas, items and
// components selected and write posted rows back at once.
#include "data/clientdataset.h"
#include "data/detalhesdoperiodo.h"
#include "data/firebird.h"
#include "data/grupoescritas.h"
#include <memory>
#include <optional>

class InterfaceUsuario;

// A change the group cannot take came when the group held writes: the walk
// gives the group up and does its orders again, each write by itself.
struct GrupoRecusado {};

// A period's details as the hooks serve them to the walks (TDM::ServeDetalhesDoPeriodo).
struct PeriodoServido {
    QDate inicio, fim; // the period
    bool comItens = false;
    bool semComponentesVazios = false;
    ValoresSql pedido;  // the order whose formulas were served last
    ValoresSql formula; // the formula whose components were served last
    MemoriaDoPeriodo memoria; // (before the rows: it outlives them)
    bool guardaPedidos = false;      // the orders' rows are kept when they close
    std::optional<QList<QByteArray>> pedidos; // the orders as the first walk left them
    std::unique_ptr<LinhasDoPeriodo> formulas, componentes, itens;
};

// A period read once and held by whoever owns this (a preparation, through
// RetencaoDoPeriodo): the data module serves the walks from it while it is
// attached, and keeps nothing of it.
struct LeituraDoPeriodo {
    std::unique_ptr<PeriodoServido> servido;
    bool previa = false; // the walks write nothing (TDM::IniciaPrevia)
};

class TDM {
public:
    explicit TDM(InterfaceUsuario &ui);
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Client library from the location file; the main database string.
    void DataModuleCreate();

    ConexaoFirebird sqlcon1{QStringLiteral("TorvFDados")};

    ClientDataSet cdsPedidos;
    ClientDataSet cdsPediform;
    ClientDataSet cdsCompedid;
    ClientDataSet cdsItens;
    ClientDataSet DadosGer;
    ClientDataSet Usuarios;
    ClientDataSet Estacoes;
    ClientDataSet Clientes;
    ClientDataSet Compras;
    ClientDataSet LivroSC;
    ClientDataSet sqlLivroSC;
    ClientDataSet SQLQuery1; // general query: no declared columns, no resolver

    // The commands behind the client datasets: their statement text is the
    // dataset's CommandText.
    ClientDataSet &sqldsPedidos = cdsPedidos;
    ClientDataSet &sqldsPediform = cdsPediform;
    ClientDataSet &sqldsCompedid = cdsCompedid;
    ClientDataSet &sqldsItens = cdsItens;
    ClientDataSet &SQLDS_DadosGer = DadosGer;
    ClientDataSet &SQLDS_Usuarios = Usuarios;
    ClientDataSet &SQLDS_Estacoes = Estacoes;
    ClientDataSet &SQLDS_Clientes = Clientes;
    ClientDataSet &SQLDS_Compras = Compras;
    ClientDataSet &SQLDS_livroSC = LivroSC;
    ClientDataSet &SQLqryLivroSC = sqlLivroSC;

    // Hooks.
    void cdsPedidosAfterScroll(ClientDataSet &ds);
    void cdsPedidosBeforeClose(ClientDataSet &ds);
    void cdsPediformAfterScroll(ClientDataSet &ds);
    void cdsPediformBeforeClose(ClientDataSet &ds);
    void DadosGerAfterInsert(ClientDataSet &ds);
    void LivroSCAfterInsert(ClientDataSet &ds);
    void LivroSCPostError(ClientDataSet &ds, const EErro &erro);
    // cdsPedidosAfterPost, cdsPediformAfterPost, cdsCompedidAfterPost,
    // DadosGerAfterPost, LivroSCAfterPost: the same write-back.
    static void GravaERele(ClientDataSet &ds);
    // The hooks' write-back: GravaERele, or during a preview the change taken
    // into the rows without a write.
    void GravaOuAceita(ClientDataSet &ds);

    // Until the orders close, the hooks take the formulas of each order and
    // the components of each formula (and the items of each order when
    // `itens`) from one selection per table of the orders dated from `inicio`
    // to `fim`, read when the walk reaches the first of them, instead of a
    // selection per order and per formula. What the walk writes (posted marks,
    // the numbers of direct statements taken into the formulas' rows) goes
    // back into the rows served; what other programs change in them after
    // they were read is not seen.
    // `memoria`: what the rows may take in memory before they go to a file.
    void ServeDetalhesDoPeriodo(const QDate &inicio, const QDate &fim, bool itens,
                                qint64 memoria = MemoriaDoPeriodo::kPadrao);
    // The same for a preparation, held: the component rows that name no
    // component are left out, as the preparation deletes them before its run
    // walks (a preview reads the period before that delete).
    void ServeDetalhesDaPreparacao(const QDate &inicio, const QDate &fim, bool itens);
    // While a reading is attached (its owner holds it), the details served
    // outlive the close of the orders: a later walk of the same period (the
    // assembly after the run) is served from the same reading, with what the
    // earlier walk wrote, and reads nothing again. EsqueceDetalhesDoPeriodo
    // lets it go (its owner drops it: the end of a preparation).
    void PrendeLeitura(LeituraDoPeriodo &leitura) { m_leitura = &leitura; }
    // Opens cdsPedidos on its statement, the period's qualifying orders
    // (after ServeDetalhesDoPeriodo). While held, the first walk's orders are
    // kept as it left them when they close (its marks in them), and a later
    // walk of the same period opens on those rows, with the hooks of an open,
    // instead of selecting them again.
    void AbrePedidosDoPeriodo();
    void EsqueceDetalhesDoPeriodo();
    bool RetendoDetalhesDoPeriodo() const { return m_leitura != nullptr; }

    // A preview of a held period: the walks post and write as always, but
    // nothing reaches the database. A post is taken into the dataset's rows
    // (GravaOuAceita), what a walk changes is served to the next walk of the
    // preview only, and the orders are kept as they were read. When the
    // preview ends, the period's rows are again those read: the walks that
    // write are served what the database gave.
    // Only while a reading is held.
    void IniciaPrevia();
    void EncerraPrevia();
    bool EmPrevia() const { return m_leitura && m_leitura->previa; }

    // Writes in groups (data/grupoescritas.h), while a held period is
    // walked: the changes posted to the orders, formulas, components and book
    // lines, and the formulas' numbers (AgrupaNumeracao), go into the group
    // instead of to the database, and the rows take them at once; the rows
    // served to the walk keep them beside the rows read until the group is
    // sent. EnviaGrupo sends it: taken, the rows it wrote are the rows (those
    // a trigger changed read again); refused, nothing of it was written and
    // the rows are again as they were before it. A change the group cannot
    // take raises GrupoRecusado when the group holds writes already (they go
    // first), else goes by itself. Null: every write by itself.
    void AgrupaEscritas(GrupoDeEscritas *grupo);
    GrupoDeEscritas *Agrupando() const { return m_grupo; }
    ResultadoGrupo EnviaGrupo();
    // A formula's number or clear, by a direct statement of the run, into
    // the group; the current formula's row takes `valores` at once.
    void AgrupaNumeracao(const EscritaDeLinha &escrita, const QList<QPair<QString, QVariant>> &valores);
    // The group given up unsent (GrupoRecusado): as EnviaGrupo refused.
    void DesfazGrupo();
    // No group any more; what it held is dropped unsent (the walk ended by an error).
    void AbandonaGrupo() noexcept;


private:
    // The served details of an order of this date, read now if needed; null
    // when the date is outside the period.
    PeriodoServido *detalhesServidos(const QDate &data);
    // The reading served now: the held one, else the one walk's.
    std::unique_ptr<PeriodoServido> &servidos() { return m_leitura ? m_leitura->servido : m_daCaminhada; }
    // The rows of a detail dataset served for `chave`, as the database now
    // holds them, back into the period's rows before the dataset moves on.
    void devolve(ClientDataSet &ds, LinhasDoPeriodo *linhas, ValoresSql &chave);
    bool agrupa(ClientDataSet &ds);
    void releLinhas(ClientDataSet &ds, const QList<ValoresSql> &chaves);
    void tomaRelida(ClientDataSet &ds, const ValoresSql &chave, const QList<QVariant> &retorno);
    void desfazGrupo();
    LeituraDoPeriodo *m_leitura = nullptr; // held by its owner
    // The group being filled, and where each of its writes came from: the
    // dataset, the row and, for the orders, the row as it was before.
    GrupoDeEscritas *m_grupo = nullptr;
    struct OrigemDaEscrita {
        ClientDataSet *ds = nullptr;
        int linha = -1;
        QByteArray antes;
    };
    QList<OrigemDaEscrita> m_origens;
    std::unique_ptr<PeriodoServido> m_daCaminhada; // not held: until the orders close
    InterfaceUsuario &m_ui;
};

// Writes in groups for as long as it lives (null: each by itself).
class EscritasEmGrupo {
public:
    EscritasEmGrupo(TDM &dm, GrupoDeEscritas *grupo) : m_dm(dm) { m_dm.AgrupaEscritas(grupo); }
    ~EscritasEmGrupo() { m_dm.AbandonaGrupo(); }
    EscritasEmGrupo(const EscritasEmGrupo &) = delete;
    EscritasEmGrupo &operator=(const EscritasEmGrupo &) = delete;

private:
    TDM &m_dm;
};

// A preview for as long as it lives (book/preparacao/preparacaolivro.cpp).
class PreviaDoPeriodo {
public:
    explicit PreviaDoPeriodo(TDM &dm) : m_dm(dm) { m_dm.IniciaPrevia(); }
    ~PreviaDoPeriodo() { m_dm.EncerraPrevia(); }
    PreviaDoPeriodo(const PreviaDoPeriodo &) = delete;
    PreviaDoPeriodo &operator=(const PreviaDoPeriodo &) = delete;

private:
    TDM &m_dm;
};

// The client library named by "c:\torvenia\CaminhoGDS.txt" (first line, first
// 100 characters, plus "GDS32.DLL"), or "gds32.dll". A read error raises EInOutError.
QString BibliotecaClienteConfigurada();

// Connection parameters common to both connections.
void DefineParametrosPadrao(ConexaoFirebird &conexao);

inline TDM *DM = nullptr;

// The period's details of one preparation (its preview, run and assembly),
// read once and owned here for its life: the outermost holder attaches them to
// the data module and drops them when it ends, however it ends.
class RetencaoDoPeriodo {
public:
    explicit RetencaoDoPeriodo(TDM &dm) : m_dm(dm), m_dono(!dm.RetendoDetalhesDoPeriodo())
    {
        if (m_dono)
            m_dm.PrendeLeitura(m_leitura);
    }
    ~RetencaoDoPeriodo()
    {
        if (m_dono)
            m_dm.EsqueceDetalhesDoPeriodo();
    }
    RetencaoDoPeriodo(const RetencaoDoPeriodo &) = delete;
    RetencaoDoPeriodo &operator=(const RetencaoDoPeriodo &) = delete;

private:
    TDM &m_dm;
    bool m_dono;
    LeituraDoPeriodo m_leitura;
};
