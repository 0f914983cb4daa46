// Connections: the client-library location file, the database strings, where a
// string leads, the parameter set as the server sees it, direct statements
// and connection failures with the client library's text.
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Converts a QString to std::string, so each EXPECT_EQ compares and prints plain strings on both
// sides.
std::string s(const QString &t) { return t.toStdString(); }

// Writes the raw bytes as they are, with no text conversion, so tests control the exact encoding
// and line ends. ASSERT_TRUE here only returns from this helper on failure, and the calling test
// goes on with the failure recorded.
void escreve(const QString &arquivo, const QByteArray &conteudo)
{
    // Creating the parent folder first lets tests write nested paths such as "fbcliente/GDS32.DLL"
    // before that folder exists.
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The main database string with an empty host before the first colon. The empty-server case
// expects exactly this value, and every location-file case expects it after creation.
const QString kPrincipal = QStringLiteral(":C:\\torvenia\\dados\\torvenia.bd");

} // namespace

// ------------------------------------------------------------ location file

struct CasoLocalizacao {
    const char *nome;
    // Decides whether the location file is written at all, which keeps a missing file apart from
    // an empty one.
    bool existe;
    QByteArray conteudo; // Windows-1252 bytes
    // The client-library name that both connections must report after creation.
    QString biblioteca;
};

class ArquivoLocalizacao : public ::testing::TestWithParam<CasoLocalizacao> {};

// The location file must exist before DataModuleCreate, because creation reads it. Both modules
// read the same file and must end with the same library name.
TEST_P(ArquivoLocalizacao, DefineABibliotecaDasDuasConexoes)
{
    const CasoLocalizacao &c = GetParam();
    ModulosTeste m(QString(), false);
    if (c.existe)
        escreve(m.ambiente.caminho(QStringLiteral("CaminhoGDS.txt")), c.conteudo);
    m.dm->DataModuleCreate();
    m.dm2->DataModuleCreate();
    EXPECT_EQ(s(m.dm->sqlcon1.bibliotecaCliente()), s(c.biblioteca));
    EXPECT_EQ(s(m.dm2->SQLConnection1.bibliotecaCliente()), s(c.biblioteca));
    // The database of the main connection is set in every case.
    EXPECT_EQ(s(m.dm->sqlcon1.parametro(QStringLiteral("Database"))), s(kPrincipal));
}

const QString kPasta = QStringLiteral("C:\\Arquivos de programas\\Firebird\\bin");
// "C:\" plus 117 letters is 120 characters, which is longer than the 100-character cut.
const QString kLonga = QStringLiteral("C:\\") + QString(117, QLatin1Char('p')); // 120 characters

// A missing file, an empty file or an empty first line keeps "gds32.dll". Otherwise only the first
// line is used: its line end and one trailing backslash are dropped, it is cut to 100 characters,
// and "\GDS32.DLL" is appended. For example, kLonga becomes "C:\" plus 97 'p' plus "\GDS32.DLL".
// With 110 accented letters, 113 bytes are cut to 100, which leaves 97 of them.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ArquivoLocalizacao,
    ::testing::Values(
        CasoLocalizacao{"SemArquivo", false, {}, QStringLiteral("gds32.dll")},
        CasoLocalizacao{"ArquivoVazio", true, {}, QStringLiteral("gds32.dll")},
        CasoLocalizacao{"PrimeiraLinhaVazia", true, "\r\nC:\\Firebird\\bin\r\n", QStringLiteral("gds32.dll")},
        CasoLocalizacao{"Pasta", true, ParaWin1252(kPasta) + "\r\n", kPasta + QStringLiteral("\\GDS32.DLL")},
        CasoLocalizacao{"PastaComBarraFinal", true, ParaWin1252(kPasta) + "\\\r\n", kPasta + QStringLiteral("\\GDS32.DLL")},
        CasoLocalizacao{"SemFimDeLinha", true, ParaWin1252(kPasta), kPasta + QStringLiteral("\\GDS32.DLL")},
        CasoLocalizacao{"SoAPrimeiraLinha", true, "C:\\um\nC:\\dois\n", QStringLiteral("C:\\um\\GDS32.DLL")},
        CasoLocalizacao{"CortadaEmCem", true, ParaWin1252(kLonga) + "\r\n", kLonga.left(100) + QStringLiteral("\\GDS32.DLL")},
        // 100 characters counted in Windows-1252: one byte per accented letter.
        CasoLocalizacao{"AcentosContamUm", true, ParaWin1252(QStringLiteral("C:\\") + QString(110, QChar(0xE7))),
                        QStringLiteral("C:\\") + QString(97, QChar(0xE7)) + QStringLiteral("\\GDS32.DLL")}),
    [](const auto &info) { return std::string(info.param.nome); });

// A server is given, yet after the failed read the Database parameter keeps its stored lowercase
// value and the library stays "gds32.dll". The server string never reaches the main connection.
TEST(ArquivoLocalizacao, ErroDeLeituraInterrompeACriacaoSemMudarOBanco)
{
    ModulosTeste m(QStringLiteral("192.168.0.10"), false);
    // mkpath makes a directory named CaminhoGDS.txt, so opening it as a file fails.
    QDir().mkpath(m.ambiente.caminho(QStringLiteral("CaminhoGDS.txt"))); // a folder: cannot be read as a file
    EXPECT_THROW(m.dm->DataModuleCreate(), EInOutError);
    EXPECT_EQ(s(m.dm->sqlcon1.parametro(QStringLiteral("Database"))), "c:\\torvenia\\dados\\torvenia.bd");
    EXPECT_EQ(s(m.dm->sqlcon1.bibliotecaCliente()), "gds32.dll");
    // The second module reads the same file and fails with the same exception.
    EXPECT_THROW(m.dm2->DataModuleCreate(), EInOutError);
}

// ------------------------------------------------------------ database strings

struct CasoBanco {
    const char *nome;
    // Passed to ModulosTeste; the expected value in banco is built from it.
    QString servidor;
    QString banco;
};

class StringDoBanco : public ::testing::TestWithParam<CasoBanco> {};

// The expected value is the server, then the fixed path with its leading colon, cut to 90
// characters. With 95 'h' the cut keeps only the server part, with no colon at all.
TEST_P(StringDoBanco, ServidorMaisCaminhoFixoAteNoventa)
{
    ModulosTeste m(GetParam().servidor);
    // The lookup uses "DataBase"; the loop below matches names without regard to case.
    EXPECT_EQ(s(m.dm->sqlcon1.parametro(QStringLiteral("DataBase"))), s(GetParam().banco));
    // "DataBase" replaces the stored "Database" entry: one entry only.
    int entradas = 0;
    // Each parameter is a "name=value" string, and the part before the first '=' is its name.
    for (const QString &p : m.dm->sqlcon1.parametros())
        if (p.section(QLatin1Char('='), 0, 0).compare(QStringLiteral("database"), Qt::CaseInsensitive) == 0)
            ++entradas;
    EXPECT_EQ(entradas, 1);
    // The interface connection keeps its stored local database until the login.
    EXPECT_EQ(s(m.dm2->SQLConnection1.parametro(QStringLiteral("Database"))), "c:\\torvenia\\interfac\\torvenia.bd");
    // Building the parameters does not connect either connection; connecting waits for first use.
    EXPECT_FALSE(m.dm->sqlcon1.conectada());
    EXPECT_FALSE(m.dm2->SQLConnection1.conectada());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, StringDoBanco,
    ::testing::Values(
        CasoBanco{"Ip", QStringLiteral("192.168.0.10"), QStringLiteral("192.168.0.10:C:\\torvenia\\dados\\torvenia.bd")},
        CasoBanco{"Vazio", QString(), QStringLiteral(":C:\\torvenia\\dados\\torvenia.bd")},
        CasoBanco{"ComPorta", QStringLiteral("localhost/3051"), QStringLiteral("localhost/3051:C:\\torvenia\\dados\\torvenia.bd")},
        // 61 + 30 = 91 characters: the last one is cut.
        CasoBanco{"Noventa", QString(61, QLatin1Char('h')),
                  (QString(61, QLatin1Char('h')) + QStringLiteral(":C:\\torvenia\\dados\\torvenia.b"))},
        CasoBanco{"MuitoLongo", QString(95, QLatin1Char('h')), QString(90, QLatin1Char('h'))}),
    [](const auto &info) { return std::string(info.param.nome); });

struct CasoDestino {
    const char *nome;
    QString banco;
    QString destino; // "<raiz>" stands for the platform root
};

class DestinoDoBanco : public ::testing::TestWithParam<CasoDestino> {};

// destinoBanco keeps a string with a host before the colon unchanged, and also a path starting
// with "/". An empty host, or a bare "c:\torvenia\..." path, is rewritten to the platform root
// plus the rest with forward slashes. For example, ":C:\torvenia\Interfac03\torvenia.bd" becomes
// root + "/Interfac03/torvenia.bd", keeping the folder's case.
TEST_P(DestinoDoBanco, HostVaiAoServidorSemHostAoMotorEmbutido)
{
    AmbienteTeste amb;
    QString esperado = GetParam().destino;
    // Substituting this environment's root keeps the expected value independent of where the test
    // runs.
    esperado.replace(QStringLiteral("<raiz>"), amb.raiz());
    EXPECT_EQ(s(ConexaoFirebird::destinoBanco(GetParam().banco)), s(esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, DestinoDoBanco,
    ::testing::Values(
        CasoDestino{"HostVazio", QStringLiteral(":C:\\torvenia\\dados\\torvenia.bd"), QStringLiteral("<raiz>/dados/torvenia.bd")},
        CasoDestino{"Ip", QStringLiteral("192.168.0.10:C:\\torvenia\\dados\\torvenia.bd"),
                    QStringLiteral("192.168.0.10:C:\\torvenia\\dados\\torvenia.bd")},
        CasoDestino{"HostComPorta", QStringLiteral("localhost/3051:C:\\torvenia\\dados\\torvenia.bd"),
                    QStringLiteral("localhost/3051:C:\\torvenia\\dados\\torvenia.bd")},
        CasoDestino{"CaminhoLocalDoWindows", QStringLiteral("c:\\torvenia\\interfac\\torvenia.bd"),
                    QStringLiteral("<raiz>/interfac/torvenia.bd")},
        CasoDestino{"EstacaoVazia", QStringLiteral(":C:\\torvenia\\Interfac03\\torvenia.bd"),
                    QStringLiteral("<raiz>/Interfac03/torvenia.bd")},
        CasoDestino{"CaminhoUnix", QStringLiteral("/srv/banco.fdb"), QStringLiteral("/srv/banco.fdb")}),
    [](const auto &info) { return std::string(info.param.nome); });

// ------------------------------------------------------------ the connection as the server sees it

TEST(Conexao, ConectaNoPrimeiroUsoComWin1252Dialeto3ELeituraConfirmadaComEspera)
{
    ModulosTeste m;
    // The connection is still closed; the direct statement below is its first use.
    ASSERT_FALSE(m.dm->sqlcon1.conectada());
    ClientDataSet &q = m.dm->SQLQuery1;
    // A single query reads, from the monitoring tables, the current attachment's character set and
    // the current transaction's isolation, lock timeout and read-only flag. It also reads the
    // user, 1/2 to expose the dialect, and a count of this attachment's transactions.
    q.CommandText = QStringLiteral(
        "select c.RDB$CHARACTER_SET_NAME as CONJUNTO, t.MON$ISOLATION_MODE as ISOLAMENTO, "
        "t.MON$LOCK_TIMEOUT as ESPERA, t.MON$READ_ONLY as SOLEITURA, CURRENT_USER as USUARIO, 1/2 as METADE, "
        "(select count(*) from MON$TRANSACTIONS x where x.MON$ATTACHMENT_ID = CURRENT_CONNECTION) as TRANSACOES "
        "from MON$ATTACHMENTS a join RDB$CHARACTER_SETS c on c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID "
        "join MON$TRANSACTIONS t on t.MON$TRANSACTION_ID = CURRENT_TRANSACTION "
        "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    // TRANSACOES below counts this attachment's transactions. A transaction left over from this
    // statement would make the count 2 instead of 1.
    m.dm->sqlcon1.executa(QStringLiteral("update DADOSGER set CGC = CGC")); // a statement before: no transaction left open
    q.Open();
    EXPECT_TRUE(m.dm->sqlcon1.conectada());
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(s(TiraEspacos(q.FieldByName(QStringLiteral("CONJUNTO")).AsString())), "WIN1252");
    EXPECT_EQ(q.FieldByName(QStringLiteral("ISOLAMENTO")).AsInteger(), 2); // read committed, record version
    EXPECT_EQ(q.FieldByName(QStringLiteral("ESPERA")).AsInteger(), kEsperaBloqueioSegundos); // waits on locks, up to the timeout
    // A selection reads in a read-only transaction; what writes runs in write ones (below).
    EXPECT_EQ(q.FieldByName(QStringLiteral("SOLEITURA")).AsInteger(), 1);
    EXPECT_EQ(s(TiraEspacos(q.FieldByName(QStringLiteral("USUARIO")).AsString())), "SYSDBA");
    EXPECT_EQ(s(q.FieldByName(QStringLiteral("METADE")).AsString()), "0"); // dialect 3: integer division
    // During the read, only the selection's own transaction is open.
    EXPECT_EQ(q.FieldByName(QStringLiteral("TRANSACOES")).AsInteger(), 1);
    q.Close();

    // A direct statement: a read-committed (record version) write transaction that waits on locks, up to the timeout.
    m.dm->sqlcon1.executa(QStringLiteral(
        "insert into LIVROSC (LOJA, CODLIVRO, NUMERO, NOMECLIENTE) select '1', '1', 1, "
        "MON$READ_ONLY || '/' || MON$ISOLATION_MODE || '/' || MON$LOCK_TIMEOUT from MON$TRANSACTIONS "
        "where MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    // The inserted text is read-only flag, isolation and timeout, joined by '/'. The leading 0
    // shows the direct statement runs writable, unlike the selection's 1.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select NOMECLIENTE from LIVROSC"))), "0/2/30");
}

TEST(Conexao, ComandoDiretoConfirmaSozinhoEFalhaComOTextoDoServidor)
{
    ModulosTeste m;
    // executa returns the number of rows affected, here 1. The doubled quote in 'Jo''ão' stores a
    // single quote.
    const int linhas = m.dm->sqlcon1.executa(QStringLiteral(
        "insert into LIVROSC (LOJA, CODLIVRO, NUMERO, NOMECLIENTE) values ('11222333000181', '001', 1, 'Jo''ão')"));
    EXPECT_EQ(linhas, 1);
    // Another attachment sees it at once: the statement was committed on its own.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select NOMECLIENTE from LIVROSC"))), "Jo'ão");
    try {
        m.dm->sqlcon1.executa(QStringLiteral(
            "insert into LIVROSC (LOJA, CODLIVRO, NUMERO) values ('11222333000181', '001', 1)"));
        // Reaching this line means the duplicate key was accepted; the expected path is the catch
        // with the server's text.
        FAIL() << "duplicate key accepted";
    } catch (const EFirebirdError &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"))) << s(e.mensagem());
    }
    // The count stays at 1, so the failed insert left no row behind.
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from LIVROSC"))), "1");
    // The connection goes on after the failure.
    EXPECT_EQ(m.dm->sqlcon1.executa(QStringLiteral("delete from LIVROSC")), 1);
}

TEST(Conexao, InterfaceReapontadaPeloLoginLeOBancoDaEstacao)
{
    // The row goes only into the station's database, through another attachment, so the first read
    // below must come from elsewhere.
    ModulosTeste m;
    m.ambiente.executaEm(m.ambiente.caminho(QStringLiteral("Interfac03/torvenia.bd")),
                         QStringLiteral("insert into PERIODO (ESTACAO, NPEDIDO) values ('03', 3)"));
    ClientDataSet &p = m.dm2->Periodo;
    p.Open(); // the stored local database: interfac
    EXPECT_EQ(p.RecordCount(), 0);
    p.Close();
    // The connection is closed before the parameter changes, and the next Open connects with the
    // new string. IpServidorCentral plus the Interfac03 path leads to the station database, which
    // now holds the row.
    m.dm2->SQLConnection1.desconecta();
    m.dm2->SQLConnection1.defineParametro(QStringLiteral("DataBase"),
                                          IpServidorCentral + QStringLiteral(":C:\\torvenia\\Interfac03\\torvenia.bd"));
    p.Open();
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(s(p.FieldByName(QStringLiteral("ESTACAO")).AsString()), "03");
}

// ------------------------------------------------------------ connection failures

struct CasoFalha {
    const char *nome;
    QString servidor;
    // When true, the main database file is deleted before first use, so the empty-host string
    // points at a missing file.
    bool apagaBanco;
    QString texto; // part of the client library's message
};

class FalhaDeConexao : public ::testing::TestWithParam<CasoFalha> {};

// Creating the modules does not connect. The failure appears only on the first Open, and it leaves
// both the connection and the dataset closed.
TEST_P(FalhaDeConexao, NoPrimeiroUsoComOTextoDaBiblioteca)
{
    const CasoFalha &c = GetParam();
    ModulosTeste m(c.servidor);
    if (c.apagaBanco)
        ASSERT_TRUE(QFile::remove(m.ambiente.bancoPrincipal()));
    try {
        m.dm->Usuarios.Open();
        FAIL() << "connected";
    } catch (const EFirebirdError &e) {
        // For the deleted database, the message holds "dados/torvenia.bd", the platform form of
        // the path that destinoBanco produces.
        EXPECT_TRUE(e.mensagem().contains(c.texto)) << s(e.mensagem());
    }
    EXPECT_FALSE(m.dm->sqlcon1.conectada());
    EXPECT_FALSE(m.dm->Usuarios.Active());
    // A direct statement fails the same way.
    EXPECT_THROW(m.dm->sqlcon1.executa(QStringLiteral("delete from LIVROSC")), EFirebirdError);
}

// The second case names a host with port 3049, so the message must be the library's network error
// for that host.
INSTANTIATE_TEST_SUITE_P(
    Tabela, FalhaDeConexao,
    ::testing::Values(
        CasoFalha{"BancoInexistente", QString(), true, QStringLiteral("dados/torvenia.bd")},
        CasoFalha{"ServidorInalcancavel", QStringLiteral("127.0.0.1/3049"), false,
                  QStringLiteral("Unable to complete network request to host \"127.0.0.1\"")}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(BibliotecaCliente, PastaSemABibliotecaUsaADoSistema)
{
    // No GDS32.DLL is written in the named folder. The name is still built from the folder, yet
    // Open connects.
    ModulosTeste m(QString(), false);
    escreve(m.ambiente.caminho(QStringLiteral("CaminhoGDS.txt")), "c:\\torvenia\\fbcliente\r\n");
    m.dm->DataModuleCreate();
    EXPECT_EQ(s(m.dm->sqlcon1.bibliotecaCliente()), "c:\\torvenia\\fbcliente\\GDS32.DLL");
    m.dm->Usuarios.Open();
    EXPECT_TRUE(m.dm->sqlcon1.conectada());
}

TEST(BibliotecaCliente, BibliotecaQueNaoCarregaFalhaNaConexao)
{
    ModulosTeste m(QString(), false);
    // The location file names c:\torvenia\fbcliente, and this bad file sits at the matching
    // "fbcliente/GDS32.DLL" under the environment root, which is why the first Open tries to load
    // it.
    escreve(m.ambiente.caminho(QStringLiteral("CaminhoGDS.txt")), "c:\\torvenia\\fbcliente\r\n");
    escreve(m.ambiente.caminho(QStringLiteral("fbcliente/GDS32.DLL")), "not a library");
    m.dm->DataModuleCreate();
    try {
        m.dm->Usuarios.Open();
        FAIL() << "connected through a file that is no library";
    } catch (const EFirebirdError &e) {
        // The message must name the library file it failed to load.
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("GDS32.DLL"))) << s(e.mensagem());
    }
    EXPECT_FALSE(m.dm->sqlcon1.conectada());
}

TEST(BibliotecaCliente, PastaComUmaBibliotecaClienteConecta)
{
    const QString sistema = QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2");
    // The test is skipped where that system client library is absent.
    if (!QFileInfo::exists(sistema))
        GTEST_SKIP() << "no client library at " << s(sistema);
    ModulosTeste m(QString(), false);
    // Upper-case folder names and a trailing backslash in the file still lead to the linked
    // folder, FbCliente, under the environment root.
    escreve(m.ambiente.caminho(QStringLiteral("CaminhoGDS.txt")), "C:\\TORVENIA\\FbCliente\\\r\n");
    QDir().mkpath(m.ambiente.caminho(QStringLiteral("FbCliente")));
    // A link named GDS32.DLL that points at the real client library stands in the folder the
    // location file names.
    ASSERT_TRUE(QFile::link(sistema, m.ambiente.caminho(QStringLiteral("FbCliente/GDS32.DLL"))));
    m.dm->DataModuleCreate();
    m.dm->Usuarios.Open();
    EXPECT_TRUE(m.dm->sqlcon1.conectada());
}

TEST(Conexao, RaizDaPlataformaEmPastaComAcentos)
{
    // A platform root such as /home/joão/torvenia: the database file name is
    // the platform's file name, not Windows-1252 text.
    AmbienteTeste amb;
    // Gives the root folder accented letters, so its name differs between Windows-1252 and the
    // platform's encoding.
    const QString raiz = amb.caminho(QStringLiteral("Farmácia São João"));
    QDir().mkpath(raiz + QStringLiteral("/dados"));
    ASSERT_TRUE(QFile::copy(amb.bancoPrincipal(), raiz + QStringLiteral("/dados/torvenia.bd")));
    const QByteArray anterior = qgetenv("TORVENIA_DIR");
    // QFile::encodeName gives the folder name in the platform's file-name encoding, which is the
    // form the environment variable must hold.
    qputenv("TORVENIA_DIR", QFile::encodeName(raiz));
    {
        // The block ends the connection's life before TORVENIA_DIR is set back. Outside the data
        // modules, the connection gets its settings from DefineParametrosPadrao and the empty-host
        // string.
        ConexaoFirebird c(QStringLiteral("acentos"));
        DefineParametrosPadrao(c);
        c.defineParametro(QStringLiteral("Database"), kPrincipal);
        EXPECT_NO_THROW(c.executa(QStringLiteral("delete from LIVROSC")));
    }
    qputenv("TORVENIA_DIR", anterior);
}
