// The command `livro`, end to end: the real program on fixture databases.
#include "comum/ambiente.h"
#include "comum/espera.h"
#include "comum/interfaceteste.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "data/firebird.h"
#include "data/udm.h"
#include "config/senha.h"
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

const QString kCnpj = QStringLiteral("12345678000190");
constexpr QFile::Permissions kDeOutros = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

// True once the process handles `sinal` (SigCgt) or keeps it blocked for a
// thread of its own (SigBlk), as /proc tells: a signal sent before that
// would meet the default action.
bool SinalPreparado(qint64 pid, const char *mascara, int sinal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(mascara))
            return (l.mid(int(qstrlen(mascara))).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1;
    return false;
}

// Size of a file the process has open in `pasta` (the PDF being drawn, still
// a temporary file), or -1 while it has none.
qint64 ArquivoAbertoEm(qint64 pid, const QString &pasta)
{
    const QByteArray fds = QByteArray("/proc/") + QByteArray::number(pid) + "/fd";
    DIR *d = ::opendir(fds.constData());
    if (!d)
        return -1;
    qint64 tamanho = -1;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray link = fds + '/' + e->d_name;
        char alvo[4096];
        const ssize_t n = ::readlink(link.constData(), alvo, sizeof alvo - 1);
        if (n <= 0 || !QFile::decodeName(QByteArray(alvo, int(n))).startsWith(pasta + QLatin1Char('/')))
            continue;
        // The kernel follows the link to the open file, even one without a name.
        struct stat st {};
        if (::stat(link.constData(), &st) == 0)
            tamanho = std::max(tamanho, qint64(st.st_size));
    }
    ::closedir(d);
    return tamanho;
}

// The other program: isql holding rows with an update it does not commit.
bool TravaComIsql(QProcess &outro, const QString &banco, const QString &update)
{
    outro.setProcessChannelMode(QProcess::MergedChannels);
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                           QStringLiteral("-password"), QStringLiteral("quartzine"), banco});
    if (!outro.waitForStarted(30000))
        return false;
    outro.write((update + QStringLiteral(";\nselect 'travado' from RDB$DATABASE;\n")).toLatin1());
    return Espera([&] { outro.waitForReadyRead(50); return outro.peek(4096).contains("travado"); }, 30000);
}

bool TravaPedido(QProcess &outro, const QString &banco, int npedido)
{
    return TravaComIsql(outro, banco, QStringLiteral("update PEDIDOS set NOME = NOME where NPEDIDO = %1").arg(npedido));
}

struct Execucao {
    int saida = -1;
    QString out, err;
};

// A pharmacy with one user (ANA / abc), one station and store, one book, and
// one order of 05/03/2024 with a capsule formula of the store's laboratory.
class Livro : public ::testing::Test {
protected:
    AmbienteTeste amb;
    QString pasta;
    QString programa;

    void SetUp() override
    {
        pasta = amb.escreveIni({{QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), QStringLiteral("COMPLETO")},
                                {QStringLiteral("LABORATORIO PADRAO"), QStringLiteral("Lab Central")}});
        // The program reads TORVENIA.INI beside itself: it runs from the fixture's folder.
        amb.instalaProjetoRelatorios();
        programa = pasta + QStringLiteral("/livro");
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("RMG_BUILD_DIR") + QStringLiteral("/livro"), programa));
        QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        amb.executa(QStringList{
            QStringLiteral("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('%1', '%2', 'XXXXXXXXXXXXOXX')")
                .arg(CodificaSenha(QStringLiteral("ANA")), CodificaSenha(QStringLiteral("ABC"))),
            QStringLiteral("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values ('01', 'Ana', '%1')").arg(kCnpj),
            QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL, FARMACIA, FIRMA, QDEFOLHAS, CIDADE) "
                           "values ('%1', '001', 100, 'Farmácia Boa Saúde', 'Boa Saúde Ltda', 200, 'Belo Horizonte')")
                .arg(kCnpj),
            QStringLiteral("insert into TABLAB (LOJA, LABORATORIO) values ('%1', 'Lab Central')").arg(kCnpj),
            QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, ENDER1, ENDER2, FONE, MEDICO, DATAPEDIDO, "
                           "TIPOPEDIDO, CRM, CONSELHOPROFISSIONAL, UFCONSELHO, PACIENTE, FONEPACIENTE) values "
                           "('01', 1, 'Maria Souza', 'Rua A, 10', 'Centro', '3333-0000', 'Dr. João', '2024-03-05', "
                           "'Pedido', '12345', 'CRM', 'MG', 'Maria Souza', '3333-0000')"),
            QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, QDEROTULOS, "
                           "VOLUMETOTAL, UNIDADE, POSOLOGIA, LABORATORIO, CONFERIDO) values "
                           "('01', 1, 1, 'CAPSULA', 30, 1, 0, 'CAP', '1 ao dia', 'Lab Central', 'S')"),
            QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, QDEDIG, "
                           "UNIDDIG, CONTROLADA) values ('01', 1, 1, 'FLUOXETINA', 'Fluoxetina', 20, 'mg', 'N')"),
        });
    }

    // Starts the program; without a password it waits for one on standard input.
    void inicia(QProcess &p, const QStringList &args, const QByteArray &senha = "abc")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORVENIA_DIR"), amb.raiz());
        if (!senha.isNull())
            env.insert(QStringLiteral("LIVRO_SENHA"), QString::fromUtf8(senha));
        else
            env.remove(QStringLiteral("LIVRO_SENHA"));
        p.setProcessEnvironment(env);
        p.start(programa, args);
        p.waitForStarted(30000);
    }

    Execucao livro(const QStringList &args, const QByteArray &senha = "abc")
    {
        QProcess p;
        inicia(p, args, senha);
        p.closeWriteChannel();
        p.waitForFinished(300000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString pdf(const QString &nome) const { return amb.caminho(nome); }

    // A private server over the fixture's databases, named in the settings
    // file; `banco` gets the main database's string through it.
    std::unique_ptr<ServidorTeste> servidorNoIni(QString &banco)
    {
        const QString principal = QStringLiteral("C:\\torvenia\\dados\\torvenia.bd");
        auto servidor = std::make_unique<ServidorTeste>(QList<QPair<QString, QString>>{
            {principal, amb.bancoPrincipal()},
            {QStringLiteral("C:\\torvenia\\Interfac01\\torvenia.bd"), amb.caminho(QStringLiteral("Interfac01/torvenia.bd"))}});
        if (!servidor->ativo())
            return servidor;
        amb.escreveIni({{QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), QStringLiteral("COMPLETO")},
                        {QStringLiteral("LABORATORIO PADRAO"), QStringLiteral("Lab Central")},
                        {QStringLiteral("IP DO SERVIDOR CENTRAL"), servidor->servidor()}});
        banco = servidor->servidor() + QLatin1Char(':') + principal;
        return servidor;
    }

    // `livro preparar` of March 2024 started, left running.
    void iniciaPreparacaoDeMarco(QProcess &p)
    {
        inicia(p, {QStringLiteral("preparar"), QStringLiteral("--inicio"), QStringLiteral("01/03/2024"),
                   QStringLiteral("--fim"), QStringLiteral("31/03/2024"), QStringLiteral("--pdf"),
                   pdf(QStringLiteral("livro.pdf")), QStringLiteral("--usuario"), QStringLiteral("ana")});
        p.closeWriteChannel();
    }

    Execucao preparar(const QString &inicio, const QString &fim, const QStringList &extra = {})
    {
        return livro(QStringList{QStringLiteral("preparar"), QStringLiteral("--inicio"), inicio, QStringLiteral("--fim"),
                                 fim, QStringLiteral("--pdf"), pdf(QStringLiteral("livro.pdf")),
                                 QStringLiteral("--usuario"), QStringLiteral("ana")}
                     + extra);
    }
};
}

TEST_F(Livro, PrepararGravaAsLinhasEOPdf)
{
    // A log left readable by everyone by an earlier version.
    QFile antigo(amb.caminho(QStringLiteral("ErrosLivro.txt")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.close();
    antigo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Relatório gravado em"))) << s(e.out);
    EXPECT_EQ(amb.linhas(QStringLiteral("select LOJA, CODLIVRO, NUMERO, NPEDIDO from LIVROSC")),
              QStringList{kCnpj + QStringLiteral("|001|100|01.1.1")});
    EXPECT_EQ(s(amb.valorEm(amb.caminho(QStringLiteral("Interfac01/torvenia.bd")),
                            QStringLiteral("select DATAINICIAL from PERIODO"))),
              "2024-03-01");
    const QString texto = TextoDoPdf(pdf(QStringLiteral("livro.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fluoxetina 20mg"))) << s(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Maria Souza")));
    // The log of failed look-ups names patients: its owner alone reads it.
    EXPECT_EQ(QFile::permissions(amb.caminho(QStringLiteral("ErrosLivro.txt"))) & kDeOutros, QFile::Permissions());
}

// The summary goes to standard error and does not count as a failure.
TEST_F(Livro, PrepararEscreveOResumo)
{
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Resumo: Preparação do livro 001 concluída."))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Conteúdo do livro (TORVENIA.INI): COMPLETO"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Linhas gravadas no livro: 1 (nº 100 a 100)"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Verificação do livro: nenhum problema encontrado."))) << s(e.err);
}

// Refused before anything is deleted, numbered or marked.
TEST_F(Livro, PrepararRecusaAntesDeApagar)
{
    amb.executa(QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO) values ('%1', '001', 7)").arg(kCnpj));
    struct Caso { const char *atualiza, *inicio, *fim; int saida; const char *mensagem; };
    for (const Caso &c : {Caso{"update DADOSGER set CODIGOLIVRO = null", "01/03/2024", "31/03/2024", 3, "não está configurado"},
                          Caso{"delete from DADOSGER", "01/03/2024", "31/03/2024", 3, "não está configurado"},
                          Caso{"", "31/03/2024", "01/03/2024", 2, "anterior à Data Inicial"}}) {
        if (*c.atualiza)
            amb.executa(QString::fromUtf8(c.atualiza));
        const Execucao e = preparar(QLatin1String(c.inicio), QLatin1String(c.fim));
        EXPECT_EQ(e.saida, c.saida) << c.atualiza;
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(c.mensagem))) << s(e.err);
        EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) from LIVROSC"))), "1");
        EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) from PEDIFORM where CODLIVRO is not null"))), "0");
        EXPECT_EQ(s(amb.valor(QStringLiteral("select count(*) from PEDIDOS where JANOLIVRO = 'S'"))), "0");
    }
}

TEST_F(Livro, RenumerarContraManterNumeros)
{
    amb.executa(QStringLiteral("update PEDIFORM set LIVRO = '001', CODLIVRO = 500"));
    EXPECT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM"))), "500");
    // Renumbering the period of the latest printout starts at that printout's
    // first number.
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {QStringLiteral("--renumerar")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM"))), "500");
    amb.executa(QStringList{QStringLiteral("delete from RMG_EMISSOES"), QStringLiteral("delete from RMG_LIVROS")});
    EXPECT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {QStringLiteral("--renumerar")}).saida, 0);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM"))), "100"); // a book without printouts: from its first number
}

// A mistyped month after a prepared one: the run's warning and query, and the
// book, its numbers and the mark of the last preparation stay as they were.
TEST_F(Livro, SemPedidosNoPeriodoInformaESai1)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    QFile::remove(pdf(QStringLiteral("livro.pdf")));
    const Execucao e = preparar(QStringLiteral("01/01/2020"), QStringLiteral("31/01/2020"));
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral(
        "Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral")))
        << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("between '01/01/2020' and '01/31/2020'"))) << s(e.err);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("livro.pdf"))));
    EXPECT_EQ(amb.linhas(QStringLiteral("select NUMERO, NPEDIDO from LIVROSC")), QStringList{QStringLiteral("100|01.1.1")});
    EXPECT_EQ(amb.linhas(QStringLiteral("select DATAINICIAL || ' ' || DATAFINAL, iif(CONCLUIDA is null, 'aberta', "
                                        "'concluída') from RMG_PREPARACAO")),
              QStringList{QStringLiteral("2024-03-01 2024-03-31|concluída")});
    EXPECT_EQ(s(amb.valorEm(amb.caminho(QStringLiteral("Interfac01/torvenia.bd")),
                            QStringLiteral("select DATAINICIAL from PERIODO"))),
              "2024-03-01");
}

// A settings file in which no label of the program can be read stops the
// command as a missing one does, naming the file: nothing is stored, deleted
// or cleared (before, the run fell back to the embedded database and an
// empty book content, and cleared numbers already given).
TEST_F(Livro, ArquivoDeConfiguracaoIlegivelSai3SemMudarNada)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    QFile ini(pasta + QStringLiteral("/TORVENIA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bom = ini.readAll();
    ini.close();
    QByteArray aleatorio(20 * 1024, '\0');
    for (qsizetype i = 0; i < aleatorio.size(); ++i)
        aleatorio[i] = char((i * 7919 + 13) % 251);
    QByteArray deslocado; // every label one column to the right
    for (const QByteArray &l : bom.split('\n'))
        if (!l.isEmpty())
            deslocado += ' ' + l + '\n';
    const QString texto = QString::fromLatin1(bom);
    const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(texto.utf16()),
                                                                 texto.size() * 2);
    struct Caso { const char *nome; QByteArray conteudo; };
    for (const Caso &c : {Caso{"vazio", QByteArray()}, Caso{"aleatorio", aleatorio}, Caso{"utf16", utf16},
                          Caso{"rotulos_deslocados", deslocado}, Caso{"linhas_em_branco", QByteArray(200000, '\n')}}) {
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.conteudo);
        ini.close();
        const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {QStringLiteral("--renumerar")});
        EXPECT_EQ(e.saida, 3) << c.nome << s(e.err);
        EXPECT_TRUE(e.err.contains(QDir::toNativeSeparators(QDir::cleanPath(pasta)) + QStringLiteral("/TORVENIA.INI não tem "
                                                                                                    "nenhuma configuração")))
            << c.nome << s(e.err);
        EXPECT_EQ(amb.linhas(QStringLiteral("select LIVRO, CODLIVRO from PEDIFORM")), QStringList{QStringLiteral("001|100")})
            << c.nome;
        EXPECT_EQ(amb.linhas(QStringLiteral("select NUMERO from LIVROSC")), QStringList{QStringLiteral("100")}) << c.nome;
        EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO where CONCLUIDA is not null")),
                  QStringLiteral("1")) << c.nome;
    }
}

// A preparation that did not end (a kill, a lost connection): `mostrar` says
// the book is incomplete and ends with 1; `verificar` without dates checks the
// prepared period and names the unfinished preparation.
TEST_F(Livro, LivroIncompletoMostrarSai1EVerificarOPeriodoPreparado)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    amb.executa(QStringLiteral("update RMG_PREPARACAO set CONCLUIDA = null, DATAINICIAL = '2024-02-01'"));
    Execucao e = livro({QStringLiteral("mostrar"), QStringLiteral("--pdf"), pdf(QStringLiteral("mostrar.pdf")),
                        QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("O livro desta loja está incompleto: a preparação do período de 01/02/2024 "
                                              "a 31/03/2024")))
        << s(e.err);
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("mostrar.pdf"))).contains(QStringLiteral("Fluoxetina 20mg")));

    e = livro({QStringLiteral("verificar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Período: 01/02/2024 a 31/03/2024"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Preparação inacabada"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Conteúdo do livro (TORVENIA.INI): COMPLETO"))) << s(e.out);

    // Another period is refused while that one is unfinished.
    e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("prepare primeiro o período de 01/02/2024 a 31/03/2024"))) << s(e.err);

    // The unfinished period prepared again (on the folhas it starts again at): the book is whole again.
    ASSERT_EQ(preparar(QStringLiteral("01/02/2024"), QStringLiteral("31/03/2024"),
                       {QStringLiteral("--recomecar-folha"), QStringLiteral("1")})
                  .saida,
              0);
    e = livro({QStringLiteral("mostrar"), QStringLiteral("--pdf"), pdf(QStringLiteral("mostrar.pdf")),
               QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
}

// A mark without its period refuses every preparation (exit 3, naming it);
// `limpar-marca` shows it and changes nothing without --confirmar, and
// clears it with it; then the period is prepared.
TEST_F(Livro, MarcaSemPeriodoLimpaComConfirmacao)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    amb.executa(QStringLiteral("update RMG_PREPARACAO set CONCLUIDA = null, DATAINICIAL = null"));
    Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 3) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("o período falta (nulo a 31/03/2024)"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("livro limpar-marca"))) << s(e.err);

    const QStringList limpa{QStringLiteral("limpar-marca"), QStringLiteral("--usuario"), QStringLiteral("ana")};
    e = livro(limpa);
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("o período falta"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("--confirmar"))) << s(e.err);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("1"));

    e = livro(limpa + QStringList{QStringLiteral("--confirmar")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("o período falta (nulo a 31/03/2024)"))) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Marca de preparação com defeito limpa"))) << s(e.out);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("0"));
    EXPECT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
}

TEST_F(Livro, ConsultaDeClienteRecusadaVaiAoAvisoESai1)
{
    // A CLIENTES table without one of the columns the look-up names: the database refuses it.
    amb.executa(QStringLiteral("alter table CLIENTES drop CONTATO"));
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Aviso: INSERIR NOME DO CLIENTE NO LIVRO \n"))) << s(e.err); // its final blank kept
    EXPECT_TRUE(e.err.contains(QStringLiteral("Maria Souza - Pedido: 01.1- Fórmula 1"))) << s(e.err);
}

struct CasoUso {
    const char *nome;
    QStringList args;
    int saida;
    const char *trecho; // expected on standard error
};

class LivroUso : public Livro, public ::testing::WithParamInterface<CasoUso> {};

TEST_P(LivroUso, SaidaEMensagem)
{
    const Execucao e = livro(GetParam().args);
    EXPECT_EQ(e.saida, GetParam().saida) << s(e.err);
    EXPECT_TRUE(e.err.contains(QString::fromUtf8(GetParam().trecho))) << s(e.err);
    EXPECT_FALSE(e.err.contains(QStringLiteral("terminate"))); // no crash, no stack trace
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, LivroUso,
    ::testing::Values(
        CasoUso{"data_invalida", {"preparar", "--inicio", "31/02/2024", "--fim", "31/03/2024", "--pdf", "x.pdf", "--usuario", "ana"}, 2, "data inválida"},
        CasoUso{"opcao_desconhecida", {"mostrar", "--cor", "azul"}, 2, "Opção desconhecida: --cor"},
        CasoUso{"subcomando_desconhecido", {"imprimir"}, 2, "Subcomando desconhecido: imprimir"},
        CasoUso{"sem_pdf", {"termo-abertura", "--usuario", "ana"}, 2, "--pdf"},
        CasoUso{"sem_usuario", {"mostrar", "--pdf", "x.pdf"}, 2, "--usuario"},
        CasoUso{"usuario_desconhecido", {"mostrar", "--pdf", "x.pdf", "--usuario", "bia"}, 3, "Usuário bia não autorizado"},
        CasoUso{"verificar_data_invalida", {"verificar", "--fim", "32/03/2024", "--usuario", "ana"}, 2, "data inválida"},
        CasoUso{"verificar_periodo_invertido", {"verificar", "--inicio", "31/03/2024", "--fim", "01/03/2024", "--usuario", "ana"}, 2, "--inicio depois de --fim"},
        CasoUso{"verificar_usuario_desconhecido", {"verificar", "--usuario", "bia"}, 3, "Usuário bia não autorizado"},
        // A book code is checked as it enters: the column's 3 characters and the database's character set.
        CasoUso{"configurar_livro_longo", {"configurar", "--livro", "ABCD", "--usuario", "ana"}, 2, "tem até 3 caracteres"},
        CasoUso{"configurar_livro_fora_do_win1252", {"configurar", "--livro", "Ω1", "--usuario", "ana"}, 2, "que o banco de dados não guarda"},
        CasoUso{"emissoes_livro_longo", {"emissoes", "--livro", "0001", "--usuario", "ana"}, 2, "--livro: O código do livro tem até 3 caracteres"},
        CasoUso{"reimprimir_livro_longo", {"reimprimir", "--livro", "0001", "--folha", "1", "--pdf", "x.pdf", "--usuario", "ana"}, 2, "tem até 3 caracteres"}),
    [](const auto &info) { return std::string(info.param.nome); });

// A --pdf name that can take no PDF (here a FIFO another account left, which
// would hold the program) is refused as it is typed: exit 2, the name and what
// is there said, nothing prepared, the FIFO left as it was.
TEST_F(Livro, PdfQueNaoPodeSerGravadoSai2SemPreparar)
{
    const QString fifo = pdf(QStringLiteral("livro.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 2) << s(e.err);
    EXPECT_TRUE(e.err.contains(QDir::toNativeSeparators(fifo) + QStringLiteral(": há um FIFO (pipe nomeado)"))) << s(e.err);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_PREPARACAO")), QStringLiteral("0"));
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from LIVROSC")), QStringLiteral("0"));
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

TEST_F(Livro, SenhaErradaSai3)
{
    const Execucao e = livro({QStringLiteral("mostrar"), QStringLiteral("--pdf"), pdf(QStringLiteral("x.pdf")),
                              QStringLiteral("--usuario"), QStringLiteral("ana")},
                             "xyz");
    EXPECT_EQ(e.saida, 3);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Senha incorreta. Tente novamente."))) << s(e.err);
}

TEST_F(Livro, SemArquivoDeConfiguracaoSai3)
{
    QFile::remove(pasta + QStringLiteral("/TORVENIA.INI"));
    const Execucao e = livro({QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 3);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Arquivo TORVENIA.INI não encontrado"))) << s(e.err);
}

TEST_F(Livro, ConfigurarIdaEVolta)
{
    Execucao e = livro({QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Livro: 001"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Próximo número: 100")));
    EXPECT_TRUE(e.out.contains(QStringLiteral("12.345.678/0001-90")));
    e = livro({QStringLiteral("configurar"), QStringLiteral("--livro"), QStringLiteral("002"),
               QStringLiteral("--ultima-formula"), QStringLiteral("1234"), QStringLiteral("--usuario"),
               QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Livro: 002"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Próximo número: 1235")));
    EXPECT_EQ(amb.linhas(QStringLiteral("select CGC, CODIGOLIVRO, NUMEROINICIAL from DADOSGER")),
              QStringList{kCnpj + QStringLiteral("|002|1235")});
    e = livro({QStringLiteral("configurar"), QStringLiteral("--ultima-formula"), QStringLiteral("doze"),
               QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 2);
}

TEST_F(Livro, TermosEMostrar)
{
    Execucao e = livro({QStringLiteral("termo-abertura"), QStringLiteral("--pdf"), pdf(QStringLiteral("abertura.pdf")),
                        QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    // A justified paragraph: the name may wrap.
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("abertura.pdf"))).simplified().contains(QStringLiteral("Farmácia Boa Saúde")));
    e = livro({QStringLiteral("termo-encerramento"), QStringLiteral("--pdf"), pdf(QStringLiteral("enc.pdf")),
               QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("enc.pdf"))).contains(QStringLiteral("Boa Saúde Ltda")));
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    e = livro({QStringLiteral("mostrar"), QStringLiteral("--pdf"), pdf(QStringLiteral("mostrar.pdf")),
               QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("mostrar.pdf"))).contains(QStringLiteral("Fluoxetina 20mg")));
}

// The exit status of a report command and of `configurar` comes from what it
// did, not from the messages it showed: a term refused for a folha count no
// book has, a term the report project lacks, book values out of range shown by
// `configurar`: 1 and no PDF; a term printed: 0.
struct CasoSaidaRelatorio {
    const char *nome;
    const char *sql;      // what the database holds first; empty: nothing
    bool semEncerramento; // the report project without the closing term
    QStringList args;
    int saida;
    const char *texto; // in the messages; empty: none
};

class SaidaDoRelatorio : public Livro, public ::testing::WithParamInterface<CasoSaidaRelatorio> {};

TEST_P(SaidaDoRelatorio, VemDoQueOComandoFez)
{
    const CasoSaidaRelatorio &c = GetParam();
    if (*c.sql)
        amb.executa(QString::fromUtf8(c.sql));
    if (c.semEncerramento) {
        QFile f(amb.caminho(QStringLiteral("rpt/rptTombario.rav")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray projeto = f.readAll().replace("rpt_TermoEncerramento", "rpt_OutroTermo");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(projeto);
    }
    QStringList args = c.args;
    if (args.first() != QLatin1String("configurar"))
        args << QStringLiteral("--pdf") << pdf(QStringLiteral("termo.pdf"));
    const Execucao e = livro(args + QStringList{QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, c.saida) << s(e.err);
    if (*c.texto)
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(c.texto))) << s(e.err);
    else
        EXPECT_FALSE(e.err.contains(QStringLiteral("Mensagem:"))) << s(e.err);
    EXPECT_EQ(QFile::exists(pdf(QStringLiteral("termo.pdf"))), c.saida == 0 && args.contains(QStringLiteral("--pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaDoRelatorio,
    ::testing::Values(
        CasoSaidaRelatorio{"TermoImpresso", "", false, {QStringLiteral("termo-encerramento")}, 0, ""},
        CasoSaidaRelatorio{"TermoComFolhasForaDaFaixa", "update DADOSGER set QDEFOLHAS = 1000000", false,
                           {QStringLiteral("termo-abertura")}, 1, "está fora da faixa de 0 a"},
        CasoSaidaRelatorio{"TermoQueOProjetoNaoTem", "", true, {QStringLiteral("termo-encerramento")}, 1,
                           "O projeto de relatórios não tem este relatório; nada foi gravado."},
        CasoSaidaRelatorio{"ConfigurarComValoresForaDaFaixa", "update DADOSGER set NUMEROINICIAL = -5", false,
                           {QStringLiteral("configurar")}, 1, "estão fora da faixa"},
        CasoSaidaRelatorio{"ConfigurarEmOrdem", "", false, {QStringLiteral("configurar")}, 0, ""}),
    [](const auto &info) { return std::string(info.param.nome); });

// Another store's general data in the table: `livro` prints the store's own
// header and closing term, into PDF/A files that only their owner can read.
TEST_F(Livro, PaginasDaLojaEmPdfDoDono)
{
    amb.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FARMACIA, FIRMA) values "
                               "('99888777000166', 'X01', 'Farmácia Vizinha', 'Vizinha Ltda')"));
    const QString enc = pdf(QStringLiteral("enc.pdf"));
    {
        QFile anterior(enc);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("termo anterior");
    }
    QFile::setPermissions(enc, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    Execucao e = livro({QStringLiteral("termo-encerramento"), QStringLiteral("--pdf"), enc, QStringLiteral("--usuario"),
                        QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_EQ(PaginasDoPdf(enc), 1);
    EXPECT_FALSE(TextoDoPdf(enc).contains(QStringLiteral("Vizinha")));
    EXPECT_EQ(QFile::permissions(enc), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    const QString livroPdf = pdf(QStringLiteral("mostrar.pdf"));
    e = livro({QStringLiteral("mostrar"), QStringLiteral("--pdf"), livroPdf, QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    const QString texto = TextoDoPdf(livroPdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ 12.345.678/0001-90"))) << s(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Período dos registros: 05/03/2024 a 05/03/2024"))) << s(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral("Vizinha")));
    EXPECT_EQ(QFile::permissions(livroPdf), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QFile arquivo(livroPdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    EXPECT_TRUE(conteudo.contains("pdfaid:part=\"1\"") && conteudo.contains("pdfaid:conformance=\"B\""));
}

// The check of the prepared book: clean (0), then a line without the
// patient's name (1), listed as a table.
TEST_F(Livro, VerificarSai0SemProblemasE1ComProblemas)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    Execucao e = livro({QStringLiteral("verificar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Período: 01/03/2024 a 31/03/2024"))) << s(e.out); // the prepared period
    EXPECT_TRUE(e.out.contains(QStringLiteral("Nenhum problema encontrado no livro.")));

    amb.executa(QStringLiteral("update LIVROSC set NOMECLIENTE = null"));
    e = livro({QStringLiteral("verificar"), QStringLiteral("--inicio"), QStringLiteral("01/03/2024"), QStringLiteral("--fim"),
               QStringLiteral("31/03/2024"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 1) << s(e.err);
    const QStringList linhas = e.out.split(QLatin1Char('\n'));
    const qsizetype cabecalho = linhas.indexOf(QRegularExpression(QStringLiteral("^Problema +Nº +Pedido +Data +Descrição$")));
    ASSERT_GE(cabecalho, 0) << s(e.out);
    EXPECT_TRUE(linhas.value(cabecalho + 1).contains(QRegularExpression(
        QStringLiteral("^Linha incompleta +100 +01\\.1\\.1 +05/03/2024 +Linha sem nome do paciente\\.$"))))
        << s(e.out);
}

// The check reads the whole volume: a record left by an earlier version that
// printed number 100 again, a printout recorded without lines and a number
// given to a formula that no printout carries make it end with 1.
TEST_F(Livro, VerificarLeOVolumeInteiro)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    const QString emissao = QStringLiteral(
        "insert into RMG_EMISSOES (LOJA, CODLIVRO, PERIODOINICIAL, PERIODOFINAL, FOLHAINICIAL, FOLHAFINAL, "
        "NUMEROINICIAL, NUMEROFINAL, PAGINAS, EMITIDO) values ('%1', '001', '%2', '%3', %4, %4, %5, %5, 1, "
        "'2024-05-02 10:00')");
    amb.executa(QStringList{
        emissao.arg(kCnpj, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-15")).arg(2).arg(100),
        emissao.arg(kCnpj, QStringLiteral("2024-04-16"), QStringLiteral("2024-04-30")).arg(3).arg(0),
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, LIVRO, CODLIVRO) values ('01', 1, 2, '001', 101)")});
    const Execucao e = livro({QStringLiteral("verificar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 1) << s(e.err) << s(e.out);
    for (const QString &achado : {QStringLiteral("Número em duas impressões"), QStringLiteral("Impressão sem linhas"),
                                  QStringLiteral("Número sem impressão")})
        EXPECT_TRUE(e.out.contains(achado)) << s(achado) << "\n" << s(e.out);
    EXPECT_TRUE(e.out.contains(QRegularExpression(QStringLiteral("Número sem impressão +101 +01\\.1\\.2 ")))) << s(e.out);
    // The sections around the table are those of a clean book.
    EXPECT_TRUE(e.out.contains(QStringLiteral("Folhas do livro 001: 3 de 200 folhas usadas"))) << s(e.out);
}

// `reimprimir`: folha 1 of March's printout, as it was printed, and the
// database as it was; a folha no printout holds; a changed order (exit 1,
// nothing written) printed with --mesmo-assim.
TEST_F(Livro, ReimprimirUmaFaixaDeFolhas)
{
    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    const QString original = TextoDoPdf(pdf(QStringLiteral("livro.pdf")));
    const auto estado = [&] {
        return amb.linhas(QStringLiteral("select * from PEDIFORM")) + amb.linhas(QStringLiteral("select * from LIVROSC"))
               + amb.linhas(QStringLiteral("select * from RMG_EMISSOES"));
    };
    const QStringList antes = estado();
    const QStringList ana{QStringLiteral("--usuario"), QStringLiteral("ana")};
    const QString segunda = pdf(QStringLiteral("segunda.pdf"));
    Execucao e = livro(QStringList{QStringLiteral("reimprimir"), QStringLiteral("--folha-inicial"), QStringLiteral("1"),
                                   QStringLiteral("--folha-final"), QStringLiteral("1"), QStringLiteral("--pdf"), segunda}
                       + ana);
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Segunda via: folha 1."))) << s(e.out);
    EXPECT_EQ(TextoDoPdf(segunda), original);
    EXPECT_EQ(estado(), antes);

    e = livro(QStringList{QStringLiteral("reimprimir"), QStringLiteral("--folha"), QStringLiteral("9"),
                          QStringLiteral("--pdf"), segunda} + ana);
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Nenhuma impressão registrada do livro 001 tem a folha 9"))) << s(e.err);
    EXPECT_EQ(livro(QStringList{QStringLiteral("reimprimir"), QStringLiteral("--pdf"), segunda} + ana).saida, 2);

    QFile::remove(segunda);
    amb.executa(QStringLiteral("update PEDIDOS set PACIENTE = 'Maria Souza Lima'"));
    const QStringList reimprime{QStringLiteral("reimprimir"), QStringLiteral("--folha"), QStringLiteral("1"),
                                QStringLiteral("--pdf"), segunda};
    e = livro(reimprime + ana);
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral("a folha 1 difere"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("--mesmo-assim"))) << s(e.err);
    EXPECT_FALSE(QFile::exists(segunda));
    e = livro(reimprime + QStringList{QStringLiteral("--mesmo-assim")} + ana);
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(TextoDoPdf(segunda).contains(QStringLiteral("Maria Souza Lima")));
}

TEST_F(Livro, MarcadorDispensaOLogin)
{
    QFile f(amb.caminho(QStringLiteral("SaltaLiv.db")));
    f.open(QIODevice::WriteOnly);
    f.close();
    const Execucao e = livro({QStringLiteral("configurar")}, QByteArray());
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(QFile::exists(amb.caminho(QStringLiteral("ULTATIV.LLF"))));
    EXPECT_TRUE(e.out.contains(QStringLiteral("Loja: ..")));
}

TEST_F(Livro, BancoDeInterfaceQueNaoAbreSai3AntesDeGravar)
{
    amb.executa(QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO) values ('%1', '001', 7)").arg(kCnpj));
    ASSERT_TRUE(QFile::remove(amb.caminho(QStringLiteral("Interfac01/torvenia.bd"))));
    const Execucao e = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.saida, 3);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Não foi possível abrir o banco de dados de interface"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Interfac01"))) << s(e.err);
    // What to check comes first, in Portuguese.
    EXPECT_TRUE(e.err.contains(QStringLiteral("Erro: O arquivo do banco de dados não pôde ser aberto"))) << s(e.err);
    // Nothing deleted, nothing numbered.
    EXPECT_EQ(amb.linhas(QStringLiteral("select NUMERO from LIVROSC")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(s(amb.valor(QStringLiteral("select CODLIVRO from PEDIFORM"))), "");
}

TEST_F(Livro, FalhaFatalDeixaRelatorioEOProximoInicioAvisa)
{
    // Without LIVRO_SENHA the program waits for the password on standard input.
    QProcess p;
    inicia(p, {QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")}, QByteArray());
    ASSERT_EQ(p.state(), QProcess::Running);
    ASSERT_TRUE(Espera([&] { return SinalPreparado(p.processId(), "SigCgt:", SIGSEGV); }, 30000));
    ::kill(pid_t(p.processId()), SIGSEGV);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

    const QString caminhoLog = amb.caminho(QStringLiteral("ErrosReceituario.log"));
    QFile f(caminhoLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("Erro fatal: sinal SIGSEGV"))) << s(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Programa: livro ") + VersaoPrograma())) << s(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Pilha de chamadas:"))) << s(log);
    EXPECT_EQ(f.permissions() & kDeOutros, QFile::Permissions());

    Execucao e = livro({QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("A execução anterior do programa terminou com um erro"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QDir::toNativeSeparators(caminhoLog))) << s(e.err);
    e = livro({QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_FALSE(e.err.contains(QStringLiteral("execução anterior"))) << s(e.err); // said once
}

struct CasoSinal {
    const char *nome;
    int sinal;
    int saida;
    int vezes = 1;           // a second signal close behind the first ends the process at once
    const char *texto = "";  // what standard error says
};

class LivroInterrompido : public Livro, public ::testing::WithParamInterface<CasoSinal> {};

// A big book is being drawn over an earlier PDF when the signal comes: the
// run stops at the page it is on, the pages drawn so far are abandoned, and
// the earlier file stays byte for byte as it was, with nothing beside it.
TEST_P(LivroInterrompido, DesenhandoOLivroDeixaOPdfAnteriorComoEstava)
{
    // Thousands of pages: a book without a limit of folhas, or it would be refused before any drawing.
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = null"));
    amb.executa(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= 20000) do begin "
        "insert into LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, PRESCRICOES, MEDICO, "
        "CRM, NPEDIDO, CONFERIDO, CONTROLADO) values ('%1', '001', :i, '2024-03-05', 'Maria Souza', 'Rua A, 10', "
        "'Fone: 3333-0000', 'Fluoxetina 20mg, Lactose QSP. Qde Cáps:30. Posologia: 1 ao dia', 'Dr. João', "
        "'CRM: 12345 - MG', '01.1.1', 'S', ' '); i = i + 1; end end")
                    .arg(kCnpj));
    const QString pasta = amb.caminho(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    const QString anterior = pasta + QStringLiteral("/livro.pdf");
    const QByteArray conteudoAnterior = QByteArray("%PDF-1.4\n% o livro do mês anterior\n").repeated(500);
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudoAnterior);
    }
    QProcess p;
    inicia(p, {QStringLiteral("mostrar"), QStringLiteral("--pdf"), anterior, QStringLiteral("--usuario"),
               QStringLiteral("ana")});
    p.closeWriteChannel();
    // Pages are being drawn: the new file, still temporary, has grown past its first pages.
    ASSERT_TRUE(Espera([&] { return ArquivoAbertoEm(p.processId(), pasta) > 200 * 1024 || p.state() == QProcess::NotRunning; },
                       120000));
    ASSERT_EQ(p.state(), QProcess::Running) << "the book was drawn before the signal: " << p.readAllStandardError().toStdString();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < GetParam().vezes; ++i) {
        if (i > 0)
            QThread::msleep(30);
        ::kill(pid_t(p.processId()), GetParam().sinal);
    }
    ASSERT_TRUE(p.waitForFinished(30000));
    std::cout << "[ medida ] " << GetParam().nome << " desenhando: saiu em " << t.elapsed() << " ms\n";
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), GetParam().saida);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().texto))) << s(err);
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == conteudoAnterior) << "the earlier PDF changed";
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("livro.pdf")});
    EXPECT_FALSE(QFile::exists(amb.caminho(QStringLiteral("ErrosReceituario.log")))); // a stop is not an error
}

INSTANTIATE_TEST_SUITE_P(Tabela, LivroInterrompido,
                         ::testing::Values(CasoSinal{"SIGTERM", SIGTERM, 143, 1,
                                                     "interrompido por SIGTERM; a operação em andamento foi abandonada"},
                                           CasoSinal{"SIGINT", SIGINT, 130, 1,
                                                     "interrompido por SIGINT; a operação em andamento foi abandonada"},
                                           CasoSinal{"SIGINT_duas_vezes", SIGINT, 130, 2,
                                                     "interrompido por SIGINT"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Through a real server: another program holds an uncommitted change of the
// order the run must mark, so the run waits on the lock until SIGTERM comes.
TEST_F(Livro, EsperandoUmBloqueioParaComSigterm)
{
    QString banco;
    const auto servidor = servidorNoIni(banco);
    ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());

    // The other program: isql with an update it does not commit.
    QProcess outro;
    ASSERT_TRUE(TravaPedido(outro, banco, 1));

    QProcess p;
    iniciaPreparacaoDeMarco(p);
    // The run's update of that order is waiting on the lock.
    ConexaoFirebird monitor(QStringLiteral("monitor"));
    DefineParametrosPadrao(monitor);
    monitor.defineParametro(QStringLiteral("RoleName"), QString());
    monitor.defineParametro(QStringLiteral("Database"), banco);
    const auto esperando = [&] {
        return monitor
                   .consulta(QStringLiteral("select 1 from MON$STATEMENTS where MON$STATE = 1 "
                                            "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                            "and upper(MON$SQL_TEXT) containing 'UPDATE PEDIDOS'"))
                   .linhas.size()
               > 0;
    };
    ASSERT_TRUE(Espera([&] { return esperando() || p.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    std::cout << "[ medida ] SIGTERM num bloqueio: saiu em " << t.elapsed() << " ms\n";
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(p.exitCode(), 143);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("interrompido por SIGTERM; a operação em andamento foi abandonada"))) << s(err);
    EXPECT_FALSE(err.contains(QStringLiteral("Erro:"))) << s(err);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("livro.pdf"))));
    // The run's connection is gone: only the monitor and the other program remain.
    EXPECT_EQ(monitor.consulta(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 "
                                              "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                  .linhas.value(0)
                  .value(0)
                  .toInt(),
              1);
    outro.kill();
    outro.waitForFinished(10000);
}

// A preparation over the server killed (SIGKILL) while one of its groups of
// writes waits on an order that another program holds: the groups before it
// are committed whole, nothing of the waiting group is (not even the orders
// it wrote before the held one), every order is either wholly booked or
// untouched; run again, it completes the book with no number given twice.
TEST_F(Livro, PreparacaoMortaNoMeioERepetidaCompletaOLivro)
{
    // 200 orders of two formulas of two components, enough for several groups.
    amb.executa(QStringLiteral(
        "execute block as declare p integer = 2; declare f integer; begin while (p <= 201) do begin "
        "insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, MEDICO, DATAPEDIDO, TIPOPEDIDO, CRM, CONSELHOPROFISSIONAL, "
        "UFCONSELHO, PACIENTE) values ('01', :p, 'Cliente ' || :p, 'Dr. João', '2024-03-10', 'Pedido', '12345', "
        "'CRM', 'MG', 'Paciente ' || :p); f = 1; while (f <= 2) do begin "
        "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, LABORATORIO) values "
        "('01', :p, :f, 'CAPSULA', 30, 'Lab Central'); "
        "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, QDEDIG, UNIDDIG, CONTROLADA) "
        "values ('01', :p, :f, 'A', 'A', 1, 'g', 'N'); "
        "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, QDEDIG, UNIDDIG, CONTROLADA) "
        "values ('01', :p, :f, 'B', 'B', 1, 'g', 'N'); f = f + 1; end p = p + 1; end end"));
    // A book without a folha limit: no rehearsal before the run, whose commits are watched.
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = null"));
    QString banco;
    const auto servidor = servidorNoIni(banco);
    ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());
    ConexaoFirebird monitor(QStringLiteral("monitor"));
    DefineParametrosPadrao(monitor);
    monitor.defineParametro(QStringLiteral("RoleName"), QString());
    monitor.defineParametro(QStringLiteral("Database"), banco);
    const auto valor = [&](const QString &sql) { return monitor.consulta(sql).linhas.value(0).value(0).toString(); };
    const QString marcados = QStringLiteral("select count(*) from PEDIDOS where JANOLIVRO = 'S'");

    // Another program holds order 150 uncommitted.
    QProcess outro;
    ASSERT_TRUE(TravaPedido(outro, banco, 150));

    QProcess p;
    iniciaPreparacaoDeMarco(p);
    // Waiting: a group committed, and the next one has stood still for a while.
    QString antes;
    ASSERT_TRUE(Espera(
        [&] {
            if (p.state() == QProcess::NotRunning)
                return true;
            const QString agora = valor(marcados);
            const bool parado = agora == antes && agora.toInt() > 0
                                && !monitor
                                        .consulta(QStringLiteral("select 1 from MON$STATEMENTS where MON$STATE = 1 and "
                                                                 "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                                                                 "upper(MON$SQL_TEXT) starting with 'EXECUTE BLOCK'"))
                                        .linhas.isEmpty();
            antes = agora;
            QThread::msleep(300);
            return parado;
        },
        60000));
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));

    // Whole orders: marked orders are the first ones of the walk, each with all
    // its formulas numbered and all its components marked; the others untouched,
    // the orders of the waiting group before the held one included.
    const int k = valor(marcados).toInt();
    EXPECT_GT(k, 1);
    EXPECT_LT(k, 149); // the waiting group began before the held order
    EXPECT_EQ(valor(QStringLiteral("select max(NPEDIDO) from PEDIDOS where JANOLIVRO = 'S'")), QString::number(k));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO and "
                                   "p.NPEDIDO = f.NPEDIDO where (p.JANOLIVRO = 'S') <> (f.CODLIVRO is not null)")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from COMPEDID c join PEDIDOS p on p.ESTACAO = c.ESTACAO and "
                                   "p.NPEDIDO = c.NPEDIDO where (p.JANOLIVRO = 'S') <> (c.JANOLIVRO = 'S')")),
              QStringLiteral("0"));
    outro.write("rollback;\nexit;\n"); // the other program lets the order go
    outro.waitForFinished(10000);

    const Execucao segunda = preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ASSERT_EQ(segunda.saida, 0) << s(segunda.err);
    // Every formula numbered once, one line each, no number twice.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || count(distinct CODLIVRO) || '/' || min(CODLIVRO) || '/' || "
                                   "max(CODLIVRO) from PEDIFORM")),
              QStringLiteral("401/401/100/500"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || count(distinct NUMERO) from LIVROSC")), QStringLiteral("401/401"));
}

// The bound volume from the command line: the folha in `mostrar`, a period
// that passes the book's folhas (exit 1, nothing written), an earlier period
// (exit 1 unless the folhas start again), the record, the check's dates and
// the next folha set forward only.
TEST_F(Livro, FolhasDoLivroPelaLinhaDeComando)
{
    const auto pedido = [&](int npedido, const char *data) {
        amb.executa(QStringList{
            QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, ENDER1, ENDER2, FONE, MEDICO, DATAPEDIDO, "
                           "TIPOPEDIDO, CRM, CONSELHOPROFISSIONAL, UFCONSELHO, PACIENTE, FONEPACIENTE) values "
                           "('01', %1, 'Maria Souza', 'Rua A, 10', 'Centro', '3333-0000', 'Dr. João', '%2', "
                           "'Pedido', '12345', 'CRM', 'MG', 'Maria Souza', '3333-0000')")
                .arg(npedido)
                .arg(QLatin1String(data)),
            QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, QDEROTULOS, "
                           "VOLUMETOTAL, UNIDADE, POSOLOGIA, LABORATORIO, CONFERIDO) values "
                           "('01', %1, 1, 'CAPSULA', 30, 1, 0, 'CAP', '1 ao dia', 'Lab Central', 'S')")
                .arg(npedido),
            QStringLiteral("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, COMPONENTEDIG, QDEDIG, "
                           "UNIDDIG, CONTROLADA) values ('01', %1, 1, 'FLUOXETINA', 'Fluoxetina', 20, 'mg', 'N')")
                .arg(npedido)});
    };
    pedido(2, "2024-02-10");
    pedido(3, "2024-04-05");
    amb.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = 1"));
    const QStringList ana{QStringLiteral("--usuario"), QStringLiteral("ana")};

    ASSERT_EQ(preparar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")).saida, 0);
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("livro.pdf"))).contains(QStringLiteral("Folha 0001")));
    Execucao e = livro(QStringList{QStringLiteral("mostrar"), QStringLiteral("--pdf"), pdf(QStringLiteral("m.pdf"))} + ana);
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(TextoDoPdf(pdf(QStringLiteral("m.pdf"))).contains(QStringLiteral("Folha 0001")));

    // February, after March: refused before anything is deleted.
    e = preparar(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"));
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("--recomecar-folha"))) << s(e.err);
    EXPECT_EQ(s(amb.valor(QStringLiteral("select NPEDIDO from LIVROSC"))), "01.1.1");

    // April needs folha 2 of a book of 1.
    QFile::remove(pdf(QStringLiteral("livro.pdf")));
    e = preparar(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"));
    EXPECT_EQ(e.saida, 1) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("precisa de 1 folhas a partir da folha 2; o livro tem 1 folhas e restam 0"))) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Nenhuma data do período cabe neste livro"))) << s(e.err);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("livro.pdf"))));
    // Refused before anything was written: March's line stays, April's formula has no number.
    EXPECT_EQ(s(amb.valor(QStringLiteral("select NPEDIDO from LIVROSC"))), "01.1.1");
    EXPECT_EQ(s(amb.valor(QStringLiteral("select coalesce(CODLIVRO, 0) from PEDIFORM where NPEDIDO = 3"))), "0");

    e = livro(QStringList{QStringLiteral("emissoes")} + ana);
    EXPECT_EQ(e.saida, 0) << s(e.err);
    const QStringList linhas = e.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3) << s(e.out); // store, heading, March
    EXPECT_TRUE(linhas[2].contains(QRegularExpression(
        QStringLiteral("^001 +01/03/2024 a 31/03/2024 +05/03/2024 a 05/03/2024 +0001 a 0001 +100 a 100 +1 +\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d +ANA +01$"))))
        << s(e.out);
    e = livro(QStringList{QStringLiteral("emissoes"), QStringLiteral("--livro"), QStringLiteral("002")} + ana);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Nenhuma impressão"))) << s(e.out);

    e = livro(QStringList{QStringLiteral("verificar")} + ana);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Folhas do livro 001: 1 de 1 folhas usadas"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Primeiro registro: 05/03/2024"))) << s(e.out);
    EXPECT_TRUE(e.out.contains(QStringLiteral("O livro está completo"))) << s(e.out);

    e = livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("1")} + ana);
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral("deve ser 2 ou maior"))) << s(e.err);
    // Everything is checked before anything is written: the number given
    // with a refused folha is not saved either.
    e = livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--ultima-formula"), QStringLiteral("499"),
                          QStringLiteral("--proxima-folha"), QStringLiteral("1")} + ana);
    EXPECT_EQ(e.saida, 1);
    EXPECT_TRUE(e.err.contains(QStringLiteral("Nada foi alterado"))) << s(e.err);
    EXPECT_EQ(amb.valor(QStringLiteral("select NUMEROINICIAL from DADOSGER")), QStringLiteral("100"));
    e = livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("7")} + ana);
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Próxima folha: 7"))) << s(e.out);
    EXPECT_EQ(livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("0")} + ana).saida, 2);
}

// Nothing changes the book under a running preparation: `configurar` is
// refused while the lock is held (exit 3, naming the holder), and the book's
// code and numbers stay as they were.
TEST_F(Livro, ConfigurarRecusadoDuranteUmaPreparacao)
{
    QString banco;
    const auto servidor = servidorNoIni(banco);
    ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());
    ConexaoFirebird estacao(QStringLiteral("estacao"));
    DefineParametrosPadrao(estacao);
    estacao.defineParametro(QStringLiteral("RoleName"), QString());
    estacao.defineParametro(QStringLiteral("Database"), banco);
    estacao.executaRetendo(QStringLiteral("update RMG_TRAVA set ID = ID where ID = 1"));
    // Read through the server, which holds the database.
    const auto dados = [&] {
        QStringList l;
        for (const QList<QVariant> &r :
             estacao.consulta(QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL, (select count(*) from RMG_LIVROS) "
                                             "from DADOSGER")).linhas)
            l << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
        return l;
    };
    const QStringList antes = dados();
    for (const QStringList &opcoes : {QStringList{QStringLiteral("--livro"), QStringLiteral("X01")},
                                      QStringList{QStringLiteral("--ultima-formula"), QStringLiteral("40")},
                                      QStringList{QStringLiteral("--proxima-folha"), QStringLiteral("9")}}) {
        const Execucao e = livro(QStringList{QStringLiteral("configurar")} + opcoes
                                 + QStringList{QStringLiteral("--usuario"), QStringLiteral("ana")});
        EXPECT_EQ(e.saida, 3) << s(e.err);
        EXPECT_TRUE(e.err.contains(QStringLiteral("Outra estação está preparando um livro neste momento"))) << s(e.err);
        EXPECT_TRUE(e.err.contains(QStringLiteral("o livro não foi alterado"))) << s(e.err);
    }
    EXPECT_EQ(livro({QStringLiteral("configurar"), QStringLiteral("--usuario"), QStringLiteral("ana")}).saida, 0);
    estacao.liberaRetida();
    EXPECT_EQ(dados(), antes);
}

struct CasoFaixa {
    const char *nome;
    QStringList argumentos;
};

class FaixaDasOpcoes : public Livro, public ::testing::WithParamInterface<CasoFaixa> {};

// Folhas and numbers are whole numbers in a range where no sum overflows:
// an option outside it is refused with exit 2 before anything is read.
TEST_P(FaixaDasOpcoes, ForaDaFaixaSai2)
{
    const Execucao e = livro(GetParam().argumentos + QStringList{QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 2) << s(e.err);
    EXPECT_TRUE(e.err.startsWith(QStringLiteral("livro: "))) << s(e.err);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_LIVROS")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FaixaDasOpcoes,
    ::testing::Values(
        CasoFaixa{"ProximaFolhaNoLimiteDoInteiro", {QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("2147483647")}},
        CasoFaixa{"ProximaFolhaAlemDaFaixa", {QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("1000000")}},
        CasoFaixa{"ProximaFolhaNegativa", {QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("-5")}},
        CasoFaixa{"UltimaFormulaNoLimite", {QStringLiteral("configurar"), QStringLiteral("--ultima-formula"), QStringLiteral("2147483646")}},
        CasoFaixa{"UltimaFormulaNegativa", {QStringLiteral("configurar"), QStringLiteral("--ultima-formula"), QStringLiteral("-1")}},
        CasoFaixa{"RecomecoNoLimiteDoInteiro",
                  {QStringLiteral("preparar"), QStringLiteral("--inicio"), QStringLiteral("01/03/2024"), QStringLiteral("--fim"),
                   QStringLiteral("31/03/2024"), QStringLiteral("--pdf"), QStringLiteral("x.pdf"),
                   QStringLiteral("--recomecar-folha"), QStringLiteral("2147483647")}}),
    [](const auto &info) { return std::string(info.param.nome); });

namespace {
const QString kOutraLoja = QStringLiteral("99888777000166");

// `configurar` saves the store's own row and removes only the store's empty
// row: another store's row without a book code (its name, city and CNPJ)
// and another store's empty row stay.
TEST_F(Livro, ConfigurarAoLadoDeOutraLoja)
{
    amb.executa(QStringList{
        QStringLiteral("insert into DADOSGER (CGC, FIRMA, CIDADE) values ('%1', 'Filial Centro', 'Contagem')").arg(kOutraLoja),
        QStringLiteral("insert into DADOSGER (CGC) values ('55666777000155')")});
    const Execucao e = livro({QStringLiteral("configurar"), QStringLiteral("--livro"), QStringLiteral("002"),
                              QStringLiteral("--usuario"), QStringLiteral("ana")});
    EXPECT_EQ(e.saida, 0) << s(e.err);
    EXPECT_EQ(amb.linhas(QStringLiteral("select CGC, CODIGOLIVRO, FIRMA, CIDADE from DADOSGER order by CGC")),
              (QStringList{kCnpj + QStringLiteral("|002|Boa Saúde Ltda|Belo Horizonte"),
                           QStringLiteral("55666777000155|||"),
                           kOutraLoja + QStringLiteral("||Filial Centro|Contagem")}));
}

// A book belongs to one store: another store's code is refused (exit 3),
// naming that store, and nothing changes. A store without a book code says
// so: its next folha cannot be set (exit 3), and the listing tells it.
TEST_F(Livro, CodigoDeOutraLojaELojaSemLivro)
{
    amb.executa(QStringLiteral("insert into DADOSGER (CGC, CODIGOLIVRO, FIRMA) values ('%1', '005', 'Filial')").arg(kOutraLoja));
    const QStringList ana{QStringLiteral("--usuario"), QStringLiteral("ana")};
    const QString sql = QStringLiteral("select CGC, CODIGOLIVRO, NUMEROINICIAL from DADOSGER order by CGC");
    const QStringList antes = amb.linhas(sql);
    Execucao e = livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--livro"), QStringLiteral("005"),
                                   QStringLiteral("--ultima-formula"), QStringLiteral("7")} + ana);
    EXPECT_EQ(e.saida, 3) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("O livro 005 é o livro da loja 99.888.777/0001-66"))) << s(e.err);
    EXPECT_EQ(amb.linhas(sql), antes);

    amb.executa(QStringLiteral("update DADOSGER set CODIGOLIVRO = NULL where CGC = '%1'").arg(kCnpj));
    e = livro(QStringList{QStringLiteral("configurar"), QStringLiteral("--proxima-folha"), QStringLiteral("5")} + ana);
    EXPECT_EQ(e.saida, 3) << s(e.err);
    EXPECT_TRUE(e.err.contains(QStringLiteral("A loja não tem código de livro"))) << s(e.err);
    EXPECT_EQ(amb.valor(QStringLiteral("select count(*) from RMG_LIVROS")), QStringLiteral("0"));
    e = livro(QStringList{QStringLiteral("configurar")} + ana);
    EXPECT_TRUE(e.out.contains(QStringLiteral("Livro: nenhum"))) << s(e.out);
}

// The save holds the preparation lock while its write waits for a row
// another program holds: a preparation started meanwhile is refused, naming
// the saving station, and the save lands once the row is free.
TEST_F(Livro, ConfigurarPresoAtrasDeUmBloqueioSeguraAPreparacao)
{
    QString banco;
    const auto servidor = servidorNoIni(banco);
    ASSERT_TRUE(servidor->ativo()) << s(servidor->erro());
    QProcess outro;
    ASSERT_TRUE(TravaComIsql(outro, banco, QStringLiteral("update DADOSGER set FIRMA = FIRMA")));
    QProcess configurar;
    inicia(configurar, {QStringLiteral("configurar"), QStringLiteral("--livro"), QStringLiteral("002"),
                        QStringLiteral("--usuario"), QStringLiteral("ana")});
    configurar.closeWriteChannel();
    ConexaoFirebird estacao(QStringLiteral("estacao"));
    DefineParametrosPadrao(estacao);
    estacao.defineParametro(QStringLiteral("RoleName"), QString());
    estacao.defineParametro(QStringLiteral("Database"), banco);
    // The save has taken the lock and said who it is (watched without
    // touching the lock, which the save takes without waiting)...
    ASSERT_TRUE(Espera(
        [&] {
            return estacao.consulta(QStringLiteral("select count(*) from RMG_DETENTOR")).linhas.value(0).value(0).toInt() == 1;
        },
        30000));
    // ...and holds it while its write waits: taking it conflicts.
    try {
        estacao.executaRetendo(QStringLiteral("update RMG_TRAVA set ID = ID where ID = 1"));
        ADD_FAILURE() << "the lock was free while the save waited";
    } catch (const EErro &e) {
        EXPECT_EQ(e.causa(), CausaErro::ConflitoDeAtualizacao) << s(e.mensagem());
    }
    estacao.liberaRetida();
    // A preparation starting now is refused (it takes the same lock, without
    // waiting), and told who holds it: the saving station.
    const auto detentor = estacao.consulta(QStringLiteral("select ESTACAO, USUARIO from RMG_DETENTOR")).linhas;
    ASSERT_EQ(detentor.size(), 1);
    EXPECT_EQ(s(detentor[0].value(0).toString().trimmed() + QLatin1Char('|') + detentor[0].value(1).toString().trimmed()), "01|ANA");
    EXPECT_EQ(s(estacao.consulta(QStringLiteral("select CODIGOLIVRO from DADOSGER")).linhas.value(0).value(0).toString()), "001");
    outro.write("rollback;\n");
    ASSERT_TRUE(outro.waitForBytesWritten(10000));
    ASSERT_TRUE(configurar.waitForFinished(60000));
    EXPECT_EQ(configurar.exitCode(), 0) << s(QString::fromUtf8(configurar.readAllStandardError()));
    outro.write("quit;\n");
    outro.waitForFinished(10000);
    EXPECT_EQ(s(estacao.consulta(QStringLiteral("select CODIGOLIVRO from DADOSGER")).linhas.value(0).value(0).toString()), "002");
}
} // namespace
