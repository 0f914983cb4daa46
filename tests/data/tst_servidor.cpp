// The data modules against a real Firebird server on 127.0.0.1: the system's
// own database strings ("localhost/<port>:C:\torvenia\dados\torvenia.bd")
// reach the test databases through the server's aliases; connection, hooks,
// posts and the server's refusals go over the network.
#include "book/iniciopreparacao.h"
#include "book/montagem.h"
#include "book/preparacao.h"
#include "reports/urm.h"
#include "comum/modulosteste.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include <gtest/gtest.h>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

const QString kPrincipal = QStringLiteral("C:\\torvenia\\dados\\torvenia.bd");
const QString kInterface03 = QStringLiteral("C:\\torvenia\\Interfac03\\torvenia.bd");
const QString kLoja = QStringLiteral("11222333000181");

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

// Two stations of one store through the server: the second preparation is
// refused at once, before anything is deleted; another store goes on beside
// it; a station whose connection ends leaves no lock behind.
TEST_F(ServidorReal, UmaPreparacaoPorLojaPeloServidor)
{
    const QString outra = QStringLiteral("99888777000166");
    TDM &dm = *m->dm;
    dm.sqlcon1.executa(QStringLiteral("delete from DADOSGER"));
    dm.sqlcon1.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) values ('%1', 'A01', 1)").arg(kLoja));
    dm.sqlcon1.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) values ('%1', 'B01', 1)").arg(outra));
    TDM estacao2(m->ui);
    estacao2.DataModuleCreate();
    const QDate inicio(2024, 3, 1), fim(2024, 3, 31);

    TravaPreparacao primeira(dm);
    ASSERT_EQ(primeira.inicia(inicio, fim), QString());
    TravaPreparacao segunda(estacao2);
    EXPECT_EQ(segunda.inicia(inicio, fim), kMsgOutraEstacaoPreparando);
    CnpjLoja = outra;
    EXPECT_EQ(segunda.inicia(inicio, fim), QString());
    CnpjLoja = kLoja;

    dm.sqlcon1.desconecta(); // the first station's run dies
    estacao2.sqlcon1.liberaRetida();
    EXPECT_EQ(segunda.inicia(inicio, fim), QString());
}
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
    }
    EXPECT_FALSE(dm.sqlcon1.conectada());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RecusaDoServidor,
    ::testing::Values(CasoRecusa{"SenhaErrada", "Password", QStringLiteral("errada"),
                                 QStringLiteral("Your user name and password are not defined")},
                      CasoRecusa{"BancoSemApelido", "DataBase", QStringLiteral("<servidor>:C:\\torvenia\\dados\\naoexiste.bd"),
                                 QStringLiteral("unavailable database")}),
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

// Every write of a preparation is committed when its statement ends: a second
// connection sees each mark, each number and each book line at once, while
// the run goes on (checked from the datasets' hooks, at every write).
TEST_F(ServidorReal, CadaEscritaDaPreparacaoEVistaPorOutraConexaoAoTerminar)
{
    TDM &dm = *m->dm;
    PeriodoDeQuatroFormulas(dm);
    ConteudoLivro = QStringLiteral("COMPLETO");
    ProgramaFarmaciaDeMinas = QStringLiteral("N");
    using Gancho = ClientDataSet::Gancho;
    QStringList vistos;
    auto confere = [&](ClientDataSet &ds, const char *tabela, const char *coluna, const QStringList &chave) {
        const Gancho original = ds.AfterPost;
        ds.AfterPost = [&, original, tabela, coluna, chave](ClientDataSet &d) {
            original(d);
            vistos << QLatin1String(tabela) + QLatin1Char('.') + QLatin1String(coluna) + QLatin1Char('=')
                          + valor(QStringLiteral("select %1 from %2 where ").arg(QLatin1String(coluna), QLatin1String(tabela))
                                  + Chave(d, chave));
        };
    };
    const QStringList pedido{QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO")};
    confere(dm.cdsPedidos, "PEDIDOS", "JANOLIVRO", pedido);
    confere(dm.cdsPediform, "PEDIFORM", "USASUBSTCONTR", pedido + QStringList{QStringLiteral("NFORMULA")});
    confere(dm.cdsCompedid, "COMPEDID", "JANOLIVRO",
            pedido + QStringList{QStringLiteral("NFORMULA"), QStringLiteral("COMPONENTE")});
    confere(dm.LivroSC, "LIVROSC", "NPEDIDO", {QStringLiteral("LOJA"), QStringLiteral("NUMERO")});
    // A formula's number is written right before the walk moves on from it.
    QString anterior;
    bool montando = false;
    const Gancho rolagem = dm.cdsPediform.AfterScroll;
    dm.cdsPediform.AfterScroll = [&](ClientDataSet &d) {
        const QString atual = Chave(d, pedido + QStringList{QStringLiteral("NFORMULA")});
        if (!montando && !anterior.isEmpty() && atual != anterior)
            vistos << QStringLiteral("numero=") + valor(QStringLiteral("select CODLIVRO from PEDIFORM where ") + anterior);
        anterior = atual;
        rolagem(d);
    };

    TRM rm(m->ui);
    rm.LigaDados(dm);
    try {
        PreparaLivros(dm, rm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), false,
                      [&](const QDate &i, const QDate &f) {
                          montando = true;
                          MontaLivrosPorPeriodo(dm, rm, m->ui, i, f);
                      });
    } catch (const EReportError &) {
        // No report project here: the lines are written by then.
    }
    const QStringList esperados{
        // order 1, formula 1: the order's mark, its components' marks; its number is seen as the walk moves on
        "PEDIDOS.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S", "numero=10",
        "PEDIDOS.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S", "numero=11",
        // order 2: the controlled component marks the order and the formula first
        "PEDIDOS.JANOLIVRO=S", "PEDIDOS.JANOLIVRO=S", "PEDIFORM.USASUBSTCONTR=S", "COMPEDID.JANOLIVRO=S",
        "COMPEDID.JANOLIVRO=S", "numero=12", "PEDIDOS.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S", "COMPEDID.JANOLIVRO=S",
        "numero=13",
        // the assembly's lines
        "LIVROSC.NPEDIDO=01.1.1", "LIVROSC.NPEDIDO=01.1.2", "LIVROSC.NPEDIDO=01.2.1", "LIVROSC.NPEDIDO=01.2.2"};
    EXPECT_EQ(vistos.join(QLatin1Char('\n')), esperados.join(QLatin1Char('\n')));
    EXPECT_EQ(valor(QStringLiteral("select list(CODLIVRO, ',') from (select CODLIVRO from PEDIFORM order by CODLIVRO)")),
              QStringLiteral("10,11,12,13"));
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
    TRM rm(m->ui);
    rm.LigaDados(dm);
    PreparaLivros(dm, rm, m->ui, QDate(2024, 3, 1), QDate(2024, 3, 31), false, {});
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
