#include "config/falhas.h"
#include "config/arquivocompartilhado.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/textos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything the signal handler needs is prepared at installation: inside
// the handler only async-signal-safe calls are made (open, read, write,
// close, fstat, lstat, fchmod, fsync, linkat, rename, unlink,
// backtrace_symbols_fd, raise), no allocation and no locale.
char g_log[4096];
char g_marca[4096];
char g_programa[256];       // "Programa: livro 1.0", Windows-1252
char g_avisos[4][256];      // AvisoLogAlheio of each Alheio, Windows-1252
long g_deslocamentoUtc = 0; // seconds east of UTC when installed
volatile std::sig_atomic_t g_registrando = 0;

struct SinalFatal {
    int numero;
    const char *nome;
    const char *descricao; // ASCII: the handler cannot convert text
};

const SinalFatal kSinais[] = {
    {SIGSEGV, "SIGSEGV", "acesso invalido a memoria"},
    {SIGBUS, "SIGBUS", "erro de barramento"},
    {SIGFPE, "SIGFPE", "erro aritmetico"},
    {SIGILL, "SIGILL", "instrucao ilegal"},
    {SIGABRT, "SIGABRT", "programa abortado"},
};

void copia(char *destino, size_t tamanho, const QByteArray &origem)
{
    const size_t n = std::min(size_t(origem.size()), tamanho - 1);
    std::memcpy(destino, origem.constData(), n);
    destino[n] = '\0';
}

void escreve(int fd, const char *texto, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::write(fd, texto, n);
        if (r <= 0)
            return;
        texto += r;
        n -= size_t(r);
    }
}

void escreve(int fd, const char *texto) { escreve(fd, texto, std::strlen(texto)); }

void doisDigitos(char *p, long v)
{
    p[0] = char('0' + v / 10 % 10);
    p[1] = char('0' + v % 10);
}

// "dd/mm/aaaa hh:mm:ss" of the local time, computed by hand (localtime is
// not safe in a signal handler).
void dataHora(char saida[20])
{
    long long t = static_cast<long long>(::time(nullptr)) + g_deslocamentoUtc;
    long long dias = t / 86400;
    long segundos = long(t % 86400);
    if (segundos < 0) {
        segundos += 86400;
        --dias;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    dias += 719468;
    const long long era = (dias >= 0 ? dias : dias - 146096) / 146097;
    const long long doe = dias - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long ano = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long dia = long(doy - (153 * mp + 2) / 5 + 1);
    const long mes = long(mp < 10 ? mp + 3 : mp - 9);
    if (mes <= 2)
        ++ano;
    doisDigitos(saida, dia);
    saida[2] = '/';
    doisDigitos(saida + 3, mes);
    saida[5] = '/';
    doisDigitos(saida + 6, long(ano / 100));
    doisDigitos(saida + 8, long(ano % 100));
    saida[10] = ' ';
    doisDigitos(saida + 11, segundos / 3600);
    saida[13] = ':';
    doisDigitos(saida + 14, segundos / 60 % 60);
    saida[16] = ':';
    doisDigitos(saida + 17, segundos % 60);
    saida[19] = '\0';
}

// Appends the report (what happened, then the stack) and leaves the mark,
// each as a new file renamed over the name as every other write of them: a
// FIFO, a device or a folder left at a name is refused at once, so the
// process always goes on to end (and its database lock with it).
void registra(const char *oQue)
{
    char quando[20];
    dataHora(quando);
    ArquivoNovoPosix log;
    if (CriaArquivoNovoPosix(g_log, 0600, true, log)) {
        Alheio alheio = Alheio::Nao;
        if (CopiaFinalPosix(g_log, log.fd, kGuardaLogErros, nullptr, &alheio)) {
            if (alheio != Alheio::Nao) {
                escreve(log.fd, "\r\n");
                escreve(log.fd, quando);
                escreve(log.fd, " ");
                escreve(log.fd, g_avisos[int(alheio)]);
            }
            escreve(log.fd, "\r\n");
            escreve(log.fd, quando);
            escreve(log.fd, " Erro fatal: ");
            escreve(log.fd, oQue);
            escreve(log.fd, "\r\n");
            escreve(log.fd, g_programa);
            escreve(log.fd, "\r\nPilha de chamadas:\r\n");
            void *quadros[64];
            const int n = ::backtrace(quadros, 64);
            ::backtrace_symbols_fd(quadros, n, log.fd);
            ConcluiArquivoNovoPosix(log, nullptr);
        } else {
            DescartaArquivoNovoPosix(log);
        }
    }
    ArquivoNovoPosix marca;
    if (CriaArquivoNovoPosix(g_marca, 0600, true, marca)) {
        escreve(marca.fd, quando);
        ConcluiArquivoNovoPosix(marca, nullptr);
    }
}

extern "C" void aoSinalFatal(int sinal)
{
    if (!g_registrando) {
        g_registrando = 1;
        char texto[128] = "sinal ";
        for (const SinalFatal &s : kSinais)
            if (s.numero == sinal) {
                std::strcat(texto, s.nome);
                std::strcat(texto, " (");
                std::strcat(texto, s.descricao);
                std::strcat(texto, ")");
            }
        registra(texto);
    }
    // The default action ends the process as the signal would have.
    ::signal(sinal, SIG_DFL);
    ::raise(sinal);
}

[[noreturn]] void aoTerminar()
{
    QString erro = QStringLiteral("término sem exceção");
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const EErro &x) {
            erro = x.classe() + QStringLiteral(": ") + x.mensagem();
        } catch (const std::exception &x) {
            erro = QString::fromUtf8(x.what());
        } catch (...) {
            erro = QStringLiteral("exceção desconhecida");
        }
    }
    if (!g_registrando) {
        g_registrando = 1;
        registra(ParaWin1252(QStringLiteral("erro não tratado: ") + erro).constData());
    }
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

QString VersaoPrograma() { return QStringLiteral(RMG_VERSAO); }

QString CaminhoMarcaDeFalha()
{
    return CaminhoLocal(QStringLiteral("c:\\torvenia\\ErrosReceituario.falha"));
}

void InstalaRegistroDeFalhas(const QString &programa)
{
    copia(g_log, sizeof g_log, QFile::encodeName(CaminhoLogErros()));
    copia(g_marca, sizeof g_marca, QFile::encodeName(CaminhoMarcaDeFalha()));
    copia(g_programa, sizeof g_programa,
          ParaWin1252(QStringLiteral("Programa: %1 %2").arg(programa, VersaoPrograma())));
    for (const Alheio a : {Alheio::Link, Alheio::OutrosNomes, Alheio::OutroDono})
        copia(g_avisos[int(a)], sizeof g_avisos[int(a)], ParaWin1252(AvisoLogAlheio(a)));
    g_deslocamentoUtc = QDateTime::currentDateTime().offsetFromUtc();
    // The first backtrace loads the unwinder; in the handler it must not.
    void *quadro[1];
    ::backtrace(quadro, 1);

    std::set_terminate(aoTerminar);

    // A stack overflow is reported from a stack of its own.
    static char pilha[64 * 1024];
    stack_t alternativa{};
    alternativa.ss_sp = pilha;
    alternativa.ss_size = sizeof pilha;
    ::sigaltstack(&alternativa, nullptr);
    struct sigaction acao {};
    acao.sa_handler = aoSinalFatal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const SinalFatal &s : kSinais)
        ::sigaction(s.numero, &acao, nullptr);
}

QString AvisoDeFalhaAnterior()
{
    // Only a regular file at the name is the mark: anything else is neither
    // read nor removed, and the start says what is there. A mark that cannot
    // be read still tells of the error, without its date. A file that is not
    // the program's own (another account's, through a hard link or not) is
    // not read: its first characters would be shown as the date.
    const QString caminho = CaminhoMarcaDeFalha();
    const QString nativo = QDir::toNativeSeparators(caminho);
    QFile marca(caminho);
    bool ausente = false;
    const QString recusa = AbreParaLeitura(marca, 4096, &ausente);
    if (ausente)
        return QString();
    if (!recusa.isEmpty() && NaturezaDoNome(caminho) != NaturezaNo::Comum)
        return QStringLiteral("O arquivo %1, que marca um erro na execução anterior do programa, não foi lido: %2.")
            .arg(nativo, recusa);
    if (const Alheio alheio = recusa.isEmpty() ? AlheioDoAberto(marca) : Alheio::Nao; alheio != Alheio::Nao) {
        marca.close();
        const bool retirado = RemoveArquivo(caminho);
        return QStringLiteral("O arquivo %1, que marca um erro na execução anterior do programa, não foi lido: é %2, "
                              "que o programa não toma como seu%3.")
            .arg(nativo, DescreveAlheio(alheio),
                 retirado ? QStringLiteral("; foi retirado") : QStringLiteral(", e não pôde ser retirado"));
    }
    const QByteArray conteudo = recusa.isEmpty() ? marca.read(64) : QByteArray();
    marca.close();
    RemoveArquivo(caminho);
    const QString quando = DeWin1252(conteudo).trimmed();
    const QString log = QDir::toNativeSeparators(CaminhoLogErros());
    return quando.isEmpty()
               ? QStringLiteral("A execução anterior do programa terminou com um erro. O relatório está em %1.").arg(log)
               : QStringLiteral("A execução anterior do programa terminou com um erro em %1. O relatório está em %2.")
                     .arg(quando, log);
}
