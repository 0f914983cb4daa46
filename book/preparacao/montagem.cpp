#include "book/preparacao/montagem.h"
#include "book/registros/consultascache.h"
#include "book/regras/errosexecucao.h"
#include "book/registros/leituras.h"
#include "book/preparacao/logerroslivro.h"
#include "book/regras/pedidosdoperiodo.h"
#include "book/preparacao/progresso.h"
#include "book/regras/resumopreparacao.h"
#include "book/regras/textoslivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "reports/urm.h"

namespace {
const QString CR = QStringLiteral("\r");

class Montagem {
public:
    Montagem(TDM &dm, InterfaceUsuario &ui, ResumoPreparacao &resumo, const ApoioDaMontagem &apoio)
        : dm(dm), ui(ui), progresso(ui), resumo(resumo), apoio(apoio), log(dm.EmPrevia()), proprias(dm),
          consultas(apoio.consultas ? *apoio.consultas : proprias)
    {
    }
    bool executa(const QDate &inicio, const QDate &fim, const QString &codigo);

private:
    void selecionaPedidos(const QDate &inicio, const QDate &fim);
    void lancaFormula();
    QString prescricao(bool &temComponentes);
    void gravaLinha(const QString &endereco, const QString &prescricao);
    void linhaRecusada();
    void enviaLinhas();
    void gravaSozinha(const EscritaDeLinha &linha);

    TDM &dm;
    InterfaceUsuario &ui;
    GuardaProgresso progresso;
    ResumoPreparacao &resumo;
    const ApoioDaMontagem &apoio;
    LogErrosLivro log;
    ConsultasDaMontagem proprias;
    ConsultasDaMontagem &consultas;
    QString codigoLivro;
    int totalPedidos = 0, contador = 0;
    // The lines go to the database in groups (data/grupoescritas.h); the
    // summary's count of lines written as it stood when the group began.
    GrupoDeEscritas *grupo = nullptr;
    ResumoPreparacao resumoDoGrupo;
};

void Montagem::selecionaPedidos(const QDate &inicio, const QDate &fim)
{
    dm.cdsPedidos.Close();
    dm.cdsPediform.Close();
    dm.cdsCompedid.Close();

    dm.sqldsPedidos.DefineComando(ComandoPedidosDoPeriodo(), ValoresDoPeriodo(inicio, fim));
    // Opening the orders selects the first order's formulas and components,
    // served with every other order's from one selection each; in a
    // preparation the orders are those the run left.
    dm.ServeDetalhesDoPeriodo(inicio, fim, false);
    dm.AbrePedidosDoPeriodo();
}

bool Montagem::executa(const QDate &inicio, const QDate &fim, const QString &codigo)
{
    selecionaPedidos(inicio, fim);
    codigoLivro = Corta(codigo, 3);
    // The book's header is the store's: the general data is pointed at its row
    // (closed, for the report to open).
    SelecionaDadosGerDaLoja(dm);

    // Only this store's lines: the other stores' books keep theirs. A
    // preparation deleted them before its run; a preview deletes nothing.
    if (!apoio.linhasApagadas && !dm.EmPrevia())
        dm.sqlcon1.executa(QStringLiteral("DELETE FROM LIVROSC where LOJA = '") + EscapaSql(CnpjLoja)
                           + QLatin1Char('\''));
    // The store has no lines now: the cached copy starts empty, unread.
    dm.LivroSC.Close();
    dm.LivroSC.AbreComLinhasGuardadas(QStringLiteral("Select ") + CamposLivroSC
                                          + QStringLiteral(" from LIVROSC where LOJA = '") + EscapaSql(CnpjLoja)
                                          + QLatin1Char('\''),
                                      {}, {});

    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &formulas = dm.cdsPediform;
    // The lines of whole orders go together; a preview writes none.
    GrupoDeEscritas linhas(dm.sqlcon1);
    if (!dm.EmPrevia() && linhas.aceitaInsercoes()) {
        grupo = &linhas;
        resumoDoGrupo = resumo;
    }
    EscritasEmGrupo emGrupos(dm, grupo);
    totalPedidos = pedidos.RecordCount();
    progresso.mostra(QStringLiteral("Montando Livro"), totalPedidos);
    while (!pedidos.Eof()) {
        ui.progressoPosicao(++contador);
        while (formulas.Active() && !formulas.Eof()) {
            if (Texto(formulas, "LIVRO") == codigoLivro
                && formulas.FieldByName(QStringLiteral("CODLIVRO")).AsInteger() > 0)
                lancaFormula();
            formulas.Next();
            ui.processaMensagensPendentes();
        }
        if (grupo && grupo->tamanho() >= GrupoDeEscritas::kLimiarEnvio)
            enviaLinhas();
        pedidos.Next();
        ui.processaMensagensPendentes();
    }
    if (grupo)
        enviaLinhas();

    progresso.oculta();
    formulas.Close();
    pedidos.Close();
    dm.cdsCompedid.Close();
    if (apoio.linhas)
        *apoio.linhas = dm.LivroSC.LinhasGuardadasGravadas();
    dm.LivroSC.Close();
    resumo.consultasRecusadas = int(log.linhas().size());
    bool mostraLivro = true;
    if (!log.linhas().isEmpty()) {
        QString texto;
        for (const QString &l : log.linhas())
            texto += l + QLatin1Char('\n');
        ui.mostraAviso(QStringLiteral("INSERIR NOME DO CLIENTE NO LIVRO "), texto);
        mostraLivro = false;
    }
    log.fecha();
    return mostraLivro;
}

// The components of the current formula, with their lots, and the ending.
QString Montagem::prescricao(bool &temComponentes)
{
    ClientDataSet &formulas = dm.cdsPediform;
    ClientDataSet &componentes = dm.cdsCompedid;
    const bool datasDoLote = ConfiguracaoSim(DataValidadeOuFabricacao);
    QString texto;
    temComponentes = false;
    while (componentes.Active() && !componentes.Eof()) {
        temComponentes = true;
        const QString componente = Texto(componentes, "COMPONENTE");
        const QString fornecedor = Texto(componentes, "FORNECEDOR");
        const QString lote = Texto(componentes, "LOTE");
        QString fabricacao, validade;
        QDate fab, val;
        if (consultas.compra(componente, fornecedor, lote, fab, val)) {
            fabricacao = Corta(DataLivro(fab), 10);
            validade = Corta(DataLivro(val), 10);
        }

        if (!texto.isEmpty())
            texto += QStringLiteral(", ");
        texto += TextoComponente(Texto(componentes, "COMPONENTEDIG"),
                                 componentes.FieldByName(QStringLiteral("QDEDIG")).AsFloat(),
                                 Texto(componentes, "UNIDDIG"));
        if (datasDoLote)
            texto += TextoDatasLote(fabricacao, validade);
        componentes.Next();
        ui.processaMensagensPendentes();
    }
    return texto + FinalPrescricao(formulas.FieldByName(QStringLiteral("VOLUMETOTAL")).AsFloat(),
                                   Texto(formulas, "UNIDADE"), Texto(formulas, "FORMAFARMA"),
                                   formulas.FieldByName(QStringLiteral("QDECAPSULAS")).AsInteger(),
                                   formulas.FieldByName(QStringLiteral("QDEROTULOS")).AsInteger(),
                                   Texto(formulas, "POSOLOGIA"));
}

// One booked formula: its prescription, the customer's address, its line.
void Montagem::lancaFormula()
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &formulas = dm.cdsPediform;
    ui.progressoPedido(QStringLiteral("Data: ")
                       + DataLivro(pedidos.FieldByName(QStringLiteral("DATAPEDIDO")).AsDate())
                       + QStringLiteral("   Pedido: ") + Texto(pedidos, "ESTACAO") + QLatin1Char('.')
                       + Texto(formulas, "NPEDIDO"));
    ui.processaMensagensPendentes();

    bool temComponentes = false;
    const QString texto = prescricao(temComponentes);

    const QString nomeCompleto = Texto(pedidos, "NOME");
    const QString nome = Corta(nomeCompleto, 40);
    const QString fone = Corta(Texto(pedidos, "FONE"), 30);
    QString endereco = Corta(Texto(pedidos, "ENDER1") + QLatin1Char(' ') + Texto(pedidos, "ENDER2"), 40);
    QString complemento, cidade, estado;

    ClienteAchado cliente;
    int achados = 0;
    try {
        achados = consultas.clientes(nomeCompleto, fone, cliente);
    } catch (const EErro &e) {
        if (EncerraExecucao(e))
            throw; // the look-up could not run at all: not this customer's failure
        log.registra(nome + QStringLiteral(" - Pedido: ") + Texto(pedidos, "ESTACAO") + QLatin1Char('.')
                     + Texto(pedidos, "NPEDIDO") + QStringLiteral("- Fórmula ") + Texto(formulas, "NFORMULA"));
        return;
    }
    if (achados == 1 && cliente.nome == nome && cliente.fone == fone && temComponentes) {
        endereco = Corta(cliente.endereco, 40);
        complemento = Corta(QStringLiteral("- ") + cliente.complemento, 40);
        cidade = Corta(QStringLiteral("- ") + cliente.cidade, 30);
        estado = Corta(QStringLiteral("- ") + cliente.estado, 4);
    } else if (temComponentes) {
        ++resumo.clientesNaoEncontrados;
    }
    // The number was given (and stamped on the prescription): a formula whose
    // components were removed since keeps its line, with no prescription.
    if (!temComponentes)
        ++resumo.linhasSemPrescricao;
    gravaLinha(endereco + QLatin1Char(' ') + complemento + QLatin1Char(' ') + cidade + QLatin1Char(' ') + estado,
               temComponentes ? texto : QString());
}

void Montagem::gravaLinha(const QString &endereco, const QString &prescricao)
{
    ClientDataSet &pedidos = dm.cdsPedidos;
    ClientDataSet &formulas = dm.cdsPediform;
    ClientDataSet &livro = dm.LivroSC;
    auto poe = [&livro](const char *campo, const QString &valor) {
        livro.FieldByName(QLatin1String(campo)).setAsString(valor);
    };
    const bool controlada = Texto(formulas, "USASUBSTCONTR") == QLatin1String("S");
    livro.Append();
    poe("CODLIVRO", codigoLivro);
    livro.FieldByName(QStringLiteral("NUMERO")).setAsInteger(formulas.FieldByName(QStringLiteral("CODLIVRO")).AsInteger());
    livro.FieldByName(QStringLiteral("DATA")).setAsDate(pedidos.FieldByName(QStringLiteral("DATAPEDIDO")).AsDate());
    poe("NOMECLIENTE", Texto(pedidos, "PACIENTE"));
    poe("ENDERECO", endereco);
    poe("COMPLEMENTO", QStringLiteral("Fone: ") + Texto(pedidos, "FONEPACIENTE"));
    poe("MEDICO", Texto(pedidos, "MEDICO"));
    poe("CRM", TextoConselho(Texto(pedidos, "CONSELHOPROFISSIONAL"), Texto(pedidos, "CRM"),
                             Texto(pedidos, "UFCONSELHO"), true));
    poe("NPEDIDO", Texto(formulas, "ESTACAO") + QLatin1Char('.') + Texto(formulas, "NPEDIDO") + QLatin1Char('.')
                       + Texto(formulas, "NFORMULA"));
    poe("PRESCRICOES", prescricao);
    poe("CONFERIDO", controlada ? Texto(formulas, "CONFERIDO") : QStringLiteral("S"));
    poe("CONTROLADO", controlada ? QStringLiteral("S") : QStringLiteral(" "));
    try {
        livro.Post();
        resumo.linhaGravada(formulas.FieldByName(QStringLiteral("CODLIVRO")).AsInteger());
    } catch (const GrupoRecusado &) {
        // Every line's values fit a group; one that did not would end the
        // assembly here with the lines of its group unwritten.
        dm.DesfazGrupo();
        throw EDatabaseError(QStringLiteral("A book line could not go with the others to the database"));
    } catch (const EErro &e) {
        // The connection, the disk or a lock, not the book's configuration: the
        // assembly ends with one message and shows no partial book.
        if (EncerraExecucao(e))
            throw;
        linhaRecusada();
    }
}

// A line the database refused for its own data: told, and the assembly goes on.
void Montagem::linhaRecusada()
{
    ++resumo.linhasRecusadas;
    ui.mostraMensagem(QStringLiteral("Erro tentando salvar registro no LIVRO DE RECEITUÁRIO.") + CR
                      + QStringLiteral("Sugestão: Confira os campos \"LIVRO\" e \"Nº ULT. FÓRMULA\"") + CR
                      + QStringLiteral("na tela ARQUIVO/CONFIGURAÇÃO DO LIVRO deste módulo."));
    progresso.oculta();
    // The refused line is dropped from the cached copy, so it is not sent
    // again with the next line; the run goes on with the next formula.
    dm.LivroSC.EmptyDataSet();
    progresso.mostra(QStringLiteral("Montando Livro"), totalPedidos);
    ui.progressoPosicao(contador);
}

// The group's lines sent together. A group the database refuses (a line's own
// data) is written line by line, each line as it would have gone alone: the
// refused ones told, the others written.
void Montagem::enviaLinhas()
{
    const QList<EscritaDeLinha> escritas = grupo->escritas();
    const ResultadoGrupo r = dm.EnviaGrupo();
    if (!r.aceito) {
        const EFirebirdError erro(r.erro, r.causa);
        if (EncerraExecucao(erro))
            throw erro;
        resumo.linhasGravadas = resumoDoGrupo.linhasGravadas;
        resumo.primeiroNumeroLivro = resumoDoGrupo.primeiroNumeroLivro;
        resumo.ultimoNumeroLivro = resumoDoGrupo.ultimoNumeroLivro;
        for (const EscritaDeLinha &e : escritas)
            gravaSozinha(e);
    }
    resumoDoGrupo = resumo;
}

void Montagem::gravaSozinha(const EscritaDeLinha &linha)
{
    ClientDataSet &livro = dm.LivroSC;
    QList<ComandoAplicacao> comandos{GrupoDeEscritas::comandoSozinho(linha, livro.ListaRetorno())};
    ComandoAplicacao &c = comandos.first();
    dm.sqlcon1.aplica(comandos);
    if (!c.aceito) {
        const EDatabaseError erro(QStringLiteral("Must apply updates before refreshing data\r") + c.erro, c.causa);
        if (EncerraExecucao(erro))
            throw erro;
        linhaRecusada();
        return;
    }
    QList<QVariant> chave;
    for (const QString &k : Tabela(QStringLiteral("LIVROSC")).chave)
        chave << linha.valores.value(linha.colunas.indexOf(k));
    if (livro.Active())
        livro.TomaRetornoPorChave(chave, c.retorno);
    resumo.linhaGravada(linha.valores.value(linha.colunas.indexOf(QStringLiteral("NUMERO"))).toLongLong());
}
} // namespace

bool MontaLivrosPorPeriodo(TDM &dm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                           const QString &codigoLivro, ResumoPreparacao &resumo, const ApoioDaMontagem &apoio)
{
    Montagem m(dm, ui, resumo, apoio); // creates the log file first: without it nothing is touched
    return m.executa(inicio, fim, codigoLivro);
}
