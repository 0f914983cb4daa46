/*
 * Checks the demo data generator: one test environment per suite gets 300 formulas for November
 * 2026 with seed 2026, and most tests only read from it through the static fields the fixture
 * shares. Tests of derived fixtures reach the same shared environment through the inherited
 * statics. Some tests build their own environments to compare seeds, force-write settings, or a
 * second generation. The checks cover identical output for an identical seed, refusal of an
 * already filled database, counts and date range, the presence of each kind of row, the demo
 * logins, the demo configuration's laboratory, the month's book, and the period and last formula
 * stored in the station databases.
 */
#include "comum/ambiente.h"
#include "comum/interfaceteste.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/senha.h"
#include "config/textos.h"
#include "data/firebird.h"
#include "data/udm.h"
#include "gerador/gerador.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Formula count for the shared generation. The size test bounds components to 4 to 6 per formula
// (1200 to 1800), and the book test needs more than 300 * 6 / 10 = 180 qualifying formulas.
constexpr int kFormulas = 300;
// First day of the generated month; orders are expected to span 2026-11-01 to 2026-11-30.
const QDate kMes(2026, 11, 1);

// Every row of every table the generator fills, in key order.
QStringList conteudo(const AmbienteTeste &amb)
{
    // Each entry is a table name followed by its ordering clause, appended to "select * from", so
    // rows come back in a fixed order and two generations can be compared line by line.
    const QStringList tabelas{
        QStringLiteral("PEDIDOS order by ESTACAO, NPEDIDO"),
        QStringLiteral("PEDIFORM order by ESTACAO, NPEDIDO, NFORMULA"),
        QStringLiteral("COMPEDID order by ESTACAO, NPEDIDO, NFORMULA, COMPONENTE"),
        QStringLiteral("ITENS order by ESTACAO, NPEDIDO, CODPROD"),
        QStringLiteral("CLIENTES order by ESTACAO, CODIGO"),
        QStringLiteral("COMPRAS order by CODCOMPRA"),
        QStringLiteral("DADOSGER order by CGC"),
        QStringLiteral("TABLAB order by LOJA"),
        QStringLiteral("USUARIOS order by USUARIO"),
        QStringLiteral("ESTACOES order by ESTACAO")};
    QStringList l;
    for (const QString &t : tabelas)
        l << amb.linhas(QStringLiteral("select * from ") + t);
    return l;
}

// Generation is costly, so it runs once per suite into a heap environment that every test of the
// suite reads. Tests must not change that data, or later tests would see their changes.
class GeradorDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        amb = new AmbienteTeste;
        // The third argument acts as the seed: the determinism test gets different orders when it
        // passes 2027 instead of 2026.
        resumo = GeraDadosDemo(amb->raiz(), kFormulas, 2026, kMes);
    }
    static void TearDownTestSuite()
    {
        delete amb;
        amb = nullptr;
    }
    // QString::toInt gives 0 for text that is not a number, so a failed count reads as zero.
    static int conta(const QString &sql) { return amb->valor(sql).toInt(); }

    // Static inline, so fixtures derived from GeradorDemo see the same pointer without a separate
    // definition.
    static inline AmbienteTeste *amb = nullptr;
    // Totals reported by the shared generation, compared against counts taken from the database.
    static inline ResumoGeracao resumo;
};

TEST_F(GeradorDemo, MesmaSementeMesmosDadosOutraSementeOutros)
{
    // A fresh environment with the same formulas, seed and month must match every row of every
    // filled table.
    AmbienteTeste igual;
    GeraDadosDemo(igual.raiz(), kFormulas, 2026, kMes);
    const QStringList original = conteudo(*amb);
    EXPECT_EQ(conteudo(igual), original);

    AmbienteTeste outra;
    GeraDadosDemo(outra.raiz(), kFormulas, 2027, kMes);
    // With another seed only PEDIDOS is compared, and it only has to differ.
    EXPECT_NE(outra.linhas(QStringLiteral("select * from PEDIDOS order by ESTACAO, NPEDIDO")),
              amb->linhas(QStringLiteral("select * from PEDIDOS order by ESTACAO, NPEDIDO")));
}

TEST_F(GeradorDemo, BancoJaPreenchidoRecusado)
{
    // A second generation into the filled root must throw even with a small count and another
    // seed. The unchanged formula count shows that nothing was added before the throw.
    EXPECT_THROW(GeraDadosDemo(amb->raiz(), 10, 1, kMes), EDatabaseError);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from PEDIFORM")), kFormulas);
}

TEST_F(GeradorDemo, TamanhoEPeriodoPedidos)
{
    EXPECT_EQ(conta(QStringLiteral("select count(*) from PEDIFORM")), kFormulas);
    EXPECT_EQ(resumo.formulas, kFormulas);
    const int componentes = conta(QStringLiteral("select count(*) from COMPEDID"));
    EXPECT_EQ(componentes, resumo.componentes);
    // With 300 formulas the components must lie between 1200 and 1800.
    EXPECT_GE(componentes, kFormulas * 4);
    EXPECT_LE(componentes, kFormulas * 6);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from PEDIDOS")), resumo.pedidos);
    // Dates come back as ISO text, so the month's bounds are compared as strings.
    EXPECT_EQ(amb->valor(QStringLiteral("select min(DATAPEDIDO) from PEDIDOS")), QStringLiteral("2026-11-01"));
    EXPECT_EQ(amb->valor(QStringLiteral("select max(DATAPEDIDO) from PEDIDOS")), QStringLiteral("2026-11-30"));
}

// Each kind of row a book run tells apart, as a count that must not be zero.
struct Tipo {
    // Label shown when the count is zero, since the test names carry only an index.
    const char *nome;
    // Count query; the row kind counts as present when it returns more than zero.
    const char *sql;
};

class TiposDeLinha : public GeradorDemo, public ::testing::WithParamInterface<Tipo> {};

TEST_P(TiposDeLinha, Presente)
{
    // A failure prints the case's label next to the index-based test name.
    EXPECT_GT(conta(QString::fromUtf8(GetParam().sql)), 0) << GetParam().nome;
}

// Names are "caso" plus the index, because the labels contain spaces and accents, which gtest does
// not accept in test names. Several cases differ only by case, accent, NULL against empty, or
// empty against blank, so each variant must be generated separately.
INSTANTIATE_TEST_SUITE_P(
    Demo, TiposDeLinha,
    ::testing::Values(
        Tipo{"pedido", "select count(*) from PEDIDOS where TIPOPEDIDO = 'Pedido'"},
        Tipo{"reposicao", "select count(*) from PEDIDOS where TIPOPEDIDO = 'Repos'"},
        Tipo{"outros tipos", "select count(*) from PEDIDOS where TIPOPEDIDO not in ('Pedido', 'Repos')"},
        Tipo{"sem medico (NULL)", "select count(*) from PEDIDOS where MEDICO is null"},
        Tipo{"sem medico (vazio)", "select count(*) from PEDIDOS where MEDICO = '' and char_length(MEDICO) = 0"},
        Tipo{"conselho NULL", "select count(*) from PEDIDOS where MEDICO <> '' and CONSELHOPROFISSIONAL is null"},
        Tipo{"conselho vazio", "select count(*) from PEDIDOS where char_length(CONSELHOPROFISSIONAL) = 0"},
        Tipo{"conselho em branco", "select count(*) from PEDIDOS where char_length(CONSELHOPROFISSIONAL) > 0 "
                                   "and trim(CONSELHOPROFISSIONAL) = ''"},
        Tipo{"UF de um caractere", "select count(*) from PEDIDOS where char_length(UFCONSELHO) = 1"},
        Tipo{"UF vazia", "select count(*) from PEDIDOS where char_length(UFCONSELHO) = 0"},
        Tipo{"controlado S", "select count(*) from COMPEDID where CONTROLADA = 'S'"},
        Tipo{"controlado s", "select count(*) from COMPEDID where CONTROLADA = 's'"},
        Tipo{"CAPSULA", "select count(*) from PEDIFORM where FORMAFARMA = 'CAPSULA'"},
        Tipo{"CÁPSULA", "select count(*) from PEDIFORM where FORMAFARMA = 'CÁPSULA'"},
        Tipo{"CAPSULAS com volume", "select count(*) from PEDIFORM where FORMAFARMA = 'CAPSULAS' and VOLUMETOTAL > 0"},
        Tipo{"CÁPSULA com volume", "select count(*) from PEDIFORM where FORMAFARMA = 'CÁPSULA' and VOLUMETOTAL > 0"},
        Tipo{"cápsulas zero", "select count(*) from PEDIFORM where upper(FORMAFARMA) like 'C_PSULA' and QDECAPSULAS = 0"},
        Tipo{"liquido", "select count(*) from PEDIFORM where UNIDADE = 'ML' and VOLUMETOTAL > 0"},
        Tipo{"varios rotulos", "select count(*) from PEDIFORM where QDEROTULOS > 1"},
        Tipo{"QSP", "select count(*) from COMPEDID where UNIDDIG = 'QSP'"},
        Tipo{"qsp minusculo", "select count(*) from COMPEDID where UNIDDIG = 'qsp'"},
        Tipo{"quantidade com decimais", "select count(*) from COMPEDID where QDEDIG - floor(QDEDIG) > 0"},
        Tipo{"quantidade de milhares", "select count(*) from COMPEDID where QDEDIG >= 1000 and QDEDIG - floor(QDEDIG) > 0"},
        Tipo{"lote com compra", "select count(*) from COMPEDID c where exists (select 1 from COMPRAS p where "
                                "p.COMPONENTE = c.COMPONENTE and p.FORNECEDOR = c.FORNECEDOR and p.LOTE = c.LOTE "
                                "and p.FABRICACAO is not null)"},
        Tipo{"compra sem fabricacao", "select count(*) from COMPEDID c where exists (select 1 from COMPRAS p where "
                                      "p.COMPONENTE = c.COMPONENTE and p.FORNECEDOR = c.FORNECEDOR and p.LOTE = c.LOTE "
                                      "and p.FABRICACAO is null)"},
        Tipo{"lote sem compra", "select count(*) from COMPEDID c where c.LOTE is not null and not exists (select 1 "
                                "from COMPRAS p where p.COMPONENTE = c.COMPONENTE and p.FORNECEDOR = c.FORNECEDOR "
                                "and p.LOTE = c.LOTE)"},
        Tipo{"sem lote", "select count(*) from COMPEDID where LOTE is null and COMPONENTE <> ''"},
        Tipo{"componente sem nome", "select count(*) from COMPEDID where COMPONENTE = ''"},
        Tipo{"formula sem componentes", "select count(*) from PEDIFORM f where not exists (select 1 from COMPEDID c "
                                        "where c.ESTACAO = f.ESTACAO and c.NPEDIDO = f.NPEDIDO and c.NFORMULA = f.NFORMULA)"},
        Tipo{"pedido so de produtos prontos", "select count(*) from PEDIDOS p where exists (select 1 from ITENS i where "
                                              "i.ESTACAO = p.ESTACAO and i.NPEDIDO = p.NPEDIDO) and not exists (select 1 "
                                              "from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO)"},
        Tipo{"produtos prontos com formulas", "select count(*) from PEDIDOS p where exists (select 1 from ITENS i where "
                                              "i.ESTACAO = p.ESTACAO and i.NPEDIDO = p.NPEDIDO) and exists (select 1 "
                                              "from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO)"},
        Tipo{"item de meia unidade", "select count(*) from ITENS where QDE in (2.5, 3.5)"},
        Tipo{"pedido vazio", "select count(*) from PEDIDOS p where not exists (select 1 from ITENS i where "
                             "i.ESTACAO = p.ESTACAO and i.NPEDIDO = p.NPEDIDO) and not exists (select 1 "
                             "from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO)"},
        Tipo{"laboratorio da loja", "select count(*) from PEDIFORM where LABORATORIO = 'Laboratorio Central'"},
        Tipo{"Amoxarifado", "select count(*) from PEDIFORM where LABORATORIO = 'Amoxarifado'"},
        Tipo{"outro laboratorio", "select count(*) from PEDIFORM where LABORATORIO = 'Laboratorio Pampulha'"},
        Tipo{"laboratorio da loja em maiusculas", "select count(*) from PEDIFORM where LABORATORIO = 'LABORATORIO CENTRAL'"},
        Tipo{"sem laboratorio (NULL)", "select count(*) from PEDIFORM where LABORATORIO is null"},
        Tipo{"sem laboratorio (vazio)", "select count(*) from PEDIFORM where char_length(LABORATORIO) = 0"},
        Tipo{"ja numerada neste livro", "select count(*) from PEDIFORM f join DADOSGER d on d.CODIGOLIVRO = f.LIVRO "
                                        "where f.CODLIVRO > 0 and f.CODLIVRO < d.NUMEROINICIAL"},
        Tipo{"numerada no livro anterior", "select count(*) from PEDIFORM where LIVRO = '000' and CODLIVRO > 0"},
        Tipo{"excluida antes (zero)", "select count(*) from PEDIFORM where CODLIVRO = 0"},
        Tipo{"controlada marcada antes", "select count(*) from PEDIFORM where USASUBSTCONTR = 'S'"},
        Tipo{"endereco incompleto", "select count(*) from PEDIDOS where char_length(ENDER2) = 1"},
        Tipo{"paciente diferente do comprador", "select count(*) from PEDIDOS where PACIENTE <> NOME"},
        Tipo{"nome com apostrofo", "select count(*) from PEDIDOS where NOME like '%''%'"},
        Tipo{"nome com acento", "select count(*) from PEDIDOS where NOME similar to '%[ãáâéêíóôõúç]%'"},
        Tipo{"cliente com um cadastro", "select count(*) from PEDIDOS p where (select count(*) from CLIENTES c where "
                                        "c.NOME = p.NOME and c.FONE = p.FONE) = 1"},
        Tipo{"cliente sem cadastro", "select count(*) from PEDIDOS p where not exists (select 1 from CLIENTES c where "
                                     "upper(c.NOME) = upper(p.NOME) and c.FONE = p.FONE)"},
        Tipo{"dois clientes de mesmo nome e fone", "select count(*) from PEDIDOS p where (select count(*) from "
                                                   "CLIENTES c where c.NOME = p.NOME and c.FONE = p.FONE) = 2"},
        Tipo{"cadastro com outra caixa", "select count(*) from PEDIDOS p join CLIENTES c on upper(c.NOME) = "
                                         "upper(p.NOME) and c.FONE = p.FONE where c.NOME <> p.NOME"}),
    [](const ::testing::TestParamInfo<Tipo> &i) { return "caso" + std::to_string(i.index); });

// The demo users: name and password as typed, the station and store they get.
struct Login {
    // Name as typed; the test uppercases it with MaiusculasAZ before each lookup.
    QString nome;
    // Password as typed, uppercased and encoded before it is compared with SENHA.
    QString senha;
    // Station the user is expected to have in ESTACOES.
    QString estacao;
    // Store CNPJ of that station; it must have a DADOSGER row with a book code and a TABLAB row.
    QString cnpj;
    // Whether the mark byte in ACESSO must match the name.
    bool autorizado;
};

class LoginDemo : public GeradorDemo, public ::testing::WithParamInterface<Login> {};

TEST_P(LoginDemo, CodigosMarcaEEstacao)
{
    const Login &l = GetParam();
    // USUARIO is keyed by the encoded uppercase name, so the name goes through the same
    // CodificaSenha call as the password.
    const QStringList usuario = amb->linhas(QStringLiteral("select SENHA, ACESSO from USUARIOS where USUARIO = '%1'")
                                                .arg(EscapaSql(CodificaSenha(MaiusculasAZ(l.nome)))));
    // Exactly one user row must exist for each demo login.
    ASSERT_EQ(usuario.size(), 1);
    // AmbienteTeste::linhas joins a row's columns with '|', so field 0 is SENHA and field 1 is
    // ACESSO.
    const QStringList campos = usuario.first().split(QLatin1Char('|'));
    EXPECT_EQ(campos[0], CodificaSenha(MaiusculasAZ(l.senha)));
    // Only the first 20 characters of ACESSO are turned into bytes.
    const QByteArray acesso = ParaWin1252(campos[1].left(20));
    const QByteArray nome = ParaWin1252(MaiusculasAZ(l.nome));
    // The mark holds when ACESSO has at least 13 bytes and byte 12 minus 14, wrapped to 8 bits,
    // equals the first byte of the uppercase name. For DEMO that byte must be 68 + 14 = 82. A
    // shorter ACESSO counts as unmarked.
    const bool marca = acesso.size() >= 13 && quint8(quint8(acesso.at(12)) - 14) == quint8(nome.at(0));
    EXPECT_EQ(marca, l.autorizado);

    // Here USUARIO holds the name in clear and is compared after upper(), so "Ana" matches however
    // it was stored.
    const QStringList estacao = amb->linhas(QStringLiteral("select ESTACAO, CNPJ from ESTACOES where upper(USUARIO) = '%1'")
                                                .arg(EscapaSql(MaiusculasAZ(l.nome))));
    ASSERT_EQ(estacao.size(), 1);
    EXPECT_EQ(estacao.first(), l.estacao + QLatin1Char('|') + l.cnpj);
    // The store must have exactly one DADOSGER row with a non-empty book code.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from DADOSGER where CGC = '%1' and CODIGOLIVRO <> ''").arg(l.cnpj)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from TABLAB where LOJA = '%1'").arg(l.cnpj)), 1);
}

// Mixed-case names exercise the uppercasing; the "caixa" login on station 01C is the one expected
// to lack the mark.
INSTANTIATE_TEST_SUITE_P(Demo, LoginDemo,
                         ::testing::Values(Login{QStringLiteral("demo"), QStringLiteral("1234"), QStringLiteral("01"),
                                                 kCnpjLoja1, true},
                                           Login{QStringLiteral("Ana"), QStringLiteral("ana123"), QStringLiteral("02"),
                                                 kCnpjLoja1, true},
                                           Login{QStringLiteral("BRUNO"), QStringLiteral("pampa"), QStringLiteral("03"),
                                                 kCnpjLoja2, true},
                                           Login{QStringLiteral("caixa"), QStringLiteral("caixa"), QStringLiteral("01C"),
                                                 kCnpjLoja1, false}));

TEST_F(GeradorDemo, DemoLoginDoReadme)
{
    // The demo login constants must stay DEMO and 1234.
    EXPECT_EQ(kUsuarioDemo, QStringLiteral("DEMO"));
    EXPECT_EQ(kSenhaDemo, QStringLiteral("1234"));
}

TEST_F(GeradorDemo, LaboratorioDaLojaIgualAoDaConfiguracaoDemo)
{
    QTemporaryDir pasta;
    // RMG_FONTE_DIR points to the source tree. The demo INI is copied under the name the
    // configuration reader expects, into a temporary folder removed at scope end.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RMG_FONTE_DIR "/scripts/TORVENIA.INI.demo"), pasta.filePath(QStringLiteral("TORVENIA.INI"))));
    // Globals are reset before reading and again afterwards, so the demo configuration does not
    // leak into other tests.
    ReiniciaGlobais();
    InterfaceTeste ui;
    // The folder is passed with a trailing slash.
    ASSERT_TRUE(LeArquivoConfiguracao(ui, pasta.path() + QLatin1Char('/')));
    EXPECT_EQ(amb->valor(QStringLiteral("select LABORATORIO from TABLAB where LOJA = '%1'").arg(kCnpjLoja1)),
              LaboratorioPadrao);
    ReiniciaGlobais();
}

// The month gives a book: most formulas are in qualifying orders of the
// store's laboratory, and the customer look-up of every qualifying order
// runs (apostrophes included).
TEST_F(GeradorDemo, MesDaUmLivro)
{
    // An order qualifies when it is of type Pedido or Repos, has a doctor, has a council that is
    // not only spaces, and falls in the month. The formula's laboratory must also be NULL, empty,
    // Amoxarifado or Laboratorio Central. The month's bounds are given as MM/DD/YY literals.
    const QString qualifica = QStringLiteral(
        "from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO "
        "where (p.TIPOPEDIDO = 'Pedido' or p.TIPOPEDIDO = 'Repos') and p.MEDICO <> '' "
        "and replace(p.CONSELHOPROFISSIONAL, ' ', '') <> '' and p.DATAPEDIDO between '11/01/26' and '11/30/26' "
        "and (f.LABORATORIO is null or f.LABORATORIO in ('', 'Amoxarifado', 'Laboratorio Central'))");
    // More than 180 of the 300 formulas must qualify.
    EXPECT_GT(conta(QStringLiteral("select count(*) ") + qualifica), kFormulas * 6 / 10);

    ConexaoFirebird c(QStringLiteral("teste"));
    DefineParametrosPadrao(c);
    c.defineParametro(QStringLiteral("RoleName"), QString());
    c.defineParametro(QStringLiteral("Database"), amb->bancoPrincipal());
    // Each distinct name and phone pair is looked up once, even if it places several orders.
    const ResultadoConsulta pedidos = c.consulta(QStringLiteral("select distinct p.NOME, p.FONE ") + qualifica);
    int encontrados = 0;
    for (const auto &linha : pedidos.linhas) {
        // The name is uppercased and both values pass through EscapaSql, so names with apostrophes
        // still give a valid query. Only an exact single match counts.
        const ResultadoConsulta cli = c.consulta(
            QStringLiteral("Select ") + ListaCampos(QStringLiteral("CLIENTES"))
            + QStringLiteral(" from CLIENTES where (UPPER(NOME) = '%1' and FONE = '%2')")
                  .arg(EscapaSql(MaiusculasAZ(linha[0].toString())), EscapaSql(linha[1].toString())));
        encontrados += cli.linhas.size() == 1 ? 1 : 0;
    }
    // More than half of the distinct buyers must find exactly one customer record.
    EXPECT_GT(encontrados, int(pedidos.linhas.size()) / 2);
}

TEST_F(GeradorDemo, PeriodoLembradoNasEstacoes)
{
    // Three of the station databases must each hold a single PERIODO row for the month.
    for (const QString &banco : {QStringLiteral("interfac/torvenia.bd"), QStringLiteral("Interfac01/torvenia.bd"),
                                 QStringLiteral("Interfac03/torvenia.bd")}) {
        EXPECT_EQ(amb->valorEm(amb->caminho(banco), QStringLiteral("select count(*) from PERIODO")), QStringLiteral("1"));
        EXPECT_EQ(amb->valorEm(amb->caminho(banco), QStringLiteral("select DATAINICIAL from PERIODO")),
                  QStringLiteral("2026-11-01"));
        EXPECT_EQ(amb->valorEm(amb->caminho(banco), QStringLiteral("select DATAFINAL from PERIODO")),
                  QStringLiteral("2026-11-30"));
    }
}

// The previous book's last formula is filled, so that the demo's first
// preparation passes the period panel's check of whole numbers.
TEST_F(GeradorDemo, UltimaFormulaDoLivroAnteriorNasEstacoes)
{
    // The shared interfac database belongs to station 01, like Interfac01.
    const QList<QPair<QString, QString>> casos{{QStringLiteral("interfac/torvenia.bd"), QStringLiteral("01")},
                                               {QStringLiteral("Interfac01/torvenia.bd"), QStringLiteral("01")},
                                               {QStringLiteral("Interfac02/torvenia.bd"), QStringLiteral("02")},
                                               {QStringLiteral("Interfac03/torvenia.bd"), QStringLiteral("03")}};
    for (const auto &[banco, estacao] : casos) {
        // The fields are joined with dots, so station 01 must read "01.1000.1".
        EXPECT_EQ(amb->valorEm(amb->caminho(banco), QStringLiteral("select ESTACAO || '.' || NPEDIDO || '.' || "
                                                                    "NFORMULA from PERIODO")),
                  estacao + QStringLiteral(".1000.1"))
            << banco.toStdString();
        // The month's first order of the station follows it.
        EXPECT_EQ(amb->valor(QStringLiteral("select min(NPEDIDO) from PEDIDOS where ESTACAO = '%1'").arg(estacao)),
                  QStringLiteral("1001"));
    }
}

// Parameter: whether the generated database uses forced writes.
class EscritaForcadaGerada : public ::testing::TestWithParam<bool> {};

TEST_P(EscritaForcadaGerada, ComoPedido)
{
    AmbienteTeste amb;
    // A small run with seed 1 is enough; the fifth argument sets forced writes.
    GeraDadosDemo(amb.raiz(), 20, 1, kMes, GetParam());
    // The monitoring table reports forced writes as 1 or 0, matching the parameter.
    EXPECT_EQ(amb.valor(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")),
              GetParam() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Runs once with true and once with false.
INSTANTIATE_TEST_SUITE_P(Demo, EscritaForcadaGerada, ::testing::Bool());

} // namespace
