// The data modules against a real Firebird server on 127.0.0.1: the system's
// own database strings ("localhost/<port>:C:\torvenia\dados\torvenia.bd")
// reach the test databases through the server's aliases; connection, hooks,
// posts and the server's refusals go over the network.
#include "book/registros/livroloja.h"
#include "book/preparacao/montagem.h"
#include "book/preparacao/preparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "data/udm2.h"
#include "book/preparacao/montagem.h"
#include "book/preparacao/preparacao.h"
#include "book/regras/resumopreparacao.h"
#include "comum/cenariolivro.h"
#include "comum/modulosteste.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/causaerro.h"
#include "reports/urm.h"
#include <gtest/gtest.h>
#include <iostream>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

const QString kPrincipal = QStringLiteral("C:\\torvenia\\dados\\torvenia.bd");
const QString kInterface03 = QStringLiteral("C:\\torvenia\\Interfac03\\torvenia.bd");

class ServidorReal : public ::testing::Test {
protected:
    // One server for the suite, over the databases of one platform root.
    static void SetUpTestSuite()
    {
        bancos = new AmbienteTeste;
        servidor = new ServidorTeste({{kPrincipal, bancos->bancoPrincipal()},
                                      {kInterface03, bancos->caminho(QStringLiteral("Interfac03/torvenia.bd"))}});
    }
    static void TearDownTestSuite()
    {
        delete servidor; // stops the server
        servidor = nullptr;
        delete bancos;
        bancos = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());
        m = std::make_unique<ModulosTeste>(servidor->servidor());
        CnpjLoja = kLoja;
    }
    void TearDown() override { m.reset(); }

    // A value read through the server by a connection of its own.
    QString valor(const QString &sql, const QString &banco = kPrincipal) const
    {
        ConexaoFirebird c(QStringLiteral("verificacao"));
        DefineParametrosPadrao(c);
        c.defineParametro(QStringLiteral("Database"), servidor->servidor() + QLatin1Char(':') + banco);
        const ResultadoConsulta r = c.consulta(sql);
        if (r.linhas.isEmpty() || r.linhas.first().first().isNull())
            return QString();
        return r.linhas.first().first().toString();
    }

    static inline AmbienteTeste *bancos = nullptr;
    static inline ServidorTeste *servidor = nullptr;
    std::unique_ptr<ModulosTeste> m;
};

// The book runs through the server, as two stations run them.
class PreparacaoPeloServidor : public ServidorReal {
protected:
    void SetUp() override
    {
        ServidorReal::SetUp();
        m->ambiente.instalaProjetoRelatorios(); // the platform root of this station
        ConteudoLivro = QStringLiteral("COMPLETO");
        CodEstacao = QStringLiteral("01");
        NomeUsuario = QStringLiteral("ANA");
        for (const char *t : {"PEDIDOS", "PEDIFORM", "COMPEDID", "LIVROSC", "DADOSGER", "TABLAB", "RMG_PREPARACAO",
                              "RMG_EMISSOES", "RMG_LIVROS"})
            m->dm->sqlcon1.executa(QStringLiteral("delete from ") + QLatin1String(t));
    }
    // A station: its own data modules and report module, and its preparation.
    struct Estacao : PerguntasPreparacao {
        TDM dm;
        TDM2 dm2;
        TRM rm;
        std::unique_ptr<PreparacaoLivro> preparacao;
        InterfaceUsuario &ui;
        Estacao(InterfaceUsuario &ui) : dm(ui), rm(ui), ui(ui)
        {
            dm.DataModuleCreate();
            dm2.DataModuleCreate();
            rm.LigaDados(dm);
        }
        std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
        // The start alone, keeping the lock until the next call or the end.
        ResultadoPreparacao inicia()
        {
            preparacao = std::make_unique<PreparacaoLivro>(dm, dm2, rm, ui, *this);
            return preparacao->inicia({kInicioServ, kFimServ, false, 0});
        }
        // The whole preparation, as the panel runs it.
        ResultadoPreparacao prepara(ResumoPreparacao &resumo)
        {
            preparacao = std::make_unique<PreparacaoLivro>(dm, dm2, rm, ui, *this);
            const ResultadoPreparacao r = preparacao->executa({kInicioServ, kFimServ, false, 0});
            resumo = preparacao->resumo();
            preparacao.reset();
            return r;
        }
    };
    QStringList livro(const QString &loja) const
    {
        QStringList l;
        ConexaoFirebird c(QStringLiteral("leitura"));
        DefineParametrosPadrao(c);
        c.defineParametro(QStringLiteral("Database"), servidor->servidor() + QLatin1Char(':') + kPrincipal);
        for (const auto &r : c.consulta(QStringLiteral("select NUMERO, NPEDIDO from LIVROSC where LOJA = ? order by NUMERO"),
                                        {loja}).linhas)
            l << r[0].toString() + QLatin1Char('|') + r[1].toString();
        return l;
    }
    static inline const QDate kInicioServ{2024, 3, 1}, kFimServ{2024, 3, 31};
};

// Two stores started together: the second is refused at once, naming the
// station, user and store that prepare, before anything of its own is stored
// or deleted; the first ends with a complete book, and so does the second
// once the first is done. No number is lost or given twice.
TEST_F(PreparacaoPeloServidor, DuasLojasAoMesmoTempoUmaRecusadaAOutraCompleta)
{
    const QString lojaB = QStringLiteral("99888777000166");
    CenarioLivro cenario(*bancos);
    cenario.loja(kLoja, QStringLiteral("A01"), 1).loja(lojaB, QStringLiteral("B01"), 1)
        .laboratorio(kLoja, QStringLiteral("LabA")).laboratorio(lojaB, QStringLiteral("LabB"));
    for (int n = 1; n <= 2; ++n) {
        cenario.pedido(QStringLiteral("01"), n, QDate(2024, 3, n + 1)).formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("LabA")}})
            .componente(QStringLiteral("A"), 1, QStringLiteral("g"));
        cenario.pedido(QStringLiteral("03"), n, QDate(2024, 3, n + 1)).formula(1, {{QStringLiteral("LABORATORIO"), QStringLiteral("LabB")}})
            .componente(QStringLiteral("B"), 1, QStringLiteral("g"))
            .componente(QString(QLatin1String("")), 1, QStringLiteral("g"));
    }
    cenario.insere(QStringLiteral("LIVROSC"), {{QStringLiteral("LOJA"), lojaB}, {QStringLiteral("CODLIVRO"), QStringLiteral("B01")}, {QStringLiteral("NUMERO"), 9}});
    cenario.gravaPor(m->dm->sqlcon1);

    Estacao a(m->ui), b(m->ui);
    auto comoEstacao = [](const QString &loja, const char *estacao, const char *usuario) {
        CnpjLoja = loja;
        CodEstacao = QLatin1String(estacao);
        NomeUsuario = QLatin1String(usuario);
    };
    ResumoPreparacao resumoA, resumoB;
    {
        comoEstacao(kLoja, "01", "ANA");
        ASSERT_TRUE(a.inicia().concluida());

        comoEstacao(lojaB, "03", "BRUNO");
        const ResultadoPreparacao recusa = b.inicia();
        EXPECT_TRUE(recusa.texto.startsWith(kMsgOutraEstacaoPreparando
                                            + QStringLiteral(" (estação 01, usuário ANA, loja 11.222.333/0001-44, desde ")))
            << s(recusa.texto);
        EXPECT_EQ(recusa.motivo, MotivoPreparacao::OutraEstacao);
        EXPECT_EQ(s(valor(QStringLiteral("select count(*) from LIVROSC where NUMERO = 9"))), "1");
        EXPECT_EQ(s(valor(QStringLiteral("select count(*) from COMPEDID where COMPONENTE = ''"))), "2");
        EXPECT_EQ(s(valor(QStringLiteral("select count(*) from RMG_PREPARACAO"))), "0");

        comoEstacao(kLoja, "01", "ANA");
        a.preparacao.reset();
        ASSERT_TRUE(a.prepara(resumoA).concluida());
        EXPECT_FALSE(a.dm.sqlcon1.retendo());
    }
    EXPECT_EQ(livro(kLoja), (QStringList{QStringLiteral("1|01.1.1"), QStringLiteral("2|01.2.1")}));
    EXPECT_EQ(resumoA.problemas, 0);

    comoEstacao(lojaB, "03", "BRUNO");
    ASSERT_TRUE(b.prepara(resumoB).concluida());
    EXPECT_EQ(livro(lojaB), (QStringList{QStringLiteral("1|03.1.1"), QStringLiteral("2|03.2.1")}));
    EXPECT_EQ(resumoB.problemas, 0);
    EXPECT_EQ(s(valor(QStringLiteral("select count(*) from RMG_PREPARACAO where CONCLUIDA is not null"))), "2");

    // A station whose run dies (its connection ends) leaves no lock behind.
    comoEstacao(kLoja, "01", "ANA");
    ASSERT_TRUE(a.inicia().concluida());
    a.dm.sqlcon1.desconecta();
    comoEstacao(lojaB, "03", "BRUNO");
    EXPECT_TRUE(b.inicia().concluida());
}

struct CasoNumeradaPorOutro {
    const char *nome;
    const char *livroDoOutro; // the book code the other program gives 01.2.1 the number 11 in
    QStringList livro;        // this store's book afterwards
};

class NumeradaPorOutro : public PreparacaoPeloServidor, public ::testing::WithParamInterface<CasoNumeradaPorOutro> {};

// Another program numbers a formula after the walk read it and before the
// walk's numbering statement: the formula keeps that number, the run's own
// number is not used up, a number of this book is not given twice, and the
// summary says so.
TEST_P(NumeradaPorOutro, AFormulaFicaComONumeroDoOutro)
{
    const CasoNumeradaPorOutro &c = GetParam();
    CenarioLivro cenario(*bancos);
    cenario.loja(kLoja, QStringLiteral("A01"), 10);
    for (int n = 1; n <= 3; ++n)
        cenario.pedido(QStringLiteral("01"), n, QDate(2024, 3, n + 1)).formula(1).componente(QStringLiteral("A"), 1, QStringLiteral("g"));
    cenario.gravaPor(m->dm->sqlcon1);
    Estacao esta(m->ui), outroPrograma(m->ui);
    m->ui.aoPedido = [&](const QString &texto) {
        if (texto.endsWith(QStringLiteral("Pedido: 01.2")))
            outroPrograma.dm.sqlcon1.executa(
                QStringLiteral("update PEDIFORM set LIVRO = ?, CODLIVRO = 11 where NPEDIDO = 2"), {QLatin1String(c.livroDoOutro)});
    };
    ResumoPreparacao resumo;
    ASSERT_TRUE(esta.prepara(resumo).concluida());
    EXPECT_EQ(s(valor(QStringLiteral("select LIVRO || '|' || CODLIVRO from PEDIFORM where NPEDIDO = 2"))),
              s(QLatin1String(c.livroDoOutro) + QStringLiteral("|11")));
    EXPECT_EQ(livro(kLoja), c.livro);
    EXPECT_EQ(resumo.numeradasPorOutro, 1);
    EXPECT_EQ(resumo.formulasNumeradas, 2);
    EXPECT_TRUE(resumo.texto().contains(
        QStringLiteral("Fórmulas numeradas por outro programa durante a preparação (ficaram com aquele número): 1")));
    EXPECT_EQ(resumo.problemas, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NumeradaPorOutro,
    ::testing::Values(CasoNumeradaPorOutro{"OutroLivro", "Z99", {QStringLiteral("10|01.1.1"), QStringLiteral("11|01.3.1")}},
                      CasoNumeradaPorOutro{"EsteLivro", "A01",
                                           {QStringLiteral("10|01.1.1"), QStringLiteral("11|01.2.1"), QStringLiteral("12|01.3.1")}}),
    [](const auto &info) { return std::string(info.param.nome); });
} // namespace

TEST_F(ServidorReal, ConexaoPelaStringDoSistema)
{
    TDM &dm = *m->dm;
    EXPECT_EQ(s(dm.sqlcon1.parametro(QStringLiteral("DataBase"))), s(servidor->servidor() + QLatin1Char(':') + kPrincipal));
    EXPECT_FALSE(dm.sqlcon1.conectada());
    dm.SQLQuery1.CommandText = QStringLiteral(
        "select a.MON$REMOTE_PROTOCOL as PROTOCOLO, a.MON$REMOTE_ADDRESS as ENDERECO, d.MON$DATABASE_NAME as ARQUIVO, "
        "c.RDB$CHARACTER_SET_NAME as CONJUNTO, t.MON$ISOLATION_MODE as ISOLAMENTO, t.MON$LOCK_TIMEOUT as ESPERA, "
        "CURRENT_USER as USUARIO, 1/2 as METADE "
        "from MON$ATTACHMENTS a cross join MON$DATABASE d "
        "join RDB$CHARACTER_SETS c on c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID "
        "join MON$TRANSACTIONS t on t.MON$TRANSACTION_ID = CURRENT_TRANSACTION "
        "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    dm.SQLQuery1.Open();
    ASSERT_EQ(dm.SQLQuery1.RecordCount(), 1);
    auto campo = [&](const char *n) { return s(TiraEspacos(dm.SQLQuery1.FieldByName(QLatin1String(n)).AsString())); };
    EXPECT_EQ(campo("PROTOCOLO"), "TCPv4");
    EXPECT_EQ(campo("ENDERECO").substr(0, 10), "127.0.0.1/");
    EXPECT_EQ(campo("ARQUIVO"), s(QFileInfo(bancos->bancoPrincipal()).canonicalFilePath()));
    EXPECT_EQ(campo("CONJUNTO"), "WIN1252");
    EXPECT_EQ(campo("ISOLAMENTO"), "2");
    EXPECT_EQ(campo("ESPERA"), "30"); // waits on locks, up to the timeout
    EXPECT_EQ(campo("USUARIO"), "SYSDBA");
    EXPECT_EQ(campo("METADE"), "0");
}

TEST_F(ServidorReal, NavegacaoEPostsPeloServidor)
{
    TDM &dm = *m->dm;
    dm.sqlcon1.executa(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO) values ('01', 900, 'Conceição D''Ávila', 'Dr. Mário')"));
    dm.sqlcon1.executa(QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, CONFERIDO) values ('01', 900, 1, 'S')"));
    dm.sqlcon1.executa(QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE) values ('01', 900, 1, 'ÁCIDO ASCÓRBICO')"));
    dm.sqldsPedidos.CommandText = QStringLiteral("select * from PEDIDOS where NPEDIDO = 900");
    dm.cdsPedidos.Open();
    ASSERT_EQ(dm.cdsPediform.RecordCount(), 1);
    ASSERT_EQ(dm.cdsCompedid.RecordCount(), 1);
    EXPECT_EQ(s(dm.cdsPedidos.FieldByName(QStringLiteral("NOME")).AsString()), "Conceição D'Ávila");
    EXPECT_EQ(s(dm.cdsCompedid.FieldByName(QStringLiteral("COMPONENTE")).AsString()), "ÁCIDO ASCÓRBICO");

    dm.cdsPedidos.Edit();
    dm.cdsPedidos.FieldByName(QStringLiteral("JANOLIVRO")).setAsString(QStringLiteral("S"));
    dm.cdsPedidos.Post();
    dm.cdsCompedid.Edit();
    dm.cdsCompedid.FieldByName(QStringLiteral("JANOLIVRO")).setAsString(QStringLiteral("S"));
    dm.cdsCompedid.Post();
    EXPECT_EQ(s(valor(QStringLiteral("select JANOLIVRO from PEDIDOS where NPEDIDO = 900"))), "S");
    EXPECT_EQ(s(valor(QStringLiteral("select JANOLIVRO from COMPEDID where NPEDIDO = 900"))), "S");

    // Book lines: a post is written at once; a refused one stays pending until close.
    dm.SQLDS_livroSC.CommandText = QStringLiteral("Select ") + CamposLivroSC + QStringLiteral(" from LIVROSC where LOJA = '")
                                   + EscapaSql(CnpjLoja) + QStringLiteral("'");
    dm.LivroSC.Open();
    auto linha = [&](int numero) {
        dm.LivroSC.Append();
        dm.LivroSC.FieldByName(QStringLiteral("CODLIVRO")).setAsString(QStringLiteral("001"));
        dm.LivroSC.FieldByName(QStringLiteral("NUMERO")).setAsInteger(numero);
        dm.LivroSC.FieldByName(QStringLiteral("NOMECLIENTE")).setAsString(QStringLiteral("Conceição D'Ávila"));
        dm.LivroSC.Post();
    };
    linha(1);
    EXPECT_EQ(s(valor(QStringLiteral("select NOMECLIENTE from LIVROSC where NUMERO = 1"))), "Conceição D'Ávila");
    try {
        linha(1);
        FAIL() << "duplicate line accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Must apply updates before refreshing data\r"))) << s(e.mensagem());
    }
    EXPECT_THROW(linha(2), EDatabaseError);
    EXPECT_EQ(s(valor(QStringLiteral("select count(*) from LIVROSC"))), "2");
    dm.LivroSC.Close();
    dm.LivroSC.Open();
    linha(3);
    EXPECT_EQ(s(valor(QStringLiteral("select list(NUMERO) from LIVROSC"))), "1,2,3");
}

TEST_F(ServidorReal, InterfaceDaEstacaoPeloServidor)
{
    // What the login does for station 03.
    TDM2 &dm2 = *m->dm2;
    dm2.SQLConnection1.desconecta();
    dm2.SQLConnection1.defineParametro(QStringLiteral("DataBase"),
                                       IpServidorCentral + QStringLiteral(":C:\\torvenia\\Interfac") + QStringLiteral("03")
                                           + QStringLiteral("\\torvenia.bd"));
    dm2.Periodo.Open();
    dm2.Periodo.Edit();
    dm2.Periodo.FieldByName(QStringLiteral("DATAINICIAL")).setAsDate(QDate(2024, 6, 1));
    dm2.Periodo.FieldByName(QStringLiteral("DATAFINAL")).setAsDate(QDate(2024, 6, 30));
    dm2.Periodo.FieldByName(QStringLiteral("VALORTOTAL")).setAsFloat(0.1);
    dm2.Periodo.Post();
    dm2.Periodo.Edit(); // matched by every column, the decimal among them
    dm2.Periodo.FieldByName(QStringLiteral("ESTACAO")).setAsString(QStringLiteral("03"));
    dm2.Periodo.Post();
    EXPECT_EQ(s(valor(QStringLiteral("select DATAFINAL || ' ' || ESTACAO from PERIODO"), kInterface03)), "2024-06-30 03");
}

struct CasoRecusa {
    const char *nome;
    const char *parametro;
    QString valor; // "<servidor>" stands for the server setting
    QString texto;
    CausaErro causa; // the sentence the pharmacist reads first
};

class RecusaDoServidor : public ServidorReal, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaDoServidor, ConexaoFalhaComOTextoDoServidor)
{
    const CasoRecusa &c = GetParam();
    TDM &dm = *m->dm;
    QString v = c.valor;
    v.replace(QStringLiteral("<servidor>"), servidor->servidor());
    dm.sqlcon1.defineParametro(QLatin1String(c.parametro), v);
    try {
        dm.Usuarios.Open();
        FAIL() << "connected";
    } catch (const EFirebirdError &e) {
        EXPECT_TRUE(e.mensagem().contains(c.texto)) << s(e.mensagem());
        EXPECT_EQ(e.causa(), c.causa) << s(e.mensagem());
        EXPECT_EQ(ExplicaErroBanco(e), FraseDaCausa(c.causa) + QLatin1Char('\r') + e.mensagem());
    }
    EXPECT_FALSE(dm.sqlcon1.conectada());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RecusaDoServidor,
    ::testing::Values(CasoRecusa{"SenhaErrada", "Password", QStringLiteral("errada"),
                                 QStringLiteral("Your user name and password are not defined"), CausaErro::AcessoRecusado},
                      CasoRecusa{"BancoSemApelido", "DataBase", QStringLiteral("<servidor>:C:\\torvenia\\dados\\naoexiste.bd"),
                                 QStringLiteral("unavailable database"), CausaErro::BancoInacessivel},
                      // Nothing listens there: a wrong address or a server that is not running.
                      CasoRecusa{"ServidorQueNaoResponde", "DataBase", QStringLiteral("localhost/1:C:\\torvenia\\dados\\torvenia.bd"),
                                 QStringLiteral("Unable to complete network request to host"), CausaErro::ServidorSemResposta}),
    [](const auto &info) { return std::string(info.param.nome); });

// ------------------------------------------------------------ the commit points of a preparation

namespace {
// Two orders of two formulas of two components each, the first component of
// order 2's first formula controlled; a store with its book.
void PeriodoDeQuatroFormulas(TDM &dm)
{
    for (const char *t : {"LIVROSC", "COMPEDID", "PEDIFORM", "PEDIDOS", "DADOSGER", "TABLAB"})
        dm.sqlcon1.executa(QStringLiteral("delete from ") + QLatin1String(t));
    dm.sqlcon1.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) values ('%1', 'A01', 10)").arg(kLoja));
    for (int p = 1; p <= 2; ++p) {
        dm.sqlcon1.executa(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, TIPOPEDIDO, "
                                          "CONSELHOPROFISSIONAL, CRM, PACIENTE) values ('01', %1, 'Nome %1', 'Dr. X', "
                                          "'2024-03-0%1', 'Pedido', 'CRM', '1', 'Paciente %1')")
                               .arg(p));
        for (int f = 1; f <= 2; ++f) {
            dm.sqlcon1.executa(QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LABORATORIO) values "
                                              "('01', %1, %2, '')").arg(p).arg(f));
            for (const char *c : {"A", "B"})
                dm.sqlcon1.executa(QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, "
                                                  "COMPONENTEDIG, CONTROLADA) values ('01', %1, %2, '%3', '%3', '%4')")
                                       .arg(p)
                                       .arg(f)
                                       .arg(QLatin1String(c))
                                       .arg(p == 2 && f == 1 && *c == 'A' ? QStringLiteral("S") : QStringLiteral("N")));
        }
    }
}

QString Chave(ClientDataSet &ds, const QStringList &colunas)
{
    QStringList partes;
    for (const QString &c : colunas) {
        const Campo &campo = ds.FieldByName(c);
        partes << c + (campo.tipo() == TipoCampo::Inteiro ? QStringLiteral(" = ") + campo.AsString()
                                                          : QStringLiteral(" = '") + campo.AsString() + QLatin1Char('\''));
    }
    return partes.join(QStringLiteral(" and "));
}
} // namespace

// The preparation's writes reach the server in groups of whole orders, in
// the order they always had: a trigger of another program that logs every
// write sees the marks, the numbers and the book lines in the walk's order,
// and another connection sees a group's writes only when the whole group is
// committed. The statements sent do not grow with the formulas.
TEST_F(ServidorReal, EscritasChegamEmGruposNaOrdemDeSempre)
{
    TDM &dm = *m->dm;
    PeriodoDeQuatroFormulas(dm);
    ConteudoLivro = QStringLiteral("COMPLETO");
    ProgramaFarmaciaDeMinas = QStringLiteral("N");
    dm.sqlcon1.executa(QStringLiteral("create table RMG_TESTE_ORDEM (ID integer, ESCRITA varchar(60))"));
    dm.sqlcon1.executa(QStringLiteral("create sequence RMG_TESTE_SEQ"));
    const QString registra = QStringLiteral("insert into RMG_TESTE_ORDEM values (next value for RMG_TESTE_SEQ, ");
    const QStringList gatilhos{
        QStringLiteral("create trigger RMG_T1 for PEDIDOS after update as begin %1'PEDIDOS ' || new.NPEDIDO || ' ' || "
                       "coalesce(new.JANOLIVRO, '-') || coalesce(new.USASUBSTCONTR, '-')); end"),
        QStringLiteral("create trigger RMG_T2 for PEDIFORM after update as begin %1'PEDIFORM ' || new.NPEDIDO || '.' || "
                       "new.NFORMULA || ' ' || coalesce(new.USASUBSTCONTR, '-') || ' ' || coalesce(new.LIVRO, '-') || "
                       "'|' || coalesce(new.CODLIVRO, '-')); end"),
        QStringLiteral("create trigger RMG_T3 for COMPEDID after update as begin %1'COMPEDID ' || new.NPEDIDO || '.' || "
                       "new.NFORMULA || new.COMPONENTE || ' ' || coalesce(new.JANOLIVRO, '-')); end"),
        QStringLiteral("create trigger RMG_T4 for LIVROSC after insert as begin %1'LIVROSC ' || new.NUMERO || ' ' || "
                       "new.NPEDIDO); end")};
    for (const QString &g : gatilhos)
        dm.sqlcon1.executa(g.arg(registra));
    // What another connection sees when the first order's formulas are walked:
    // nothing is written before its group goes.
    QString vistoNoMeio;
    m->ui.aoPedido = [&](const QString &texto) {
        if (vistoNoMeio.isEmpty() && texto.endsWith(QStringLiteral("Pedido: 01.2")))
            vistoNoMeio = valor(QStringLiteral("select count(*) from RMG_TESTE_ORDEM"));
    };

    TRM rm(m->ui);
    rm.LigaDados(dm);
    const LivroDaLoja l = LeLivroDaLoja(dm);
    ResumoPreparacao resumo;
    const quint64 antes = dm.sqlcon1.comandosEnviados();
    ASSERT_EQ(PreparaLivros(dm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), false, {l.codigo, l.numeroInicial}, resumo),
              MotivoPreparacao::Concluida);
    MontaLivrosPorPeriodo(dm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), l.codigo, resumo);
    const quint64 enviados = dm.sqlcon1.comandosEnviados() - antes;
    m->ui.aoPedido = nullptr;
    const QStringList esperadas{
        // order 1: the order's mark, then each formula's components and number
        "PEDIDOS 1 S-", "COMPEDID 1.1A S", "COMPEDID 1.1B S", "PEDIFORM 1.1 - A01|10", "COMPEDID 1.2A S",
        "COMPEDID 1.2B S", "PEDIFORM 1.2 - A01|11",
        // order 2: its controlled component marks the order and the formula first
        "PEDIDOS 2 S-", "PEDIDOS 2 SS", "PEDIFORM 2.1 S -|-", "COMPEDID 2.1A S", "COMPEDID 2.1B S",
        "PEDIFORM 2.1 S A01|12", "COMPEDID 2.2A S", "COMPEDID 2.2B S", "PEDIFORM 2.2 - A01|13",
        // the assembly's lines
        "LIVROSC 10 01.1.1", "LIVROSC 11 01.1.2", "LIVROSC 12 01.2.1", "LIVROSC 13 01.2.2"};
    EXPECT_EQ(valor(QStringLiteral("select list(ESCRITA, ', ') from (select ESCRITA from RMG_TESTE_ORDEM order by ID)")),
              esperadas.join(QStringLiteral(", ")));
    EXPECT_EQ(vistoNoMeio, QStringLiteral("0"));
    dm.sqlcon1.desconecta();
    for (const char *t : {"RMG_T1", "RMG_T2", "RMG_T3", "RMG_T4"})
        dm.sqlcon1.executa(QStringLiteral("drop trigger ") + QLatin1String(t));
    dm.sqlcon1.executa(QStringLiteral("drop table RMG_TESTE_ORDEM"));
    dm.sqlcon1.executa(QStringLiteral("drop sequence RMG_TESTE_SEQ"));

    // Ten times the formulas: a handful of statements more, not ten times as many.
    std::cout << "[ medida ] preparação de 4 fórmulas: " << enviados << " comandos\n";
    QStringList mais;
    for (int p = 3; p <= 20; ++p) {
        mais << QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, TIPOPEDIDO, "
                               "CONSELHOPROFISSIONAL, CRM, PACIENTE) values ('01', %1, 'Nome %1', 'Dr. X', "
                               "'2024-03-05', 'Pedido', 'CRM', '1', 'Paciente %1')")
                    .arg(p);
        for (int f = 1; f <= 2; ++f)
            mais << QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LABORATORIO) values ('01', %1, %2, '')")
                        .arg(p)
                        .arg(f)
                 << QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, "
                                   "CONTROLADA) values ('01', %1, %2, 'A', 'A', 'N')")
                        .arg(p)
                        .arg(f);
    }
    for (const QString &sql : mais)
        dm.sqlcon1.executa(sql);
    ResumoPreparacao outro;
    const quint64 antes40 = dm.sqlcon1.comandosEnviados();
    ASSERT_EQ(PreparaLivros(dm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), false, {l.codigo, l.numeroInicial}, outro),
              MotivoPreparacao::Concluida);
    MontaLivrosPorPeriodo(dm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), l.codigo, outro);
    const quint64 enviados40 = dm.sqlcon1.comandosEnviados() - antes40;
    std::cout << "[ medida ] preparação de 40 fórmulas: " << enviados40 << " comandos\n";
    EXPECT_EQ(outro.linhasGravadas, 40);
    EXPECT_LE(enviados40, enviados + 3);
}

// A write that a trigger refuses, under writes committed statement by
// statement: the refused mark is undone, the component's message is shown and
// the walk goes on; every mark accepted before and after it is committed.
TEST_F(ServidorReal, EscritaRecusadaPorGatilhoDeixaAsOutrasConfirmadas)
{
    TDM &dm = *m->dm;
    PeriodoDeQuatroFormulas(dm);
    ConteudoLivro = QStringLiteral("COMPLETO");
    ProgramaFarmaciaDeMinas = QStringLiteral("N");
    dm.sqlcon1.executa(QStringLiteral("create exception RMG_TESTE_RECUSA 'componente recusado'"));
    dm.sqlcon1.executa(QStringLiteral(
        "create trigger RMG_TESTE_RECUSA for COMPEDID before update as begin "
        "if (new.NPEDIDO = 1 and new.NFORMULA = 1 and new.COMPONENTE = 'A' and new.JANOLIVRO = 'S') "
        "then exception RMG_TESTE_RECUSA; end"));
    const LivroDaLoja l = LeLivroDaLoja(dm);
    ResumoPreparacao resumo;
    PreparaLivros(dm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), false, {l.codigo, l.numeroInicial}, resumo);
    dm.sqlcon1.desconecta(); // its statements on COMPEDID go: the trigger can be dropped
    dm.sqlcon1.executa(QStringLiteral("drop trigger RMG_TESTE_RECUSA"));
    dm.sqlcon1.executa(QStringLiteral("drop exception RMG_TESTE_RECUSA"));

    // The refused change stays pending: the next post of the same formula's
    // components fails too, though its own row is written.
    const QStringList msgs = m->ui.textos();
    ASSERT_EQ(msgs.size(), 2) << s(msgs.join(QStringLiteral("\n---\n")));
    for (const QString &t : msgs) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("Não foi possível salvar os dados!"))) << s(t);
        EXPECT_TRUE(t.contains(QStringLiteral("componente recusado"))) << s(t);
    }
    EXPECT_TRUE(msgs[0].endsWith(QStringLiteral("Nº Pedido : 01.1.1")));
    EXPECT_EQ(valor(QStringLiteral("select list(NPEDIDO || '.' || NFORMULA || COMPONENTE || '=' || coalesce(JANOLIVRO, '-'), ' ') "
                                   "from (select * from COMPEDID order by NPEDIDO, NFORMULA, COMPONENTE)")),
              QStringLiteral("1.1A=- 1.1B=S 1.2A=S 1.2B=S 2.1A=S 2.1B=S 2.2A=S 2.2B=S"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from PEDIFORM where CODLIVRO is not null")), QStringLiteral("4"));
}
