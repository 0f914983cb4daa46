/*
 * Builds database scenarios for book-preparation tests and runs the preparation against them.
 * CenarioLivro queues INSERT statements for stores, labs, orders, formulas, components and items,
 * and executes them only on grava or gravaPor. pedido stores the station and order number and
 * formula stores the formula number, so they must be called before the formula, componente and
 * item rows that reuse those keys. BaseLivro resets the globals, creates the data and report
 * modules and publishes them through the global DM, DM2 and RM pointers. It then runs
 * PreparacaoLivro with a question handler driven by the test interface and reads the resulting
 * tables back as text rows.
 */
#include "comum/cenariolivro.h"
#include "book/preparacao/preparacaolivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/regional.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"

namespace {
// Overrides entries of base with entries of extra, matching column names case-insensitively; the
// base spelling of the name is kept. Extra entries that match nothing are appended at the end.
// Example: base {("QDE",30)} with extra {("qde",60),("LOTE","X")} gives {("QDE",60),("LOTE","X")}.
Valores Junta(Valores base, const Valores &extra)
{
    for (const auto &e : extra) {
        bool trocou = false;
        for (auto &b : base)
            if (b.first.compare(e.first, Qt::CaseInsensitive) == 0) {
                b.second = e.second;
                trocou = true;
            }
        if (!trocou)
            base << e;
    }
    return base;
}

// TABLAB columns are always formatted as text without a lookup. Any other column must be in the
// table definition, otherwise EDatabaseError is thrown while the statement is being built, before
// any SQL runs.
TipoCampo TipoDe(const QString &tabela, const QString &coluna)
{
    if (tabela.compare(QLatin1String("TABLAB"), Qt::CaseInsensitive) == 0)
        return TipoCampo::Texto;
    for (const DefCampo &d : Tabela(tabela).campos)
        if (d.nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return d.tipo;
    throw EDatabaseError(QStringLiteral("no column %1.%2").arg(tabela, coluna));
}
}

// The literal for each value is formatted by its column type, and the columns appear in the order
// given. The statement is only queued in m_sqls; nothing reaches the database here.
CenarioLivro &CenarioLivro::insere(const QString &tabela, const Valores &valores)
{
    QStringList colunas, literais;
    for (const auto &v : valores) {
        colunas << v.first;
        literais << LiteralSql(v.second, TipoDe(tabela, v.first));
    }
    m_sqls << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, colunas.join(QStringLiteral(", ")), literais.join(QStringLiteral(", ")));
    return *this;
}

CenarioLivro &CenarioLivro::loja(const QString &cnpj, const QString &codigoLivro, int numeroInicial)
{
    return insere(QStringLiteral("DADOSGER"), {{QStringLiteral("CGC"), cnpj},
                                              {QStringLiteral("CODIGOLIVRO"), codigoLivro},
                                              {QStringLiteral("NUMEROINICIAL"), numeroInicial}});
}

CenarioLivro &CenarioLivro::laboratorio(const QString &cnpj, const QString &laboratorio)
{
    return insere(QStringLiteral("TABLAB"), {{QStringLiteral("LOJA"), cnpj}, {QStringLiteral("LABORATORIO"), laboratorio}});
}

// The station and order number are remembered before inserting, because formula, componente and
// item take their keys from them. Any extra column replaces the matching default.
CenarioLivro &CenarioLivro::pedido(const QString &est, int nped, const QDate &data, const Valores &extra)
{
    estacao = est;
    npedido = nped;
    return insere(QStringLiteral("PEDIDOS"),
                  Junta({{QStringLiteral("ESTACAO"), est},
                         {QStringLiteral("NPEDIDO"), nped},
                         {QStringLiteral("DATAPEDIDO"), data},
                         {QStringLiteral("TIPOPEDIDO"), QStringLiteral("Pedido")},
                         {QStringLiteral("MEDICO"), QStringLiteral("Dr. Paulo Souza")},
                         {QStringLiteral("CONSELHOPROFISSIONAL"), QStringLiteral("CRM")},
                         {QStringLiteral("CRM"), QStringLiteral("12345")},
                         {QStringLiteral("UFCONSELHO"), QStringLiteral("MG")},
                         {QStringLiteral("NOME"), QStringLiteral("ANA LIMA")},
                         {QStringLiteral("FONE"), QStringLiteral("3133334444")},
                         {QStringLiteral("PACIENTE"), QStringLiteral("Ana Lima")},
                         {QStringLiteral("FONEPACIENTE"), QStringLiteral("31999990000")},
                         {QStringLiteral("ENDER1"), QStringLiteral("Rua A, 10")},
                         {QStringLiteral("ENDER2"), QStringLiteral("Centro")}},
                        extra));
}

CenarioLivro &CenarioLivro::formula(int nform, const Valores &extra)
{
    // Recorded so that the following componente calls attach to this formula.
    nformula = nform;
    return insere(QStringLiteral("PEDIFORM"), Junta({{QStringLiteral("ESTACAO"), estacao},
                                                     {QStringLiteral("NPEDIDO"), npedido},
                                                     {QStringLiteral("NFORMULA"), nform},
                                                     {QStringLiteral("FORMAFARMA"), QStringLiteral("CAPSULA")},
                                                     {QStringLiteral("QDECAPSULAS"), 30},
                                                     {QStringLiteral("QDEROTULOS"), 1},
                                                     {QStringLiteral("VOLUMETOTAL"), 0.0},
                                                     {QStringLiteral("POSOLOGIA"), QStringLiteral("1 ao dia")}},
                                                    extra));
}

CenarioLivro &CenarioLivro::componente(const QString &nome, double qde, const QString &unidade, const Valores &extra)
{
    // The typed columns (COMPONENTEDIG, QDEDIG, UNIDDIG) receive the same values as the actual
    // ones unless extra overrides them.
    return insere(QStringLiteral("COMPEDID"), Junta({{QStringLiteral("ESTACAO"), estacao},
                                                     {QStringLiteral("NPEDIDO"), npedido},
                                                     {QStringLiteral("NFORMULA"), nformula},
                                                     {QStringLiteral("COMPONENTE"), nome},
                                                     {QStringLiteral("COMPONENTEDIG"), nome},
                                                     {QStringLiteral("QDE"), qde},
                                                     {QStringLiteral("QDEDIG"), qde},
                                                     {QStringLiteral("UNID"), unidade},
                                                     {QStringLiteral("UNIDDIG"), unidade},
                                                     {QStringLiteral("CONTROLADA"), QStringLiteral("N")}},
                                                    extra));
}

// Keyed only by the current order, not by the formula. It takes no extra values, so only these six
// columns are set.
CenarioLivro &CenarioLivro::item(const QString &codprod, const QString &descricao, double qde, const QString &unidade)
{
    return insere(QStringLiteral("ITENS"), {{QStringLiteral("ESTACAO"), estacao},
                                           {QStringLiteral("NPEDIDO"), npedido},
                                           {QStringLiteral("CODPROD"), codprod},
                                           {QStringLiteral("DESCRICAO"), descricao},
                                           {QStringLiteral("QDE"), qde},
                                           {QStringLiteral("UNIDADE"), unidade}});
}

void CenarioLivro::grava()
{
    // Sends the whole queue to the environment in one call, and skips the call when nothing is
    // queued. The queue is cleared afterwards so a later grava does not repeat the inserts.
    if (!m_sqls.isEmpty())
        m_amb.executa(m_sqls);
    m_sqls.clear();
}

// Runs the statements one at a time, in queue order, on the given connection. If executa throws,
// the loop stops and the queue is left uncleared.
void CenarioLivro::gravaPor(ConexaoFirebird &conexao)
{
    for (const QString &sql : m_sqls)
        conexao.executa(sql);
    m_sqls.clear();
}

// The globals are reset before the regional settings and constant fields are applied. CnpjLoja is
// set to kLoja so the store matches the filter used by livro(). The report project is installed
// before the modules are created.
BaseLivro::BaseLivro()
{
    ReiniciaGlobais();
    DefineRegionais(ConfiguracoesRegionais{});
    AtribuiCamposConstantes();
    CnpjLoja = kLoja;
    CodEstacao = QStringLiteral("01");
    ConteudoLivro = QStringLiteral("COMPLETO");
    amb.instalaProjetoRelatorios();
    criaModulos();
}

// dm must exist before rm, because LigaDados binds the report module to it. The global pointers
// are set only after each module has been created.
void BaseLivro::criaModulos()
{
    dm = std::make_unique<TDM>(ui);
    dm->DataModuleCreate();
    dm2 = std::make_unique<TDM2>();
    dm2->DataModuleCreate();
    DM2 = dm2.get();
    rm = std::make_unique<TRM>(ui);
    rm->LigaDados(*dm);
    DM = dm.get();
    RM = rm.get();
}

// The global pointers are cleared first so no code can reach a module that is being destroyed. The
// modules are then destroyed in the reverse order of creation: rm, dm2, dm.
void BaseLivro::fechaModulos()
{
    DM = nullptr;
    DM2 = nullptr;
    RM = nullptr;
    rm.reset();
    dm2.reset();
    dm.reset();
}

// Resets the globals again so the next test starts from the same state the constructor sets up.
BaseLivro::~BaseLivro()
{
    fechaModulos();
    ReiniciaGlobais();
}

namespace {
// The restart folha, as the window asks it: through the test interface.
class PerguntasTeste : public PerguntasPreparacao {
public:
    explicit PerguntasTeste(InterfaceTeste &ui) : m_ui(ui) {}
    // Shows the refusal text to the test interface and offers the suggested folha as the default.
    // Whatever optional number the interface returns is passed back to the preparation.
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &recusa) override
    {
        return m_ui.pedeNumero(QStringLiteral("Folhas do livro"), recusa.texto, recusa.folhaSugerida);
    }

private:
    InterfaceTeste &m_ui;
};
} // namespace

ResultadoPreparacao BaseLivro::prepara(const QDate &inicio, const QDate &fim, bool renumerar)
{
    // Uses 0 for the last field of the request.
    return prepara(PedidoPreparacao{inicio, fim, renumerar, 0});
}

ResultadoPreparacao BaseLivro::prepara(const PedidoPreparacao &pedido)
{
    // Each call builds a new question handler and a new preparation. The summary is saved even
    // when the preparation is refused.
    PerguntasTeste perguntas(ui);
    PreparacaoLivro preparacao(*dm, *dm2, *rm, ui, perguntas);
    const ResultadoPreparacao r = preparacao.executa(pedido);
    resumo = preparacao.resumo();
    if (r.recusada())
        r.mostra(ui); // as the window shows a refusal
    return r;
}

// colunas is placed verbatim into the select list. Only rows for kLoja are returned, ordered by
// NUMERO.
QStringList BaseLivro::livro(const QString &colunas) const
{
    return amb.linhas(QStringLiteral("select ") + colunas + QStringLiteral(" from LIVROSC where LOJA = '") + kLoja
                      + QStringLiteral("' order by NUMERO"));
}

QStringList BaseLivro::tabelas() const
{
    QStringList l;
    // The rows of the seven queries are concatenated in this fixed order, and each query is
    // ordered by its key columns, so two runs produce comparable lists.
    for (const char *sql :
         {"select ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO, USASUBSTCONTR from PEDIFORM order by 1, 2, 3",
          "select ESTACAO, NPEDIDO, JANOLIVRO, USASUBSTCONTR from PEDIDOS order by 1, 2",
          "select ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, JANOLIVRO from COMPEDID order by 1, 2, 3, 4",
          "select LOJA, CODLIVRO, NUMERO, NPEDIDO from LIVROSC order by 1, 2, 3",
          "select ID, CODLIVRO, FOLHAINICIAL, FOLHAFINAL, NUMEROINICIAL, NUMEROFINAL from RMG_EMISSOES order by 1",
          "select LOJA, CODLIVRO, PROXIMAFOLHA from RMG_LIVROS order by 1, 2",
          "select LOJA, DATAINICIAL, DATAFINAL, CONCLUIDA from RMG_PREPARACAO order by 1"})
        l << amb.linhas(QString::fromLatin1(sql));
    return l;
}
