#include "book/preparacao/preparacao.h"
#include "book/regras/errosexecucao.h"
#include "book/registros/leituras.h"
#include "book/registros/numeracaolivro.h"
#include "book/preparacao/progresso.h"
#include "book/regras/regraslivro.h"
#include "book/regras/resumopreparacao.h"
#include "book/regras/textoslivro.h"
#include "config/erros.h"
#include "config/limites.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include "config/variantelivro.h"
#include "data/udm.h"
#include <QSet>
#include <algorithm>
#include <optional>
#include <limits>

namespace {
const QString CR = QStringLiteral("\r");

// The run stops: the book's numbers cannot go on. Caught by the run itself.
struct NumeracaoEsgotada {};

const QString kMsgNumeracaoEsgotada = QStringLiteral(
    "A numeração do livro passaria de 2147483646: a preparação foi interrompida.\rComece um novo livro em "
    "ARQUIVO/CONFIGURAÇÃO DO LIVRO.");

// A formula's key as one text.
QString ChaveDaFormula(const QString &estacao, const QString &npedido, const QString &nformula)
{
    return estacao + QLatin1Char('\x1f') + npedido + QLatin1Char('\x1f') + nformula;
}

void Marca(ClientDataSet &ds, const char *campo)
{
    ds.Edit();
    ds.FieldByName(QLatin1String(campo)).setAsString(QStringLiteral("S"));
    ds.Post();
}

class Preparacao {
public:
    Preparacao(TDM &dm, InterfaceUsuario &ui, ResumoPreparacao &resumo)
        : dm(dm), ui(ui), progresso(ui), resumo(resumo)
    {
    }

    MotivoPreparacao executa(const QDate &inicio, const QDate &fim, bool renumerar, const LivroEmPreparacao &livro,
                             QList<QByteArray> *linhas);

private:
    bool limpaNumeros(const QString &laboratorio);
    void tomaLimpeza();
    void leNumerosDoPeriodo();
    void percorrePedidos();
    void processaPedido();
    bool emGrupo(GrupoDeEscritas &grupo, int maximo, int &feitos);
    void numeraFormulas();
    int marcaComponentes();
    qint64 proximoNumero();
    std::optional<QList<QVariant>> atualizaFormula(const QString &sql, const ValoresSql &valores);
    bool gravaFormula(const QString &sql, const ValoresSql &valores, EscritaDeLinha escrita,
                      const QList<QPair<QString, QVariant>> &locais);
    void numeradaPorOutro(const ValoresSql &chave);
    void fechaPedidos();
    void escreveItens();
    void escreveItem();

    TDM &dm;
    InterfaceUsuario &ui;
    GuardaProgresso progresso;
    ResumoPreparacao &resumo;
    QString dataInicial, dataFinal; // as the statements take them
    QDate inicioPeriodo, fimPeriodo; // as the selections bind them
    QString codigoLivro;
    QString laboratorioDaLoja;
    bool limpa = false;   // a renumbering's clear ran (or, in a preview, would)
    QSet<QString> limpas; // the formulas it takes (ChaveDaFormula)
    bool previa = false;
    qint64 numero = 0; // the running number; past the 32-bit range it stops the run
    QSet<qint64> numerosDoPeriodo; // already carried by formulas of the period in this book
    QList<FaixaNumeros> ocupados;  // carried or held anywhere else in the book
    int contador = 0; // orders walked, for the progress

    // What a group of writes given up must find again: the walk goes back to
    // the group's first order with the run as it was there.
    struct Retorno {
        int pedido = 0; // RecNo
        qint64 numero = 0;
        QSet<qint64> numerosDoPeriodo;
        ResumoPreparacao resumo;
        int contador = 0;
    };
    Retorno marcaRetorno() const;
    void volta(const Retorno &r);
    [[noreturn]] void bloqueado(const Retorno &inicio, const EscritaDeLinha &escrita, const EFirebirdError &erro);
};

// Clears the number of every formula of the period whose laboratory is the
// store's laboratory, exactly as the walk compares it. False when the database refuses. The
// formulas it takes are known first (limpas): the walk takes the clear into
// them as it serves them. A preview only works them out.
bool Preparacao::limpaNumeros(const QString &laboratorio)
{
    limpa = true;
    limpas.clear();
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PEDIFORM.ESTACAO, PEDIFORM.NPEDIDO, PEDIFORM.NFORMULA from PEDIFORM join PEDIDOS P on "
                       "P.ESTACAO = PEDIFORM.ESTACAO and P.NPEDIDO = PEDIFORM.NPEDIDO where P.DATAPEDIDO between ? and ? "
                       "and ")
            + CondicaoDaLimpeza(laboratorio),
        {inicioPeriodo, fimPeriodo});
    for (const QList<QVariant> &l : r.linhas)
        limpas.insert(ChaveDaFormula(l.value(0).toString(), l.value(1).toString(), l.value(2).toString()));
    if (previa)
        return true;
    try {
        dm.sqlcon1.executa(
            QStringLiteral("Update PEDIFORM set LIVRO = null, CODLIVRO = null where "
                           "PEDIFORM.ESTACAO||PEDIFORM.NPEDIDO =(Select PEDIDOS.ESTACAO||PEDIDOS.NPEDIDO from PEDIDOS "
                           "where (PEDIFORM.ESTACAO = PEDIDOS.ESTACAO and  PEDIFORM.NPEDIDO = PEDIDOS.NPEDIDO ) and "
                           "(DATAPEDIDO between '")
            + dataInicial + QStringLiteral("' and '") + dataFinal + QStringLiteral("')) ")
            + QStringLiteral("and ") + CondicaoDaLimpeza(laboratorio));
    } catch (const EErro &e) {
        if (EncerraExecucao(e))
            throw; // not the statement's fault: the general error report says what happened
        ui.mostraMensagem(QStringLiteral("Erro ao tentar limpar código dos pedidos!"));
        return false;
    }
    return true;
}

// The clear taken into the current order's formulas as the walk serves them:
// the period may have been read before the clear ran (or, in a preview,
// instead of it).
void Preparacao::tomaLimpeza()
{
    ClientDataSet &formulas = dm.cdsPediform;
    if (limpas.isEmpty() || !formulas.Active())
        return;
    for (formulas.First(); !formulas.Eof(); formulas.Next()) {
        if (!limpas.contains(ChaveDaFormula(Texto(formulas, "ESTACAO"), Texto(formulas, "NPEDIDO"), Texto(formulas, "NFORMULA"))))
            continue;
        if (formulas.FieldByName(QStringLiteral("LIVRO")).IsNull() && formulas.FieldByName(QStringLiteral("CODLIVRO")).IsNull())
            continue;
        formulas.AtualizaLinhaAtual({{QStringLiteral("LIVRO"), QVariant()}, {QStringLiteral("CODLIVRO"), QVariant()}});
    }
    formulas.First();
}

MotivoPreparacao Preparacao::executa(const QDate &inicio, const QDate &fim, bool renumerar,
                                     const LivroEmPreparacao &livro, QList<QByteArray> *linhas)
{
    codigoLivro = livro.codigo;
    laboratorioDaLoja = livro.laboratorio.daLoja();
    previa = dm.EmPrevia();
    dataInicial = DataSql(inicio);
    dataFinal = DataSql(fim);
    inicioPeriodo = inicio;
    fimPeriodo = fim;
    if (renumerar && !limpaNumeros(livro.laboratorio.aLimpar()))
        return MotivoPreparacao::LimpezaRecusada;
    // After the clear: the numbers it freed may be given again, the others not.
    ocupados = livro.ocupados;
    if (LivroNumeraFormulas() && livro.primeiroNumero > 0) {
        numero = livro.primeiroNumero; // as the start decided it over the whole book
    } else {
        const qint64 maior = MaiorNumeroDoLivro(dm, codigoLivro);
        numero = PrimeiroNumeroDaPreparacao(livro.numeroInicial, maior, renumerar, livro.primeiroNumeroSubstituido);
        if (!LivroNumeraFormulas()) // item lines add one before each number
            numero = std::max(livro.numeroInicial, maior);
    }
    resumo.codigoLivro = codigoLivro;
    resumo.conteudoLivro = DescricaoConteudoLivro();
    resumo.farmaciaDeMinas = !LivroNumeraFormulas();

    ClientDataSet &pedidos = dm.cdsPedidos;
    pedidos.Close();
    dm.sqldsPedidos.DefineComando(ComandoPedidosDoPeriodo(), ValoresDoPeriodo(inicio, fim));
    // The walk\'s formulas, components (and items) from one selection each.
    dm.ServeDetalhesDoPeriodo(inicio, fim, resumo.farmaciaDeMinas);
    dm.AbrePedidosDoPeriodo();
    // A preparation decided at its start that the period has orders; the run
    // on its own decides here.
    if (pedidos.RecordCount() == 0 && !livro.pedidosConferidos) {
        ui.mostraAviso(kTituloSemPedidos, kMsgSemPedidos);
        ui.mostraMensagem(ComandoPedidosDaPreparacao(inicio, fim));
        fechaPedidos();
        return MotivoPreparacao::SemPedidos;
    }

    pedidos.First();
    progresso.mostra(QStringLiteral("Preparando Livro"), pedidos.RecordCount());

    // The store's lines were deleted before the run (not yet, in a preview):
    // its cached copy starts empty.
    dm.LivroSC.Close();
    dm.LivroSC.AbreComLinhasGuardadas(QStringLiteral("Select ") + CamposLivroSC
                                          + QStringLiteral(" from LIVROSC where LOJA = '") + EscapaSql(CnpjLoja)
                                          + QLatin1Char('\''),
                                      {}, {});

    if (!resumo.farmaciaDeMinas)
        leNumerosDoPeriodo();
    try {
        percorrePedidos();
    } catch (const NumeracaoEsgotada &) {
        progresso.oculta();
        ui.mostraMensagem(kMsgNumeracaoEsgotada);
        fechaPedidos();
        dm.LivroSC.Close();
        return MotivoPreparacao::NumeracaoEsgotada;
    }

    progresso.oculta();
    ui.processaMensagensPendentes();
    fechaPedidos();
    dm.DadosGer.Close();
    if (resumo.farmaciaDeMinas) {
        if (linhas)
            *linhas = dm.LivroSC.LinhasGuardadasGravadas();
        dm.LivroSC.Close();
    }
    return MotivoPreparacao::Concluida;
}

// The orders, formulas, components and items datasets.
void Preparacao::fechaPedidos()
{
    dm.cdsPediform.Close();
    dm.cdsPedidos.Close();
    dm.cdsCompedid.Close();
    dm.cdsItens.Close();
}

// The numbers this book already has in the period: a new number skips them, so
// a second run over the period, or a renumbering that keeps some numbers, never
// gives a number twice.
void Preparacao::leNumerosDoPeriodo()
{
    numerosDoPeriodo.clear();
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select f.CODLIVRO, f.ESTACAO, f.NPEDIDO, f.NFORMULA from PEDIFORM f join PEDIDOS p on "
                       "p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO where p.DATAPEDIDO between ? and ? and "
                       "f.LIVRO = ? and f.CODLIVRO is not null"),
        {inicioPeriodo, fimPeriodo, codigoLivro});
    for (const QList<QVariant> &linha : r.linhas)
        // A preview's clear did not run: the numbers it would free are not kept.
        if (!limpas.contains(ChaveDaFormula(linha[1].toString(), linha[2].toString(), linha[3].toString())))
            numerosDoPeriodo.insert(linha[0].toLongLong());
}

// A formula that another program numbered between the walk's reading and
// the numbering statement: counted, and its number, when it is of this book,
// is not given again.
void Preparacao::numeradaPorOutro(const ValoresSql &chave)
{
    ++resumo.numeradasPorOutro;
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select LIVRO, CODLIVRO from PEDIFORM where ESTACAO = ? and NPEDIDO = ? and NFORMULA = ?"), chave);
    if (r.linhas.isEmpty())
        return;
    const QList<QVariant> &gravada = r.linhas.first();
    dm.cdsPediform.AtualizaLinhaAtual({{QStringLiteral("LIVRO"), gravada.value(0)}, {QStringLiteral("CODLIVRO"), gravada.value(1)}});
    if (gravada.value(0).toString() == codigoLivro && gravada.value(1).isValid())
        numerosDoPeriodo.insert(gravada.value(1).toLongLong());
}

// A direct UPDATE of the current formula, bringing the row back as the
// database then holds it; nothing when it found no row, or in a preview (not
// sent). A refusal raises the database's error.
std::optional<QList<QVariant>> Preparacao::atualizaFormula(const QString &sql, const ValoresSql &valores)
{
    QList<ComandoAplicacao> comandos(1);
    ComandoAplicacao &c = comandos.first();
    c.sql = sql + QStringLiteral(" RETURNING ") + dm.cdsPediform.ListaRetorno();
    c.valores = valores;
    dm.sqlcon1.aplica(comandos);
    if (!c.aceito)
        throw EFirebirdError(c.erro, c.causa);
    if (std::none_of(c.retorno.cbegin(), c.retorno.cend(), [](const QVariant &v) { return !v.isNull(); }))
        return std::nullopt;
    return c.retorno;
}

// A formula's number or clear: in a preview taken into the row only, in a
// group taken into the group (and the row), else written at once and the row
// taken as the database left it. False when the statement found no row.
bool Preparacao::gravaFormula(const QString &sql, const ValoresSql &valores, EscritaDeLinha escrita,
                              const QList<QPair<QString, QVariant>> &locais)
{
    ClientDataSet &formulas = dm.cdsPediform;
    if (previa) {
        formulas.AtualizaLinhaAtual(locais);
        return true;
    }
    if (dm.Agrupando()) {
        escrita.tabela = QStringLiteral("PEDIFORM");
        escrita.chave = {formulas.FieldByName(QStringLiteral("ESTACAO")).Value(),
                         formulas.FieldByName(QStringLiteral("NPEDIDO")).Value(),
                         formulas.FieldByName(QStringLiteral("NFORMULA")).Value()};
        dm.AgrupaNumeracao(escrita, locais);
        return true;
    }
    const std::optional<QList<QVariant>> linha = atualizaFormula(sql, valores);
    if (!linha)
        return false;
    formulas.TomaRetornoNaLinhaAtual(*linha);
    return true;
}

// The next number of the book: the running number, past those the period
// already carries and those held anywhere else in the book.
qint64 Preparacao::proximoNumero()
{
    for (qint64 livre = ProximoLivre(ocupados, numero); livre != numero || numerosDoPeriodo.contains(numero);
         livre = ProximoLivre(ocupados, numero))
        numero = livre != numero ? livre : numero + 1;
    if (numero > kNumeroMaximo)
        throw NumeracaoEsgotada();
    return numero;
}

// The orders walked in groups: the writes of whole orders go to the
// database as one statement (data/grupoescritas.h). A group the database
// refuses (a row's own data, a formula another program numbered meanwhile, a
// lock past the timeout) is done again order by order, each order a group,
// and an order whose own group is refused is written one write at a time, as
// it always was: its messages, its numbers and its refusals are the ones it
// always had. A preview, and the item lines of the state programme, write
// each row by itself.
void Preparacao::percorrePedidos()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    contador = 0;
    if (previa || resumo.farmaciaDeMinas) {
        while (!pedidos.Eof())
            processaPedido();
        return;
    }
    GrupoDeEscritas grupo(dm.sqlcon1);
    EscritasEmGrupo emGrupos(dm, &grupo);
    while (!pedidos.Eof()) {
        const Retorno inicio = marcaRetorno();
        int feitos = 0;
        if (emGrupo(grupo, std::numeric_limits<int>::max(), feitos))
            continue;
        volta(inicio);
        for (int i = 0; i < feitos && !pedidos.Eof(); ++i) {
            const Retorno esta = marcaRetorno();
            int um = 0;
            if (emGrupo(grupo, 1, um))
                continue;
            volta(esta);
            dm.AgrupaEscritas(nullptr);
            processaPedido();
            dm.AgrupaEscritas(&grupo);
        }
    }
}

// Walks orders into the group, from the current one, up to `maximo` of them
// or until the group is big enough to go, and sends it. False when the group
// was given up (nothing of it written); `feitos`: the orders it walked.
bool Preparacao::emGrupo(GrupoDeEscritas &grupo, int maximo, int &feitos)
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    const Retorno inicio = marcaRetorno();
    feitos = 0;
    bool esgotada = false;
    try {
        while (!pedidos.Eof() && feitos < maximo && (feitos == 0 || grupo.tamanho() < GrupoDeEscritas::kLimiarEnvio)) {
            ++feitos;
            processaPedido();
        }
    } catch (const GrupoRecusado &) {
        dm.DesfazGrupo();
        return false;
    } catch (const NumeracaoEsgotada &) {
        esgotada = true; // the formulas numbered before it are written
    }
    const QList<EscritaDeLinha> escritas = grupo.escritas();
    const ResultadoGrupo r = dm.EnviaGrupo();
    if (!r.aceito) {
        const EFirebirdError erro(r.erro, r.causa);
        if (erro.esperaDeBloqueioEsgotada() && r.escritaRecusada >= 0)
            bloqueado(inicio, escritas[r.escritaRecusada], erro);
        // The connection, the server or a stop end the run.
        if (EncerraExecucao(erro) && !erro.esperaDeBloqueioEsgotada())
            throw erro;
        return false;
    }
    if (esgotada)
        throw NumeracaoEsgotada();
    // The send put the served formulas back: the current order is served again.
    if (!pedidos.Eof())
        pedidos.VaiPara(pedidos.RecNo());
    return true;
}

// Another program holds a row of an order past the lock timeout: the orders
// before it are written, as they were before the wait, and the run ends
// naming it, having waited once.
void Preparacao::bloqueado(const Retorno &inicio, const EscritaDeLinha &escrita, const EFirebirdError &erro)
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    const QString estacao = escrita.chave.value(0).toString();
    const QString npedido = escrita.chave.value(1).toString();
    volta(inicio);
    try {
        while (!pedidos.Eof() && !(Texto(pedidos, "ESTACAO") == estacao && Texto(pedidos, "NPEDIDO") == npedido))
            processaPedido();
        dm.EnviaGrupo(); // refused, it leaves nothing: the run ends all the same
    } catch (const GrupoRecusado &) {
        dm.DesfazGrupo();
    }
    throw PedidoBloqueado(estacao, npedido, erro);
}

Preparacao::Retorno Preparacao::marcaRetorno() const
{
    return {dm.cdsPedidos.RecNo(), numero, numerosDoPeriodo, resumo, contador};
}

void Preparacao::volta(const Retorno &r)
{
    numero = r.numero;
    numerosDoPeriodo = r.numerosDoPeriodo;
    resumo = r.resumo;
    contador = r.contador;
    dm.cdsPedidos.VaiPara(r.pedido);
}

// One order: shown, its formulas numbered and marked (or its item lines
// written), then the next order made current.
void Preparacao::processaPedido()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ui.progressoPosicao(++contador);
    ui.progressoPedido(QStringLiteral("Data: ") + DataLivro(pedidos.FieldByName(QStringLiteral("DATAPEDIDO")).AsDate())
                       + QStringLiteral("   Pedido: ") + Texto(pedidos, "ESTACAO") + QLatin1Char('.')
                       + Texto(dm.cdsPediform, "NPEDIDO"));
    ui.processaMensagensPendentes();
    if (limpa && !Texto(pedidos, "ESTACAO").isEmpty())
        tomaLimpeza();
    const bool participa = PedidoParticipa(Texto(pedidos, "ENDER1"), Texto(pedidos, "ENDER2"));
    if (!participa)
        ++resumo.pedidosSemEndereco;
    try {
        if (participa && !resumo.farmaciaDeMinas)
            numeraFormulas();
        else if (participa)
            escreveItens();
    } catch (const EErro &e) {
        // Another program holds a row of this order past the lock timeout.
        if (!e.esperaDeBloqueioEsgotada())
            throw;
        throw PedidoBloqueado(Texto(pedidos, "ESTACAO"), Texto(pedidos, "NPEDIDO"), e);
    }
    pedidos.Next();
    ui.processaMensagensPendentes();
}

// The formulas of the current order that belong to the store's laboratory:
// the order and the components are marked, the formula numbered or cleared.
void Preparacao::numeraFormulas()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &formulas = dm.cdsPediform;
    const QString estacao = Texto(pedidos, "ESTACAO");
    const QString npedido = Texto(pedidos, "NPEDIDO");
    while (formulas.Active() && !formulas.Eof() && Texto(formulas, "ESTACAO") == estacao
           && Texto(formulas, "NPEDIDO") == npedido) {
        if (LaboratorioDaLoja(Texto(formulas, "LABORATORIO"), laboratorioDaLoja)) {
            if (!previa) // a preview takes only what the lines read
                Marca(pedidos, "JANOLIVRO");
            // A formula left without components has no book line: it takes no
            // number (nor a clear) until a later run finds its components.
            const bool temComponentes = marcaComponentes() > 0;

            const bool numerada = ConteudoNumera(Texto(formulas, "USASUBSTCONTR") == QLatin1String("S"));

            // The formula's key as the statements compare it: texts, as the
            // number and the book code go too.
            const ValoresSql chave{Texto(formulas, "ESTACAO"), Texto(formulas, "NPEDIDO"), Texto(formulas, "NFORMULA")};
            if (!temComponentes) {
            } else if (!numerada) {
                // The row as the statement leaves it (another program's
                // trigger included): the assembly reads it. A formula gone
                // meanwhile is cleared in the walk's rows all the same.
                const QList<QPair<QString, QVariant>> limpa{{QStringLiteral("LIVRO"), QStringLiteral("")},
                                                           {QStringLiteral("CODLIVRO"), 0}};
                if (!gravaFormula(QStringLiteral("UPDATE PEDIFORM SET LIVRO = '' , CODLIVRO = 0 WHERE ESTACAO = ? and "
                                                 "Npedido = ? and NFormula = ?"),
                                  chave, {{}, false, {}, {QStringLiteral("LIVRO"), QStringLiteral("CODLIVRO")}, {QStringLiteral(""), 0}, false},
                                  limpa))
                    formulas.AtualizaLinhaAtual(limpa);
            } else if (TiraEspacos(Texto(formulas, "CODLIVRO")).isEmpty()) {
                // Only a formula without a number gets one; 0 counts as a number.
                // The statement checks it again: a formula numbered meanwhile
                // by another program keeps its number, and this one is not used.
                const qint64 n = proximoNumero();
                if (gravaFormula(QStringLiteral("UPDATE PEDIFORM SET LIVRO = ? , CODLIVRO = ? WHERE ESTACAO = ? "
                                                "and Npedido = ? and NFormula = ? and CODLIVRO is null"),
                                 ValoresSql{codigoLivro, QString::number(n)} + chave,
                                 {{}, false, {}, {QStringLiteral("LIVRO"), QStringLiteral("CODLIVRO")}, {codigoLivro, n}, true},
                                 {{QStringLiteral("LIVRO"), codigoLivro}, {QStringLiteral("CODLIVRO"), int(n)}})) {
                    resumo.numeroDado(n);
                    numero = n + 1;
                } else {
                    numeradaPorOutro(chave);
                }
            }
        }
        formulas.Next();
        ui.processaMensagensPendentes();
    }
}

// Marks the current formula's components as booked; a controlled one marks
// the order and the formula as using controlled substances. Returns how many
// components the formula has.
int Preparacao::marcaComponentes()
{
    ClientDataSet &formulas = dm.cdsPediform;
    ClientDataSet &componentes = dm.cdsCompedid;
    const QString estacao = Texto(formulas, "ESTACAO");
    const QString npedido = Texto(formulas, "NPEDIDO");
    const QString nformula = Texto(formulas, "NFORMULA");
    int quantos = 0;
    while (componentes.Active() && !componentes.Eof() && Texto(componentes, "ESTACAO") == estacao
           && Texto(componentes, "NPEDIDO") == npedido && Texto(componentes, "NFORMULA") == nformula) {
        ++quantos;
        const bool controlada = Texto(componentes, "CONTROLADA").startsWith(QLatin1Char('S'));
        if (previa) {
            // The lines read the formula's mark only: the order's and the
            // components' marks are not worked out.
            if (controlada && Texto(formulas, "USASUBSTCONTR") != QLatin1String("S"))
                formulas.AtualizaLinhaAtual({{QStringLiteral("USASUBSTCONTR"), QStringLiteral("S")}});
            componentes.Next();
            ui.processaMensagensPendentes();
            continue;
        }
        if (controlada) {
            Marca(dm.cdsPedidos, "USASUBSTCONTR");
            Marca(formulas, "USASUBSTCONTR");
        }
        try {
            Marca(componentes, "JANOLIVRO");
        } catch (const EErro &e) {
            // A lock past the timeout, the connection, the disk: the run ends
            // here (the refused change is not sent again with every component).
            if (EncerraExecucao(e))
                throw;
            ++resumo.marcasRecusadas;
            const QString est = Texto(componentes, "ESTACAO");
            const QString ped = Texto(componentes, "NPEDIDO");
            ui.mostraMensagem(QStringLiteral("Não foi possível salvar os dados!") + CR
                              + QStringLiteral("Favor localizar o pedido ") + est + QLatin1Char('.') + ped
                              + QStringLiteral(" e verificar se há algum problema nos dados fornecidos.") + CR
                              + QStringLiteral("Classe    : ") + e.classe() + CR + QStringLiteral("Mensagem  : ")
                              + e.mensagem() + CR + QStringLiteral("Nº Pedido : ") + est + QLatin1Char('.') + ped
                              + QLatin1Char('.') + Texto(componentes, "NFORMULA"));
        }
        componentes.Next();
        ui.processaMensagensPendentes();
    }
    return quantos;
}

// Farmácia de Minas: one book line per item of the current order.
void Preparacao::escreveItens()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &itens = dm.cdsItens;
    const QString estacao = Texto(pedidos, "ESTACAO");
    const QString npedido = Texto(pedidos, "NPEDIDO");
    while (itens.Active() && !itens.Eof() && Texto(itens, "ESTACAO") == estacao
           && Texto(itens, "NPEDIDO") == npedido) {
        escreveItem();
        itens.Next();
        ui.processaMensagensPendentes();
    }
}

void Preparacao::escreveItem()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &itens = dm.cdsItens;
    ClientDataSet &livro = dm.LivroSC;
    livro.Append();
    ++numero;
    if (numero > kNumeroMaximo)
        throw NumeracaoEsgotada();
    auto poe = [&livro](const char *campo, const QString &valor) {
        livro.FieldByName(QLatin1String(campo)).setAsString(valor);
    };
    const QString uf = Texto(pedidos, "UFCONSELHO");
    poe("CONTROLADO", QStringLiteral(" "));
    poe("CODLIVRO", codigoLivro);
    livro.FieldByName(QStringLiteral("NUMERO")).setAsInteger(int(numero));
    livro.FieldByName(QStringLiteral("DATA")).setAsDate(pedidos.FieldByName(QStringLiteral("DATAPEDIDO")).AsDate());
    poe("NOMECLIENTE", Texto(pedidos, "NOME") + QStringLiteral(" (para: ") + Texto(pedidos, "PACIENTE")
                           + QLatin1Char(')'));
    poe("COMPLEMENTO", Texto(pedidos, "FONEPACIENTE"));
    poe("MEDICO", Texto(pedidos, "MEDICO") + QStringLiteral(" (") + Texto(pedidos, "CONSELHOPROFISSIONAL")
                      + QStringLiteral(": ") + Texto(pedidos, "CRM") + QLatin1Char('/') + uf + QLatin1Char(')'));
    if (uf.size() >= 2)
        poe("CRM", TextoConselho(Texto(pedidos, "CONSELHOPROFISSIONAL"), Texto(pedidos, "CRM"), uf, false));
    poe("NPEDIDO", Texto(itens, "ESTACAO") + QLatin1Char('.') + Texto(itens, "NPEDIDO"));
    poe("PRESCRICOES", Texto(itens, "DESCRICAO") + QStringLiteral("   Qde:")
                           + QuantidadeInteira(itens.FieldByName(QStringLiteral("QDE")).AsFloat())
                           + QLatin1Char(' ') + Texto(itens, "UNIDADE"));
    poe("CONFERIDO", QStringLiteral("S"));
    try {
        livro.Post();
        resumo.linhaGravada(numero);
    } catch (const EErro &e) {
        if (EncerraExecucao(e))
            throw;
        ++resumo.linhasRecusadas;
        ui.mostraMensagem(QStringLiteral("3) Erro tentando salvar registro na tabela LivroSC.") + CR
                          + QStringLiteral("Loja......: ") + Texto(livro, "LOJA") + CR
                          + QStringLiteral("CodLivro: ") + Texto(livro, "CODLIVRO") + CR
                          + QStringLiteral("Número...: ") + Texto(livro, "NUMERO"));
        // The refused line is dropped from the cached copy (the lines already
        // written stay in the table), so it is not sent again with the next one.
        livro.EmptyDataSet();
    }
}

} // namespace

MotivoPreparacao PreparaLivros(TDM &dm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim, bool renumerar,
                               const LivroEmPreparacao &livro, ResumoPreparacao &resumo, QList<QByteArray> *linhas)
{
    Preparacao p(dm, ui, resumo);
    return p.executa(inicio, fim, renumerar, livro, linhas);
}

void ApagaDadosAntesDaPreparacao(TDM &dm)
{
    dm.sqlcon1.executa(QStringLiteral("delete from COMPEDID where (COMPONENTE is NULL) or COMPONENTE = ''"));
    dm.sqlcon1.executa(QStringLiteral("delete from LIVROSC  where LOJA = '") + EscapaSql(CnpjLoja)
                       + QLatin1Char('\''));
}
