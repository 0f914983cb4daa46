// The start of a preparation: the checks that must pass before anything is
// stored or deleted, the database-wide lock that lets one station at a time
// prepare a book, whatever the store, and the preparation's mark that tells
// an interrupted book from a complete one.
#include "book/relatorios/comandosrelatorio.h"
#include "book/relatorios/livronatela.h"
#include "book/registros/marcapreparacao.h"
#include "book/preparacao/preparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/regras/resumopreparacao.h"
#include "book/registros/verificacao.h"
#include "comum/cenariolivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);
const QString kOutraLoja = QStringLiteral("99888777000166");

class InicioPreparacaoTeste : public ::testing::Test, public BaseLivro {
protected:
    // A second station: its own data module, so its own connection.
    std::unique_ptr<TDM> outraEstacao()
    {
        auto outra = std::make_unique<TDM>(ui);
        outra->DataModuleCreate();
        return outra;
    }
    // An order of the period with one formula and one component.
    void pedidoDoPeriodo(int npedido = 1, const QDate &data = QDate(2024, 3, 2))
    {
        cenario.pedido(QStringLiteral("01"), npedido, data).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
    }
    // The start of a preparation at a station (its own data module), kept
    // alive, with the lock it took, until the test drops it.
    std::unique_ptr<PreparacaoLivro> preparacao(TDM &estacao)
    {
        return std::make_unique<PreparacaoLivro>(estacao, *dm2, *rm, ui, perguntas);
    }
    ResultadoPreparacao inicia(PreparacaoLivro &p, const QDate &inicio, const QDate &fim)
    {
        return p.inicia(PedidoPreparacao{inicio, fim, false, 0});
    }
    struct SemPerguntas : PerguntasPreparacao {
        std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
    } perguntas;
    QString marca() const
    {
        return amb.linhas(QStringLiteral("select LOJA || '|' || CODLIVRO || '|' || DATAINICIAL || '|' || DATAFINAL || '|' || "
                                         "ESTACAO || '|' || coalesce(CONCLUIDA, 'aberta') from RMG_PREPARACAO"))
            .join(QLatin1Char('/'));
    }
};

struct CasoInicio {
    const char *nome;
    const char *dadosGer; // values of the store's DADOSGER row; empty: no row
    QDate inicio, fim;
    QString recusa;
    MotivoPreparacao motivo;
};

class ChecagensTeste : public InicioPreparacaoTeste, public ::testing::WithParamInterface<CasoInicio> {};

TEST_P(ChecagensTeste, RecusaAntesDeGuardarOuApagarOuAceita)
{
    const CasoInicio &c = GetParam();
    if (*c.dadosGer)
        amb.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL, QDEFOLHAS) values ('%1', %2)")
                        .arg(kLoja, QLatin1String(c.dadosGer) + (QByteArray(c.dadosGer).count(',') < 2 ? ", null" : "")));
    pedidoDoPeriodo(1, kInicio);
    cenario.grava();
    auto p = preparacao(*dm);
    const ResultadoPreparacao r = inicia(*p, c.inicio, c.fim);
    EXPECT_EQ(r.texto.section(QLatin1Char('\r'), 0, 1), c.recusa.section(QLatin1Char('\r'), 0, 1));
    EXPECT_EQ(r.motivo, c.motivo);
    // The lock only for a preparation that may go on; the mark comes later,
    // once the period is stored.
    EXPECT_EQ(dm->sqlcon1.retendo(), c.recusa.isEmpty());
    EXPECT_EQ(marca(), QString());
}

using M = MotivoPreparacao;
INSTANTIATE_TEST_SUITE_P(
    Casos, ChecagensTeste,
    ::testing::Values(CasoInicio{"SemLinha", "", kInicio, kFim, kMsgLivroNaoConfigurado, M::LivroNaoConfigurado},
                      CasoInicio{"CodigoVazio", "'', 100", kInicio, kFim, kMsgLivroNaoConfigurado, M::LivroNaoConfigurado},
                      CasoInicio{"CodigoEmBranco", "'   ', 100", kInicio, kFim, kMsgLivroNaoConfigurado,
                                 M::LivroNaoConfigurado},
                      CasoInicio{"CodigoNulo", "null, 100", kInicio, kFim, kMsgLivroNaoConfigurado, M::LivroNaoConfigurado},
                      CasoInicio{"SemNumero", "'A01', null", kInicio, kFim, kMsgLivroNaoConfigurado, M::LivroNaoConfigurado},
                      CasoInicio{"NumeroZero", "'A01', 0", kInicio, kFim, kMsgLivroNaoConfigurado, M::LivroNaoConfigurado},
                      CasoInicio{"FolhasNegativas", "'A01', 100, -5", kInicio, kFim, kMsgLivroNaoConfigurado,
                                 M::LivroNaoConfigurado},
                      CasoInicio{"FolhasDemais", "'A01', 100, 2147483647", kInicio, kFim, kMsgLivroNaoConfigurado,
                                 M::LivroNaoConfigurado},
                      CasoInicio{"PeriodoInvertido", "'A01', 100", kFim, kInicio, kMsgPeriodoInvertido,
                                 M::PeriodoInvertido},
                      CasoInicio{"MesSemPedidos", "'A01', 100", QDate(2025, 1, 1), QDate(2025, 1, 31), kMsgSemPedidos,
                                 M::SemPedidos},
                      CasoInicio{"UmDia", "'A01', 100", kInicio, kInicio, QString(), M::Concluida},
                      CasoInicio{"Configurado", "'A01', 100, 0", kInicio, kFim, QString(), M::Concluida}),
    [](const auto &info) { return std::string(info.param.nome); });

// A mistyped month: the store's lines, the components without a name and the
// numbers stay as they were; the refusal is the run's own warning and query.
TEST_F(InicioPreparacaoTeste, PeriodoSemPedidosNaoMudaNadaEMostraOAvisoEAConsulta)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1, {{QStringLiteral("LIVRO"), QStringLiteral("A01")}, {QStringLiteral("CODLIVRO"), 7}})
        .componente(QString(QLatin1String("")), 1, QStringLiteral("g"))
        // Orders of the month that do not qualify (no prescriber) count as none.
        .pedido(QStringLiteral("01"), 2, QDate(2025, 1, 10), {{QStringLiteral("MEDICO"), QString()}}).formula(1)
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 7}})
        .grava();
    auto p = preparacao(*dm);
    const ResultadoPreparacao r = inicia(*p, QDate(2025, 1, 1), QDate(2025, 1, 31));
    ASSERT_TRUE(r.recusada());
    r.mostra(ui);
    ASSERT_EQ(ui.mensagens.size(), 2);
    EXPECT_EQ(ui.mensagens[0].tipo, QStringLiteral("aviso"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Tombario: Não há pedidos neste período!!!"));
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral"));
    EXPECT_EQ(ui.mensagens[1].texto, ComandoPedidosDaPreparacao(QDate(2025, 1, 1), QDate(2025, 1, 31)));
    EXPECT_TRUE(ui.mensagens[1].texto.contains(QStringLiteral("between '01/01/2025' and '01/31/2025'")));
    EXPECT_EQ(livro(), QStringList{QStringLiteral("7|")});
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from COMPEDID")), QStringLiteral("1"));
    EXPECT_EQ(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM where NPEDIDO = 1")), QStringLiteral("7"));
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from PEDIDOS where JANOLIVRO = 'S'")), QStringLiteral("0"));
    EXPECT_EQ(marca(), QString());
    EXPECT_FALSE(dm->sqlcon1.retendo());
}

// The assembly rewrites ErrosLivro.txt: when it cannot be created the
// preparation does not start (before, numbers and marks were committed and the
// lines deleted, and then the assembly stopped).
TEST_F(InicioPreparacaoTeste, LogDeErrosQueNaoPodeSerCriadoImpedeOInicio)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    ASSERT_TRUE(QDir(amb.raiz()).mkdir(QStringLiteral("ErrosLivro.txt"))); // a folder in its place
    auto p = preparacao(*dm);
    EXPECT_THROW(inicia(*p, kInicio, kFim), EInOutError);
    EXPECT_FALSE(dm->sqlcon1.retendo());
    EXPECT_EQ(marca(), QString());

    // The state programme's book writes no log: it is not asked for.
    ProgramaFarmaciaDeMinas = QStringLiteral("S");
    EXPECT_TRUE(inicia(*p, kInicio, kFim).concluida());
}

// The check that the log can be created opens it as the assembly does: a
// link at its name pointing nowhere does not create a file where it points.
TEST_F(InicioPreparacaoTeste, ConferirOLogNaoSegueUmLink)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    const QString alvo = amb.caminho(QStringLiteral("criado-pelo-link"));
    ASSERT_TRUE(QFile::link(alvo, amb.caminho(QStringLiteral("ErrosLivro.txt"))));
    auto p = preparacao(*dm);
    EXPECT_TRUE(inicia(*p, kInicio, kFim).concluida());
    EXPECT_FALSE(QFile::exists(alvo));
}

// One preparation at a time in the whole database: a second station is
// refused at once, whatever its store, with the station, user and store that
// prepare; the refused station's store keeps everything.
TEST_F(InicioPreparacaoTeste, UmaPreparacaoDeCadaVezNoBanco)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100).loja(kOutraLoja, QStringLiteral("B01"), 1);
    pedidoDoPeriodo();
    cenario.grava();
    NomeUsuario = QStringLiteral("ANA");
    auto estacao2 = outraEstacao();
    {
        auto primeira = preparacao(*dm);
        ASSERT_TRUE(inicia(*primeira, kInicio, kFim).concluida());

        auto segunda = preparacao(*estacao2);
        CodEstacao = QStringLiteral("03");
        for (const QString &loja : {kLoja, kOutraLoja}) {
            CnpjLoja = loja;
            const ResultadoPreparacao r = inicia(*segunda, kInicio, kFim);
            EXPECT_TRUE(r.texto.startsWith(kMsgOutraEstacaoPreparando + QStringLiteral(" (estação 01, usuário ANA, "
                                                                                        "loja 11.222.333/0001-44, desde ")))
                << r.texto.toStdString();
            EXPECT_EQ(r.motivo, MotivoPreparacao::OutraEstacao);
            EXPECT_FALSE(estacao2->sqlcon1.retendo());
        }
        EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("0"));
        CnpjLoja = kLoja;
        CodEstacao = QStringLiteral("01");
    }
    // Released: any station, any store, may prepare.
    CnpjLoja = kOutraLoja;
    auto depois = preparacao(*estacao2);
    EXPECT_TRUE(inicia(*depois, kInicio, kFim).concluida());
}

// The lock goes with the connection: a station whose connection ended (a
// killed run) leaves no lock behind, only its unfinished mark.
TEST_F(InicioPreparacaoTeste, ATravaVaiComAConexao)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    auto estacao2 = outraEstacao();
    auto primeira = preparacao(*estacao2);
    ASSERT_TRUE(inicia(*primeira, kInicio, kFim).concluida());
    estacao2->sqlcon1.desconecta();
    auto segunda = preparacao(*dm);
    EXPECT_TRUE(inicia(*segunda, kInicio, kFim).concluida());
}

// A whole preparation holds the lock while it writes the lines, checks the
// book and makes the summary; the lock is free when the report is shown and
// the mark says the preparation ended.
TEST_F(InicioPreparacaoTeste, APreparacaoLiberaATravaDepoisDaVerificacaoEAntesDoRelatorio)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    auto estacao2 = outraEstacao();
    bool livreNoRelatorio = false;
    QString concluidaNoRelatorio;
    ui.aoRelatorio = [&] {
        concluidaNoRelatorio =
            amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO where CONCLUIDA is not null"));
        auto segunda = preparacao(*estacao2);
        livreNoRelatorio = inicia(*segunda, kInicio, kFim).concluida();
    };
    ASSERT_TRUE(prepara(kInicio, kFim).concluida());
    EXPECT_EQ(livro(), QStringList{QStringLiteral("100|01.1.1")});
    EXPECT_TRUE(livreNoRelatorio);
    EXPECT_EQ(resumo.problemas, 0); // checked before the report, inside the lock
    EXPECT_FALSE(dm->sqlcon1.retendo());
    EXPECT_EQ(concluidaNoRelatorio, QStringLiteral("1"));
}

// Another program holds an uncommitted change of an order the run must mark:
// past the lock timeout the run ends, naming the order and the database's reason.
TEST_F(InicioPreparacaoTeste, PedidoBloqueadoEncerraARodadaDizendoQualE)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .pedido(QStringLiteral("01"), 1, QDate(2024, 3, 2)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"))
        .pedido(QStringLiteral("01"), 2, QDate(2024, 3, 3)).formula(1).componente(QStringLiteral("B"), 1, QStringLiteral("g"))
        .grava();
    auto outroPrograma = outraEstacao();
    outroPrograma->sqlcon1.executaRetendo(QStringLiteral("update PEDIDOS set NOME = NOME where NPEDIDO = 2"));
    dm->sqlcon1.defineEsperaBloqueio(2);
    try {
        prepara(kInicio, kFim);
        FAIL() << "the run went on past the locked order";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O pedido 01.2 está bloqueado por outro programa")))
            << e.mensagem().toStdString();
        EXPECT_GT(e.mensagem().count(QLatin1Char('\r')), 0); // the database's message follows
    }
    EXPECT_EQ(amb.valor(QStringLiteral("select JANOLIVRO from PEDIDOS where NPEDIDO = 1")), QStringLiteral("S"));
    outroPrograma->sqlcon1.liberaRetida();
}

// A run stopped during the assembly (a lost connection, a kill, a signal):
// the book is said to be incomplete when shown, and the check without dates
// looks at the prepared period, naming every formula without its line, until
// a preparation ends.
class InterrompeNaMontagem : public InterfaceTeste {
public:
    void progressoPosicao(int posicao) override
    {
        InterfaceTeste::progressoPosicao(posicao);
        if (!titulosProgresso.isEmpty() && titulosProgresso.last() == QLatin1String("Montando Livro") && posicao == 2)
            throw EFirebirdError(QStringLiteral("connection lost to database"));
    }
};

TEST_F(InicioPreparacaoTeste, MontagemInterrompidaDeixaOLivroIncompleto)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    for (int n = 1; n <= 3; ++n)
        pedidoDoPeriodo(n, QDate(2024, 3, n * 5));
    cenario.grava();
    InterrompeNaMontagem parada;
    {
        PreparacaoLivro p(*dm, *dm2, *rm, parada, perguntas);
        EXPECT_THROW(p.executa({kInicio, kFim, false, 0}), EFirebirdError);
    }
    // The lines go in groups of whole orders: the group that held the first
    // order's line was not sent when the assembly stopped.
    ASSERT_EQ(livro(), QStringList{});

    // Shown: the warning first, then the lines there are.
    EXPECT_TRUE(AvisaSeLivroIncompleto(*dm, ui));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Livro incompleto"));
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(
        QStringLiteral("O livro desta loja está incompleto: a preparação do período de 01/03/2024 a 31/03/2024")))
        << ui.mensagens[0].texto.toStdString();

    // Checked without dates: the prepared period, not the lines'.
    QStringList achados;
    for (const ProblemaLivro &p : VerificaLivro(*dm, std::nullopt, std::nullopt))
        achados << NomeProblema(p.tipo) + QLatin1Char(' ') + p.pedido;
    EXPECT_EQ(achados, (QStringList{QStringLiteral("Preparação inacabada "), QStringLiteral("Fórmula sem linha 01.1.1"),
                                    QStringLiteral("Fórmula sem linha 01.2.1"), QStringLiteral("Fórmula sem linha 01.3.1")}));
    EXPECT_EQ(PeriodoAVerificar(*dm), (QPair<QDate, QDate>(kInicio, kFim)));

    // A preparation that ends clears it.
    ui.mensagens.clear();
    ASSERT_TRUE(prepara(kInicio, kFim).concluida());
    EXPECT_EQ(livro().size(), 3);
    EXPECT_FALSE(AvisaSeLivroIncompleto(*dm, ui));
    EXPECT_TRUE(VerificaLivro(*dm, std::nullopt, std::nullopt).isEmpty());
}
// The station's interface database cannot store the period: nothing is
// deleted or marked, so the book is not called incomplete afterwards.
TEST_F(InicioPreparacaoTeste, PeriodoQueNaoPodeSerGuardadoNaoDeixaMarca)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100)
        .insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), kLoja}, {QStringLiteral("CODLIVRO"), QStringLiteral("A01")}, {QStringLiteral("NUMERO"), 7}});
    pedidoDoPeriodo();
    cenario.grava();
    dm2->SQLConnection1.desconecta();
    dm2->SQLConnection1.defineParametro(QStringLiteral("Database"), QStringLiteral("c:\\torvenia\\naoexiste\\torvenia.bd"));
    try {
        prepara(kInicio, kFim);
        FAIL() << "the preparation went on without its period";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("banco de dados de interface"))) << e.mensagem().toStdString();
    }
    EXPECT_EQ(marca(), QString());
    EXPECT_EQ(livro(), QStringList{QStringLiteral("7|")});
    EXPECT_FALSE(AvisaSeLivroIncompleto(*dm, ui));
    EXPECT_FALSE(dm->sqlcon1.retendo());
}

// The window's assembly of a period rewrites the store's lines: while another
// station prepares, it does nothing and says who prepares.
TEST_F(InicioPreparacaoTeste, MontagemDaJanelaEsperaAPreparacaoDeOutraEstacao)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    amb.executa(QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO) values ('%1', 'A01', 7)").arg(kLoja));
    NomeUsuario = QStringLiteral("ANA");
    auto estacao2 = outraEstacao();
    auto outra = preparacao(*estacao2);
    ASSERT_TRUE(inicia(*outra, kInicio, kFim).concluida());
    ui.mensagens.clear();
    ResumoPreparacao resumo;
    MontaEMostraLivro(*dm, *rm, ui, kInicio, kFim, resumo);
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(kMsgOutraEstacaoPreparando)) << ui.mensagens[0].texto.toStdString();
    EXPECT_EQ(amb.valor(QStringLiteral("select list(NUMERO) from LIVROSC")), QStringLiteral("7"));
    EXPECT_TRUE(ui.relatorios.isEmpty());
}

// A store whose run died midway keeps its unfinished mark; a live holder of
// another store is the one named, never the dead run.
TEST_F(InicioPreparacaoTeste, ORecusadoNomeiaQuemTemATravaNaoUmaMarcaMorta)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100).loja(kOutraLoja, QStringLiteral("B01"), 1);
    pedidoDoPeriodo();
    cenario.grava();
    amb.executa(QStringLiteral("insert into RMG_PREPARACAO (LOJA, CODLIVRO, DATAINICIAL, DATAFINAL, ESTACAO, USUARIO, "
                               "INICIADA) values ('%1', 'B01', '2024-03-01', '2024-03-31', '09', 'MORTO', "
                               "current_timestamp)")
                    .arg(kOutraLoja));
    NomeUsuario = QStringLiteral("VIVO");
    auto estacao2 = outraEstacao();
    auto vivo = preparacao(*estacao2);
    ASSERT_TRUE(inicia(*vivo, kInicio, kFim).concluida());
    NomeUsuario = QStringLiteral("OUTRO");
    CodEstacao = QStringLiteral("05");
    auto recusado = preparacao(*dm);
    const ResultadoPreparacao r = inicia(*recusado, kInicio, kFim);
    EXPECT_EQ(r.motivo, MotivoPreparacao::OutraEstacao);
    EXPECT_TRUE(r.texto.contains(QStringLiteral("estação 01, usuário VIVO"))) << r.texto.toStdString();
    EXPECT_FALSE(r.texto.contains(QStringLiteral("MORTO")));
}

// A lock that cannot be taken for another reason than a holder (a lock table
// that lost its column) is an error, not "another station".
TEST_F(InicioPreparacaoTeste, ErroDaTravaQueNaoEConflitoNaoEOutraEstacao)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    amb.executa(QStringList{QStringLiteral("drop table RMG_TRAVA"), QStringLiteral("create table RMG_TRAVA (X integer)")});
    auto p = preparacao(*dm);
    EXPECT_THROW(inicia(*p, kInicio, kFim), EErro);
    EXPECT_FALSE(dm->sqlcon1.retendo());
}

// A run of 11-20 killed midway: another period is refused, naming the
// unfinished one, until that period is prepared again.
TEST_F(InicioPreparacaoTeste, PreparacaoInacabadaNaoEEsquecida)
{
    const QDate a(2024, 3, 11), b(2024, 3, 20), c(2024, 3, 21), d(2024, 3, 30);
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo(1, QDate(2024, 3, 12));
    pedidoDoPeriodo(2, QDate(2024, 3, 22));
    cenario.grava();
    InterrompeNaMontagem parada;
    {
        PreparacaoLivro p(*dm, *dm2, *rm, parada, perguntas);
        p.executa({a, b, false, 0}); // one order: the assembly is not stopped
    }
    amb.executa(QStringLiteral("update RMG_PREPARACAO set CONCLUIDA = null")); // as a kill leaves it
    const QString antes = amb.linhas(QStringLiteral("select NPEDIDO || LIVRO || CODLIVRO from PEDIFORM order by NPEDIDO")).join(QLatin1Char(','));
    const ResultadoPreparacao r = prepara(c, d);
    EXPECT_EQ(r.motivo, MotivoPreparacao::PreparacaoInacabada);
    EXPECT_TRUE(r.texto.contains(QStringLiteral("11/03/2024 a 20/03/2024"))) << r.texto.toStdString();
    EXPECT_EQ(amb.linhas(QStringLiteral("select NPEDIDO || LIVRO || CODLIVRO from PEDIFORM order by NPEDIDO")).join(QLatin1Char(',')), antes);
    EXPECT_TRUE(AvisaSeLivroIncompleto(*dm, ui));
    ASSERT_TRUE(prepara(a, b).concluida());
    EXPECT_TRUE(prepara(c, d).concluida());
}
// A confirmation's delete that waits past the lock timeout on a row another
// program holds deletes nothing: the mark goes back to the finished one, so an
// intact book is not called incomplete.
TEST_F(InicioPreparacaoTeste, ApagarRecusadoNaoChamaOLivroDeIncompleto)
{
    cenario.loja(kLoja, QStringLiteral("A01"), 100);
    pedidoDoPeriodo();
    cenario.grava();
    ASSERT_TRUE(prepara(kInicio, kFim).concluida());
    const QStringList linhas = livro();
    cenario.pedido(QStringLiteral("01"), 2, QDate(2024, 4, 2)).formula(1).componente(QString(QLatin1String("")), 1, QStringLiteral("g"));
    cenario.grava();
    auto outroPrograma = outraEstacao();
    outroPrograma->sqlcon1.executaRetendo(QStringLiteral("update COMPEDID set QDEDIG = QDEDIG where COMPONENTE = ''"));
    dm->sqlcon1.defineEsperaBloqueio(1);
    EXPECT_THROW(prepara(kInicio, kFim), EErro);
    outroPrograma->sqlcon1.liberaRetida();
    EXPECT_FALSE(AvisaSeLivroIncompleto(*dm, ui));
    EXPECT_EQ(livro(), linhas);
    EXPECT_FALSE(marca().endsWith(QStringLiteral("|aberta"))) << marca().toStdString();
}
} // namespace
