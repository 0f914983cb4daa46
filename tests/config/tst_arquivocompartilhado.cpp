// Every file the program reads or writes in the shared folders, against what
// another account may leave at its name: a symbolic link, a dangling link, a
// hard link to that account's file, a FIFO (with nobody at the other end, and
// with a reader waiting), a character device, a socket and a folder. Each case
// ends within a bounded time (a watchdog ends the program otherwise) and
// records its outcome: written safely (a regular file of the program's at the
// name, with its content and mode, the other file unchanged), read, or
// refused with a message that names the file and what is there, the node
// left as it was and no file of the program's left beside it.
#include "book/preparacao/logerroslivro.h"
#include "comum/interfaceteste.h"
#include "config/arquivocompartilhado.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/falhas.h"
#include "config/globais.h"
#include "config/marcadores.h"
#include "config/textos.h"
#include "data/udm.h"
#include "reports/leitorprojeto.h"
#include "reports/saidapdf.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::string s(const QString &q) { return q.toStdString(); }

// Ends the test program when a case takes longer than it may: a hang fails
// the test instead of holding the whole run.
class Vigia {
public:
    Vigia(std::string caso, std::chrono::seconds prazo)
        : m_thread([this, caso = std::move(caso), prazo] {
              std::unique_lock<std::mutex> trava(m_mutex);
              if (!m_fim.wait_for(trava, prazo, [this] { return m_terminou; })) {
                  std::fprintf(stderr, "\n%s: não terminou em %lld s\n", caso.c_str(), static_cast<long long>(prazo.count()));
                  std::fflush(stderr);
                  ::_exit(3);
              }
          })
    {
    }
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_terminou = true;
        }
        m_fim.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_terminou = false;
    std::thread m_thread;
};

// A platform root of its own (TORVENIA_DIR), without databases.
class Raiz {
public:
    Raiz() : m_anterior(qgetenv("TORVENIA_DIR")) { qputenv("TORVENIA_DIR", QFile::encodeName(m_dir.path())); }
    ~Raiz()
    {
        if (m_anterior.isEmpty())
            qunsetenv("TORVENIA_DIR");
        else
            qputenv("TORVENIA_DIR", m_anterior);
    }
    QString caminho(const QString &relativo) const { return m_dir.path() + QLatin1Char('/') + relativo; }

private:
    QTemporaryDir m_dir;
    QByteArray m_anterior;
};

enum class Plantio { Link, LinkPendente, LinkFisicoAlheio, ArquivoAlheio, Fifo, FifoComLeitor, Dispositivo, Socket, Pasta };

struct CasoPlantio {
    const char *nome;
    Plantio plantio;
    NaturezaNo natureza; // what a refusal says is at the name
};

const CasoPlantio kPlantios[] = {
    {"link", Plantio::Link, NaturezaNo::Link},
    {"link_pendente", Plantio::LinkPendente, NaturezaNo::Link},
    {"link_fisico_alheio", Plantio::LinkFisicoAlheio, NaturezaNo::Comum},
    {"arquivo_alheio", Plantio::ArquivoAlheio, NaturezaNo::Comum}, // another account's own file at the name
    {"fifo", Plantio::Fifo, NaturezaNo::Fifo},
    {"fifo_com_leitor", Plantio::FifoComLeitor, NaturezaNo::Fifo},
    {"dispositivo", Plantio::Dispositivo, NaturezaNo::DispositivoCaractere},
    {"socket", Plantio::Socket, NaturezaNo::Socket},
    {"pasta", Plantio::Pasta, NaturezaNo::Pasta},
};

// What another account left at a name, and the file of its own a link points at.
class NoPlantado {
public:
    NoPlantado(const CasoPlantio &caso, const QString &nome, const QString &outro, const QByteArray &conteudoOutro)
        : m_nome(nome), m_outro(outro), m_conteudoOutro(conteudoOutro)
    {
        const QByteArray n = QFile::encodeName(nome), o = QFile::encodeName(outro);
        QDir().mkpath(QFileInfo(nome).path());
        if (caso.plantio == Plantio::Link || caso.plantio == Plantio::LinkFisicoAlheio) {
            QFile f(outro);
            if (!f.open(QIODevice::WriteOnly) || f.write(conteudoOutro) != conteudoOutro.size())
                throw std::runtime_error("cannot create the other account's file");
            f.close();
            ::chmod(o.constData(), 0640);
            // Run as root, the file is another account's indeed.
            if (::geteuid() == 0 && ::chown(o.constData(), 65534, 65534) != 0)
                throw std::runtime_error("cannot give the file to another account");
            m_temOutro = true;
            ::stat(o.constData(), &m_infoOutro);
        }
        int r = 0;
        switch (caso.plantio) {
        case Plantio::Link:
        case Plantio::LinkPendente:
            r = ::symlink(o.constData(), n.constData());
            break;
        case Plantio::LinkFisicoAlheio:
            r = ::link(o.constData(), n.constData());
            break;
        case Plantio::ArquivoAlheio: {
            QFile f(nome);
            if (!f.open(QIODevice::WriteOnly) || f.write(conteudoOutro) != conteudoOutro.size())
                throw std::runtime_error("cannot create the other account's file");
            f.close();
            r = ::chown(n.constData(), 65534, 65534);
            break;
        }
        case Plantio::Fifo:
        case Plantio::FifoComLeitor:
            r = ::mkfifo(n.constData(), 0666);
            if (r == 0 && caso.plantio == Plantio::FifoComLeitor)
                m_leitor = ::open(n.constData(), O_RDONLY | O_NONBLOCK);
            break;
        case Plantio::Dispositivo:
            // The machine's /dev/null, made again here.
            r = ::mknod(n.constData(), S_IFCHR | 0666, makedev(1, 3));
            break;
        case Plantio::Socket: {
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un endereco{};
            endereco.sun_family = AF_UNIX;
            if (size_t(n.size()) >= sizeof endereco.sun_path)
                throw std::runtime_error("socket path too long");
            std::memcpy(endereco.sun_path, n.constData(), size_t(n.size()));
            r = ::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
            break;
        }
        case Plantio::Pasta:
            r = ::mkdir(n.constData(), 0755);
            break;
        }
        if (r != 0)
            throw std::runtime_error(std::string("cannot plant ") + caso.nome + ": " + std::strerror(errno));
        ::lstat(n.constData(), &m_infoNo);
    }
    ~NoPlantado()
    {
        if (m_leitor >= 0)
            ::close(m_leitor);
        if (m_socket >= 0)
            ::close(m_socket);
    }

    // The other account's file: same content, mode, owner, and its own inode.
    bool outroIntacto() const
    {
        if (!m_temOutro)
            return !QFileInfo::exists(m_outro) && !QFileInfo(m_outro).isSymLink(); // a dangling link's target is never made
        struct stat agora;
        QFile f(m_outro);
        return ::stat(QFile::encodeName(m_outro).constData(), &agora) == 0 && agora.st_mode == m_infoOutro.st_mode
               && agora.st_uid == m_infoOutro.st_uid && agora.st_ino == m_infoOutro.st_ino
               && f.open(QIODevice::ReadOnly) && f.readAll() == m_conteudoOutro;
    }
    // The node at the name is the one planted (same kind and identity), and a
    // FIFO's reader got nothing.
    bool noIntacto() const
    {
        struct stat agora;
        if (::lstat(QFile::encodeName(m_nome).constData(), &agora) != 0 || agora.st_ino != m_infoNo.st_ino
            || (agora.st_mode & S_IFMT) != (m_infoNo.st_mode & S_IFMT) || agora.st_rdev != m_infoNo.st_rdev)
            return false;
        char c;
        return m_leitor < 0 || ::read(m_leitor, &c, 1) <= 0;
    }
    // The name holds a regular file that is not the other account's.
    bool nomeEArquivoDoPrograma() const
    {
        struct stat agora;
        return ::lstat(QFile::encodeName(m_nome).constData(), &agora) == 0 && S_ISREG(agora.st_mode)
               && agora.st_ino != m_infoNo.st_ino && (!m_temOutro || agora.st_ino != m_infoOutro.st_ino);
    }
    bool nomeAusente() const
    {
        struct stat agora;
        return ::lstat(QFile::encodeName(m_nome).constData(), &agora) != 0 && errno == ENOENT;
    }

private:
    QString m_nome, m_outro;
    QByteArray m_conteudoOutro;
    bool m_temOutro = false;
    struct stat m_infoOutro {};
    struct stat m_infoNo {};
    int m_leitor = -1;
    int m_socket = -1;
};

enum class Operacao { Gravacao, Leitura, Existencia, Remocao };
enum class Desfecho { Gravado, Recusado, Lido, Descartado, Presente, Ausente, Removido, Mantido };

const char *Nome(Desfecho d)
{
    switch (d) {
    case Desfecho::Gravado: return "gravado";
    case Desfecho::Recusado: return "recusado";
    case Desfecho::Lido: return "lido";
    case Desfecho::Descartado: return "retirado sem ser lido";
    case Desfecho::Presente: return "conta como presente";
    case Desfecho::Ausente: return "não conta";
    case Desfecho::Removido: return "removido";
    case Desfecho::Mantido: return "mantido";
    }
    return "?";
}

// What the program's operation gave back: the outcome it reports (reads and
// the existence test) and the message the user gets, when one.
struct Execucao {
    Desfecho desfecho = Desfecho::Recusado;
    QString mensagem;
};

Execucao Recusa(const QString &mensagem) { return {Desfecho::Recusado, mensagem}; }

// Runs `acao`, its error's message taken as the refusal's.
Execucao Captura(const std::function<Execucao()> &acao)
{
    try {
        return acao();
    } catch (const EErro &e) {
        return Recusa(e.mensagem());
    }
}

// A crash while the error log and its mark are at these names: a child
// process installs the recorder and ends by a fatal signal, within a bound.
Execucao Falha()
{
    InstalaRegistroDeFalhas(QStringLiteral("teste"));
    const pid_t filho = ::fork();
    if (filho == 0) {
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    int estado = 0;
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(filho, &estado, WNOHANG) == filho) {
            EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGSEGV) << "the crashed process ends by its signal";
            return {Desfecho::Gravado, {}};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(filho, SIGKILL);
    ::waitpid(filho, &estado, 0);
    ADD_FAILURE() << "the crash record did not end";
    return Recusa(QStringLiteral("o registro da falha não terminou"));
}

void DesenhaUmaFolha(QPagedPaintDevice &d)
{
    QPainter p(&d);
    p.drawText(100, 100, QStringLiteral("folha de teste"));
}

const QByteArray kAlheio = "arquivo de outra conta: nada deve mudar aqui\n";
const QByteArray kAvisoLogAlheio = ParaWin1252(QStringLiteral("que o programa não toma como seu: foi substituído sem ser lido."));

struct ArquivoDoPrograma {
    const char *nome;
    QString relativo; // under the root
    Operacao operacao;
    std::function<Execucao(const QString &caminho)> executa;
    QByteArray gravado = QByteArray();          // what a written file holds, in part
    AcessoArquivo acesso = AcessoArquivo::Privado;
    bool recusaComMensagem = true;              // false: the failure is ignored, as the program says
    QByteArray conteudoAlheio = kAlheio;        // the other account's file (read through a hard link)
    std::function<void(const Execucao &)> confereLido = {};
    // Read back as the program's own: only a regular file with one name,
    // owned by the program's user, is read; a write that replaces anything
    // else says so in the file (this text), a read retires it unread.
    bool proprio = false;
    QByteArray avisoSeAlheio = QByteArray();
};

QByteArray ProjetoDeRelatorios()
{
    QFile f(QStringLiteral(RMG_FONTE_DIR "/rpt/rptTombario.rav"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QList<ArquivoDoPrograma> &Arquivos()
{
    static const QList<ArquivoDoPrograma> arquivos = {
        {"pdf", QStringLiteral("saida/livro.pdf"), Operacao::Gravacao,
         [](const QString &c) {
             return Captura([&] {
                 GravaPdf(c, QStringLiteral("Livro"), SaidaPdf{}, DesenhaUmaFolha);
                 return Execucao{Desfecho::Gravado, {}};
             });
         },
         "%PDF"},
        {"erros_livro", QStringLiteral("ErrosLivro.txt"), Operacao::Gravacao,
         [](const QString &) {
             return Captura([] {
                 ExigeLogErrosLivroGravavel();
                 LogErrosLivro log;
                 log.registra(QStringLiteral("JOÃO - Pedido: 01.1- Fórmula 1"));
                 log.fecha();
                 return Execucao{Desfecho::Gravado, {}};
             });
         },
         ParaWin1252(QStringLiteral("JOÃO - Pedido: 01.1- Fórmula 1\r\n"))},
        {"log_de_erros", QStringLiteral("ErrosReceituario.log"), Operacao::Gravacao,
         [](const QString &) {
             RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("no log"));
             return Execucao{Desfecho::Gravado, {}};
         },
         "EConvertError: no log", AcessoArquivo::Privado, false, kAlheio, {}, true, kAvisoLogAlheio},
        {"log_na_falha", QStringLiteral("ErrosReceituario.log"), Operacao::Gravacao,
         [](const QString &) { return Falha(); }, "Erro fatal: sinal SIGSEGV", AcessoArquivo::Privado, false, kAlheio,
         {}, true, kAvisoLogAlheio},
        {"marca_da_falha", QStringLiteral("ErrosReceituario.falha"), Operacao::Gravacao,
         [](const QString &) { return Falha(); }, ":", AcessoArquivo::Privado, false},
        {"ultima_atividade", QStringLiteral("ULTATIV.LLF"), Operacao::Gravacao,
         [](const QString &) {
             return Captura([] {
                 GravaUltimaAtividade();
                 return Execucao{Desfecho::Gravado, {}};
             });
         },
         "\r\n", AcessoArquivo::Comum},
        {"aviso_de_falha", QStringLiteral("ErrosReceituario.falha"), Operacao::Leitura,
         [](const QString &c) {
             const QString aviso = AvisoDeFalhaAnterior();
             if (!aviso.contains(QStringLiteral("não foi lido")))
                 return Execucao{Desfecho::Lido, aviso};
             return Execucao{NaturezaDoNome(c) == NaturezaNo::Ausente ? Desfecho::Descartado : Desfecho::Recusado, aviso};
         },
         {}, AcessoArquivo::Privado, true, "01/02/2026 10:00:00",
         [](const Execucao &e) {
             EXPECT_TRUE(e.mensagem.startsWith(
                 QStringLiteral("A execução anterior do programa terminou com um erro em 01/02/2026 10:00:00.")))
                 << s(e.mensagem);
         },
         true},
        {"torvenia_ini", QStringLiteral("programa/TORVENIA.INI"), Operacao::Leitura,
         [](const QString &c) {
             ReiniciaGlobais();
             InterfaceTeste ui;
             return Captura([&] {
                 if (!LeArquivoConfiguracao(ui, QFileInfo(c).path()))
                     return Recusa(ui.textos().join(QLatin1Char('|')));
                 return Execucao{Desfecho::Lido, IpServidorCentral};
             });
         },
         {}, AcessoArquivo::Privado, true,
         ParaWin1252(RotuloCompleto(QStringLiteral("IP DO SERVIDOR CENTRAL")) + QStringLiteral(" servidor-alheio\r\n")),
         [](const Execucao &e) { EXPECT_EQ(s(e.mensagem), "servidor-alheio"); }},
        {"caminho_gds", QStringLiteral("CaminhoGDS.txt"), Operacao::Leitura,
         [](const QString &) {
             return Captura([] { return Execucao{Desfecho::Lido, BibliotecaClienteConfigurada()}; });
         },
         {}, AcessoArquivo::Privado, true, "C:\\outra\r\n",
         [](const Execucao &e) { EXPECT_EQ(s(e.mensagem), "C:\\outra\\GDS32.DLL"); }},
        {"projeto_de_relatorios", QStringLiteral("rpt/rptTombario.rav"), Operacao::Leitura,
         [](const QString &c) {
             return Captura([&] {
                 LeProjetoRelatorios(c);
                 return Execucao{Desfecho::Lido, {}};
             });
         },
         {}, AcessoArquivo::Privado, true, ProjetoDeRelatorios()},
        {"salta_login", QStringLiteral("SaltaLiv.db"), Operacao::Existencia,
         [](const QString &) { return Execucao{LoginDispensado() ? Desfecho::Presente : Desfecho::Ausente, {}}; }},
        {"em_uso", QStringLiteral("Em_Uso.txt"), Operacao::Remocao,
         [](const QString &) {
             ApagaMarcadorEmUso();
             return Execucao{Desfecho::Mantido, {}};
         }},
    };
    return arquivos;
}

// A link at the name is replaced by a write, never read, and removed itself;
// a hard link or another account's file is a regular file (replaced by a
// write, read, counted, removed), except that a file the program reads back
// as its own is retired unread; any other node is refused, never replaced
// nor removed.
Desfecho Esperado(Operacao operacao, Plantio plantio, bool proprio)
{
    const bool link = plantio == Plantio::Link || plantio == Plantio::LinkPendente;
    const bool comum = plantio == Plantio::LinkFisicoAlheio || plantio == Plantio::ArquivoAlheio;
    switch (operacao) {
    case Operacao::Gravacao:
        return link || comum ? Desfecho::Gravado : Desfecho::Recusado;
    case Operacao::Leitura:
        return comum ? (proprio ? Desfecho::Descartado : Desfecho::Lido) : Desfecho::Recusado;
    case Operacao::Existencia:
        return comum ? Desfecho::Presente : Desfecho::Ausente;
    case Operacao::Remocao:
        return link || comum ? Desfecho::Removido : Desfecho::Mantido;
    }
    return Desfecho::Recusado;
}

QFileDevice::Permissions PermissoesComuns()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const mode_t modo = 0666 & ~mascara;
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser}, {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[posix, qt] : bits)
        if (modo & posix)
            p |= qt;
    return p;
}

QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files beside the name that neither the test nor the program's own name put there.
QStringList Sobras(const QString &nome)
{
    const QFileInfo i(nome);
    return QDir(i.path()).entryList({i.fileName() + QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

void PrintTo(const ArquivoDoPrograma &a, std::ostream *os) { *os << a.nome; }
void PrintTo(const CasoPlantio &p, std::ostream *os) { *os << p.nome; }

using Parametro = std::tuple<ArquivoDoPrograma, CasoPlantio>;
class ArquivoCompartilhado : public ::testing::TestWithParam<Parametro> {};

TEST_P(ArquivoCompartilhado, DesfechoSeguroEmTempoLimitado)
{
    const auto &[arquivo, plantio] = GetParam();
    if ((plantio.plantio == Plantio::Dispositivo || plantio.plantio == Plantio::ArquivoAlheio) && ::geteuid() != 0)
        GTEST_SKIP() << "a device node, or a file of another account, is made by root only";
    Raiz raiz;
    const QString nome = raiz.caminho(arquivo.relativo);
    QDir().mkpath(raiz.caminho(QStringLiteral("outra-conta")));
    NoPlantado no(plantio, nome, raiz.caminho(QStringLiteral("outra-conta/arquivo")), arquivo.conteudoAlheio);

    Execucao e;
    {
        Vigia vigia(std::string(arquivo.nome) + "/" + plantio.nome, std::chrono::seconds(30));
        e = arquivo.executa(nome);
    }
    Desfecho desfecho = e.desfecho;
    if (arquivo.operacao == Operacao::Gravacao)
        desfecho = no.nomeEArquivoDoPrograma() && Conteudo(nome).contains(arquivo.gravado) ? Desfecho::Gravado
                                                                                          : Desfecho::Recusado;
    else if (arquivo.operacao == Operacao::Remocao)
        desfecho = no.nomeAusente() ? Desfecho::Removido : Desfecho::Mantido;
    std::cout << "[ desfecho ] " << arquivo.nome << " / " << plantio.nome << ": " << Nome(desfecho)
              << (e.mensagem.isEmpty() ? std::string() : " — " + s(e.mensagem)) << std::endl;
    RecordProperty("desfecho", Nome(desfecho));

    EXPECT_EQ(std::string(Nome(desfecho)), Nome(Esperado(arquivo.operacao, plantio.plantio, arquivo.proprio)))
        << s(e.mensagem);
    EXPECT_TRUE(no.outroIntacto());
    EXPECT_EQ(Sobras(nome), QStringList());
    switch (desfecho) {
    case Desfecho::Gravado:
        EXPECT_EQ(QFile::permissions(nome), arquivo.acesso == AcessoArquivo::Privado
                                                ? kPermissoesPrivadas | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                : PermissoesComuns());
        if (arquivo.recusaComMensagem)
            EXPECT_EQ(s(e.mensagem), "");
        // The node replaced was not the program's: none of its bytes are kept,
        // and the file says so where it keeps its earlier content.
        EXPECT_FALSE(Conteudo(nome).contains(arquivo.conteudoAlheio)) << Conteudo(nome).toStdString();
        if (!arquivo.avisoSeAlheio.isEmpty())
            EXPECT_TRUE(Conteudo(nome).contains(arquivo.avisoSeAlheio)) << Conteudo(nome).toStdString();
        break;
    case Desfecho::Descartado:
        EXPECT_TRUE(e.mensagem.contains(QDir::toNativeSeparators(nome))) << s(e.mensagem);
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("que o programa não toma como seu"))) << s(e.mensagem);
        EXPECT_FALSE(e.mensagem.contains(QString::fromLatin1(arquivo.conteudoAlheio.left(20)))) << s(e.mensagem);
        break;
    case Desfecho::Recusado:
        EXPECT_TRUE(no.noIntacto());
        if (arquivo.recusaComMensagem) {
            EXPECT_TRUE(e.mensagem.contains(QDir::toNativeSeparators(nome))) << s(e.mensagem);
            EXPECT_TRUE(e.mensagem.contains(DescreveNatureza(plantio.natureza))) << s(e.mensagem);
        }
        break;
    case Desfecho::Lido:
        if (arquivo.confereLido)
            arquivo.confereLido(e);
        break;
    case Desfecho::Mantido:
    case Desfecho::Ausente:
        EXPECT_TRUE(no.noIntacto());
        break;
    case Desfecho::Presente:
    case Desfecho::Removido:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Tabela, ArquivoCompartilhado,
                         ::testing::Combine(::testing::ValuesIn(Arquivos()), ::testing::ValuesIn(kPlantios)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).nome) + "_" + std::get<1>(info.param).nome;
                         });

// With nothing at the names: each file written gets its content and mode, and
// nothing is left beside it.
TEST(ArquivoCompartilhadoSemPlantio, GravaComOModoPrometido)
{
    for (const ArquivoDoPrograma &arquivo : Arquivos()) {
        if (arquivo.operacao != Operacao::Gravacao)
            continue;
        Raiz raiz;
        const QString nome = raiz.caminho(arquivo.relativo);
        QDir().mkpath(QFileInfo(nome).path());
        const Execucao e = arquivo.executa(nome);
        EXPECT_TRUE(Conteudo(nome).contains(arquivo.gravado)) << arquivo.nome << " " << s(e.mensagem);
        EXPECT_EQ(QFile::permissions(nome), arquivo.acesso == AcessoArquivo::Privado
                                                ? kPermissoesPrivadas | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                : PermissoesComuns())
            << arquivo.nome;
        EXPECT_EQ(Sobras(nome), QStringList()) << arquivo.nome;
    }
}

// The error log keeps its earlier lines, up to its last 2 MB from a line's
// start, in the new file that takes the name.
TEST(ArquivoCompartilhadoLog, AcrescentarGuardaOFinalDoLogAnterior)
{
    Raiz raiz;
    const QString log = CaminhoLogErros();
    QByteArray antigo;
    for (int i = 0; antigo.size() <= kGuardaLogErros + 100; ++i)
        antigo += "linha antiga " + QByteArray::number(i) + "\r\n";
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antigo);
    }
    RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("nova"));
    const QByteArray agora = Conteudo(log);
    EXPECT_TRUE(agora.endsWith("EConvertError: nova\r\n"));
    EXPECT_TRUE(agora.startsWith("linha antiga ")) << agora.left(40).toStdString();
    EXPECT_LE(agora.size() - agora.indexOf(ParaWin1252(QStringLiteral("EConvertError"))), 200);
    EXPECT_LE(agora.indexOf("EConvertError") - 20, kGuardaLogErros);
    EXPECT_TRUE(antigo.endsWith(agora.left(agora.indexOf("EConvertError") - 20)));

    // A log that is small is kept whole.
    ASSERT_TRUE(QFile::remove(log));
    RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("um"));
    RegistraErro(QStringLiteral("EConvertError"), QStringLiteral("dois"));
    const QByteArray dois = Conteudo(log);
    EXPECT_TRUE(dois.contains("EConvertError: um\r\n")) << dois.toStdString();
    EXPECT_TRUE(dois.endsWith("EConvertError: dois\r\n")) << dois.toStdString();
}
} // namespace
