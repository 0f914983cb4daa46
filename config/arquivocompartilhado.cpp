/*
 * Reads and replaces files by name, so that only regular files are read or written over. A write
 * never touches the destination until it is complete. The bytes go to a new file, which is an
 * unnamed O_TMPFILE where available or otherwise a fresh name beside the destination. That file is
 * synced, checked again, and renamed over the name, so any failure leaves the old file as it was.
 * An append builds the new file from the old file's tail plus the text, then renames it the same
 * way. ArquivoNovo wraps the sequence: abre, write through arquivo(), then conclui or descarta;
 * its destructor discards whatever was never concluded.
 */
#include "config/arquivocompartilhado.h"
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// A node that a new file may take the name of: nothing, a regular file, a link.
bool Substituivel(NaturezaNo n) { return n == NaturezaNo::Ausente || n == NaturezaNo::Comum || n == NaturezaNo::Link; }

// Used both before creating a file and when the name turned out to hold a non-replaceable node
// just before the rename.
QString RecusaGravacao(NaturezaNo n)
{
    return QStringLiteral("há %1 com este nome, que o programa não substitui: ele só grava arquivos comuns")
        .arg(DescreveNatureza(n));
}

// Why a new file may not take the name `destino` now (empty when it may);
// `natureza` receives what is there.
QString RecusaDoNome(const QString &destino, NaturezaNo &natureza)
{
    // On POSIX this looks at the name itself without following a link. A link is therefore
    // replaceable: the rename swaps out the link, never its target.
    natureza = NaturezaDoNome(destino);
    return Substituivel(natureza) ? QString() : RecusaGravacao(natureza);
}

QString RecusaLeitura(NaturezaNo n)
{
    return QStringLiteral("há %1 com este nome: o programa só lê arquivos comuns, sem seguir links").arg(DescreveNatureza(n));
}

QString RecusaTamanho(qint64 limite)
{
    return QStringLiteral("o arquivo tem mais de %1 bytes, mais do que o programa lê dele").arg(limite);
}
} // namespace

// Indexed directly by the enum's value. The array must keep one entry per NaturezaNo member, in
// its order, or descriptions shift.
QString DescreveNatureza(NaturezaNo natureza)
{
    // In the order of NaturezaNo.
    static const char *const descricoes[] = {
        "nada",         "um arquivo comum", "um link simbólico", "um FIFO (pipe nomeado)", "um dispositivo de caracteres",
        "um dispositivo de blocos", "um socket", "uma pasta", "algo que não é um arquivo comum"};
    return QString::fromUtf8(descricoes[int(natureza)]);
}

// Alheio::Nao falls through to the description of a regular file.
QString DescreveAlheio(Alheio alheio)
{
    switch (alheio) {
    case Alheio::Link: return DescreveNatureza(NaturezaNo::Link);
    case Alheio::OutrosNomes: return QStringLiteral("um arquivo com outros nomes (link físico)");
    case Alheio::OutroDono: return QStringLiteral("um arquivo de outro usuário");
    case Alheio::Nao: break;
    }
    return DescreveNatureza(NaturezaNo::Comum);
}

// For example, "relatorio.pdf" named from the folder /tmp gives "/tmp/relatorio.pdf: " followed by
// the reason, with Windows separators on Windows.
QString ComCaminho(const QString &caminho, const QString &motivo)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QFileInfo(caminho).absoluteFilePath()), motivo);
}

// `conteudo` is cleared first, so it stays empty on any refusal. AbreParaLeitura already refused a
// file larger than `limite`, and read(limite) caps the bytes read.
QString LeArquivo(const QString &caminho, qint64 limite, QByteArray &conteudo, bool *ausente)
{
    conteudo.clear();
    QFile arquivo(caminho);
    const QString motivo = AbreParaLeitura(arquivo, limite, ausente);
    if (!motivo.isEmpty())
        return motivo;
    conteudo = arquivo.read(limite);
    return arquivo.error() == QFileDevice::NoError ? QString() : arquivo.errorString();
}

// Actually creates a new file beside the name and discards it at once. This proves the folder
// takes a new file and the name may be replaced, while the destination itself is untouched.
QString VerificaGravacao(const QString &caminho)
{
    ArquivoNovo novo(caminho, AcessoArquivo::Privado);
    const QString motivo = novo.abre();
    novo.descarta();
    return motivo;
}

// A short write counts as a failure. The new file is then dropped, and conclui is reached only
// with every byte written.
QString GravaArquivo(const QString &caminho, const QByteArray &conteudo, AcessoArquivo acesso)
{
    ArquivoNovo novo(caminho, acesso);
    QString motivo = novo.abre();
    if (!motivo.isEmpty())
        return motivo;
    if (novo.arquivo().write(conteudo) != conteudo.size())
        motivo = novo.arquivo().errorString();
    if (!motivo.isEmpty()) {
        novo.descarta();
        return motivo;
    }
    return novo.conclui();
}

bool ArquivoComumPresente(const QString &caminho) { return NaturezaDoNome(caminho) == NaturezaNo::Comum; }

// Refuses anything other than a regular file or a link, so a folder, a device or an absent name
// gives false.
bool RemoveArquivo(const QString &caminho)
{
    // QFile::remove removes a link itself, never its target.
    const NaturezaNo n = NaturezaDoNome(caminho);
    return (n == NaturezaNo::Comum || n == NaturezaNo::Link) && QFile::remove(caminho);
}

ArquivoNovo::ArquivoNovo(QString destino, AcessoArquivo acesso) : m_destino(std::move(destino)), m_acesso(acesso) {}

// An ArquivoNovo that was never concluded leaves no temporary file behind. After conclui or
// descarta this does nothing, because the descriptor and name are already cleared.
ArquivoNovo::~ArquivoNovo() { descarta(); }

#ifndef Q_OS_WIN
// ---- POSIX ---------------------------------------------------------------

namespace {
// Compares the whole S_IFMT field, not single bits, because the type codes share bits. Any type
// not in the list becomes Outra.
NaturezaNo NaturezaDoModo(mode_t m)
{
    const std::pair<mode_t, NaturezaNo> tipos[] = {
        {S_IFREG, NaturezaNo::Comum},  {S_IFLNK, NaturezaNo::Link},   {S_IFIFO, NaturezaNo::Fifo},
        {S_IFCHR, NaturezaNo::DispositivoCaractere}, {S_IFBLK, NaturezaNo::DispositivoBloco},
        {S_IFSOCK, NaturezaNo::Socket}, {S_IFDIR, NaturezaNo::Pasta}};
    for (const auto &[tipo, natureza] : tipos)
        if ((m & S_IFMT) == tipo)
            return natureza;
    return NaturezaNo::Outra;
}

// Expects fstat data for a file already opened. A file with more than one hard link, or one owned
// by another effective user, is reported as foreign.
Alheio AlheioPosix(const struct stat &info) noexcept
{
    if (S_ISLNK(info.st_mode))
        return Alheio::Link;
    if (info.st_nlink != 1)
        return Alheio::OutrosNomes;
    return info.st_uid == ::geteuid() ? Alheio::Nao : Alheio::OutroDono;
}

// What is at the name; a name that cannot be looked at counts as free (what
// comes next fails with its own error).
NaturezaNo NaturezaPosix(const char *caminho) noexcept
{
    struct stat info;
    return ::lstat(caminho, &info) == 0 ? NaturezaDoModo(info.st_mode) : NaturezaNo::Ausente;
}

// The copy needs room for the terminator: with `tamanho` 8, at most 7 characters fit. A longer
// source fails with ENAMETOOLONG and copies nothing.
bool Copia(char *destino, size_t tamanho, const char *origem) noexcept
{
    const size_t n = std::strlen(origem);
    if (n >= tamanho) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(destino, origem, n + 1);
    return true;
}

// A fresh name beside `destino` (the rename stays within its folder): no
// random source is safe in a signal handler, so the process, the clock and a
// counter are mixed; a name already taken is passed over by the caller.
void NomeAoLado(const char *destino, char *nome)
{
    static unsigned long contador = 0;
    timespec agora{};
    ::clock_gettime(CLOCK_MONOTONIC, &agora);
    unsigned long long x = (static_cast<unsigned long long>(::getpid()) << 40) ^ static_cast<unsigned long long>(agora.tv_nsec)
                           ^ (static_cast<unsigned long long>(agora.tv_sec) << 20) ^ (++contador * 0x9E3779B97F4A7C15ull);
    const char caracteres[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    size_t n = std::strlen(destino);
    std::memcpy(nome, destino, n);
    nome[n++] = '.';
    for (int i = 0; i < 8; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        nome[n++] = caracteres[x % 36];
    }
    nome[n] = '\0';
}

// Loops over partial writes and retries EINTR. A zero-byte write counts as failure. Once `ok` is
// false it writes nothing, so callers can chain several writes and check `ok` once at the end.
void Escreve(int fd, const char *dados, size_t n, bool &ok) noexcept
{
    while (ok && n > 0) {
        const ssize_t r = ::write(fd, dados, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ok = false;
            return;
        }
        dados += r;
        n -= size_t(r);
    }
}

// open masks the mode with the umask. For that reason Privado files also get fchmod (modoExato)
// and end at exactly 0600, while shared files get 0666 less the umask.
mode_t ModoDe(AcessoArquivo acesso) { return acesso == AcessoArquivo::Privado ? 0600 : 0666; }

QString TextoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// The reason of a failed step: the node refused, or the system's error.
QString Motivo(int erro, NaturezaNo natureza)
{
    return Substituivel(natureza) ? TextoErro(erro) : RecusaGravacao(natureza);
}
} // namespace

// Returns an open descriptor in blocking mode, or -1 with errno set. `natureza` is written only
// when the node is of the wrong kind. An absent name passes the first check so that open reports
// ENOENT.
int AbreLeituraPosix(const char *caminho, off_t limite, NaturezaNo *natureza) noexcept
{
    // Looked at before it is opened: opening a device may act on it.
    const NaturezaNo antes = NaturezaPosix(caminho);
    if (antes != NaturezaNo::Comum && antes != NaturezaNo::Ausente) {
        if (natureza)
            *natureza = antes;
        // ELOOP for a link matches the error O_NOFOLLOW gives when a link appears between the
        // check and the open.
        errno = antes == NaturezaNo::Link ? ELOOP : EINVAL;
        return -1;
    }
    // O_NONBLOCK keeps a FIFO that appeared after the check from blocking the open. O_NOFOLLOW
    // refuses a link put there meanwhile.
    const int fd = ::open(caminho, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // What was opened, in case the name changed meanwhile.
    struct stat info;
    int erro = 0;
    if (::fstat(fd, &info) != 0) {
        erro = errno;
    } else if (!S_ISREG(info.st_mode)) {
        if (natureza)
            *natureza = NaturezaDoModo(info.st_mode);
        erro = EINVAL;
    } else if (info.st_size > limite) {
        // Size is checked on the opened file. A file of exactly `limite` bytes is accepted.
        erro = EFBIG;
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        erro = errno;
    }
    if (erro == 0)
        return fd;
    ::close(fd);
    errno = erro;
    return -1;
}

// On success, novo.nome stays empty for an unnamed file and holds the temporary name otherwise.
// ConcluiArquivoNovoPosix relies on this to decide whether a name must first be linked in.
bool CriaArquivoNovoPosix(const char *destino, mode_t modo, bool modoExato, ArquivoNovoPosix &novo) noexcept
{
    novo.fd = -1;
    novo.nome[0] = '\0';
    if (!Copia(novo.destino, sizeof novo.destino, destino))
        return false;
#ifdef O_TMPFILE
    // Where the file system allows, the file has no name at all until it is
    // complete: a process ended at once (a second Ctrl-C) leaves nothing.
    {
        char pasta[sizeof novo.destino];
        Copia(pasta, sizeof pasta, destino);
        // The folder of the destination. For example, "/tmp/x.pdf" gives "/tmp", "/x.pdf" keeps
        // "/", and "x.pdf" with no slash gives ".".
        char *barra = std::strrchr(pasta, '/');
        if (!barra)
            Copia(pasta, sizeof pasta, ".");
        else
            barra[barra == pasta ? 1 : 0] = '\0';
        // If the folder's file system refuses O_TMPFILE, the code falls through to named attempts.
        const int fd = ::open(pasta, O_TMPFILE | O_WRONLY | O_CLOEXEC, modo);
        if (fd >= 0) {
            if (!modoExato || ::fchmod(fd, modo) == 0) {
                novo.fd = fd;
                return true;
            }
            ::close(fd);
        }
    }
#endif
    // Up to 64 fresh names. Only EEXIST leads to another try; any other error ends the loop with
    // errno intact.
    for (int tentativa = 0; tentativa < 64; ++tentativa) {
        NomeAoLado(destino, novo.nome);
        const int fd = ::open(novo.nome, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
        if (fd >= 0) {
            if (!modoExato || ::fchmod(fd, modo) == 0) {
                novo.fd = fd;
                return true;
            }
            // The name was created by this call, so it is removed before reporting the fchmod
            // error.
            const int erro = errno;
            ::close(fd);
            ::unlink(novo.nome);
            novo.nome[0] = '\0';
            errno = erro;
            return false;
        }
        if (errno != EEXIST)
            break;
    }
    novo.nome[0] = '\0';
    return false;
}

// Copies the old file's end into `destino`. It returns true with nothing copied when the name is
// absent, a link, or a foreign file, and reports the last two through `alheio`. It returns false
// for a special node, setting `natureza`, or on a read or write error.
bool CopiaFinalPosix(const char *origem, int destino, off_t guarda, NaturezaNo *natureza, Alheio *alheio) noexcept
{
    if (alheio)
        *alheio = Alheio::Nao;
    NaturezaNo encontrada = NaturezaNo::Comum;
    // The limit 1 << 62 only keeps AbreLeituraPosix's size check from refusing; the old file is
    // trimmed by `guarda` below instead.
    const int fd = AbreLeituraPosix(origem, off_t(1) << 62, &encontrada);
    if (fd < 0) {
        // Nothing there, or a link (not read, and replaced): nothing to keep.
        if (errno == ENOENT)
            return true;
        if (encontrada == NaturezaNo::Link) {
            if (alheio)
                *alheio = Alheio::Link;
            return true;
        }
        if (natureza && !Substituivel(encontrada))
            *natureza = encontrada;
        return false;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0;
    // Another account's bytes are never copied into the program's file.
    if (const Alheio a = ok ? AlheioPosix(info) : Alheio::Nao; a != Alheio::Nao) {
        ::close(fd);
        if (alheio)
            *alheio = a;
        return true;
    }
    off_t resta = ok ? info.st_size : 0; // what a file still growing adds is not read
    char bloco[4096];
    // Tail trimming. With guarda 100 and a 1000-byte file, reading starts at byte 899 and resta
    // becomes 101. Everything after the first newline found is copied, and the loop below copies
    // the rest. A newline at byte 899 means the window starts exactly at a line. With no newline
    // in the window, nothing of the old file is kept.
    if (ok && resta > guarda) {
        // From the start of the first whole line within the last `guarda` bytes.
        ok = ::lseek(fd, resta - guarda - 1, SEEK_SET) >= 0;
        resta = guarda + 1;
        bool inicio = false;
        while (ok && !inicio && resta > 0) {
            const ssize_t r = ::read(fd, bloco, size_t(std::min<off_t>(resta, off_t(sizeof bloco))));
            if (r <= 0) {
                ok = r == 0;
                break;
            }
            const char *fim = static_cast<const char *>(std::memchr(bloco, '\n', size_t(r)));
            if (fim) {
                inicio = true;
                const size_t depois = size_t(r) - size_t(fim + 1 - bloco);
                resta -= r;
                Escreve(destino, fim + 1, depois, ok);
            } else {
                resta -= r;
            }
        }
    }
    while (ok && resta > 0) {
        const ssize_t r = ::read(fd, bloco, size_t(std::min<off_t>(resta, off_t(sizeof bloco))));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        resta -= r;
        Escreve(destino, bloco, size_t(r), ok);
    }
    // errno is saved around close so that callers build their message from the read or write
    // error.
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return ok;
}

// Makes the new file's bytes durable with fsync before the file gets any name. It then gives an
// unnamed file a fresh name, checks that name still holds this file, checks the destination once
// more, and renames. Every failure discards the new file and leaves the destination alone.
bool ConcluiArquivoNovoPosix(ArquivoNovoPosix &novo, NaturezaNo *natureza) noexcept
{
    bool ok = novo.fd >= 0 && ::fsync(novo.fd) == 0;
    // The file without a name gets one beside the name, new (never a link's).
    for (int tentativa = 0; ok && novo.nome[0] == '\0' && tentativa < 64; ++tentativa) {
        char descritor[64] = "/proc/self/fd/";
        char digitos[16];
        int n = 0;
        // Writes the descriptor number's digits in reverse: fd 12 gives "21", which the loop below
        // writes back as "12". The condition n == 0 makes fd 0 still give "0".
        for (int v = novo.fd; n == 0 || v > 0; v /= 10)
            digitos[n++] = char('0' + v % 10);
        size_t p = std::strlen(descritor);
        while (n > 0)
            descritor[p++] = digitos[--n];
        descritor[p] = '\0';
        NomeAoLado(novo.destino, novo.nome);
        // AT_SYMLINK_FOLLOW makes linkat name the open file itself rather than the /proc entry. A
        // name taken meanwhile (EEXIST) leads to another try; any other error stops.
        if (::linkat(AT_FDCWD, descritor, AT_FDCWD, novo.nome, AT_SYMLINK_FOLLOW) != 0) {
            const bool tomado = errno == EEXIST;
            novo.nome[0] = '\0';
            ok = tomado;
        }
    }
    if (ok && novo.nome[0] == '\0') {
        errno = EEXIST;
        ok = false;
    }
    if (!ok) {
        DescartaArquivoNovoPosix(novo);
        return false;
    }
    // The new name still holds this file: in a folder without the sticky bit
    // another account may have moved it away and put something else there,
    // which is then neither renamed over the name nor removed.
    struct stat doArquivo, doNome;
    if (::fstat(novo.fd, &doArquivo) != 0 || ::lstat(novo.nome, &doNome) != 0 || doArquivo.st_ino != doNome.st_ino
        || doArquivo.st_dev != doNome.st_dev) {
        novo.nome[0] = '\0';
        DescartaArquivoNovoPosix(novo);
        errno = EEXIST;
        return false;
    }
    ::close(novo.fd);
    novo.fd = -1;
    // Looked at once more right before the rename, which would replace any node.
    const NaturezaNo noNome = NaturezaPosix(novo.destino);
    if (!Substituivel(noNome)) {
        if (natureza)
            *natureza = noNome;
        DescartaArquivoNovoPosix(novo);
        errno = EEXIST;
        return false;
    }
    // rename replaces the destination in one step, so a reader sees either the old file or the
    // complete new one.
    if (::rename(novo.nome, novo.destino) != 0) {
        const int erro = errno;
        DescartaArquivoNovoPosix(novo);
        errno = erro;
        return false;
    }
    novo.nome[0] = '\0';
    return true;
}

// errno is kept across close and unlink, so callers can still report the error that led here.
void DescartaArquivoNovoPosix(ArquivoNovoPosix &novo) noexcept
{
    const int erro = errno;
    if (novo.fd >= 0)
        ::close(novo.fd);
    novo.fd = -1;
    if (novo.nome[0] != '\0')
        ::unlink(novo.nome);
    novo.nome[0] = '\0';
    errno = erro;
}

NaturezaNo NaturezaDoNome(const QString &caminho) { return NaturezaPosix(QFile::encodeName(caminho).constData()); }

// Reports Nao when fstat fails, as when the handle is not open.
Alheio AlheioDoAberto(const QFile &arquivo)
{
    struct stat info;
    return ::fstat(arquivo.handle(), &info) == 0 ? AlheioPosix(info) : Alheio::Nao;
}

// `natureza` starts as Comum, so any change means the node was of the wrong kind and is named in
// the refusal. `ausente` becomes true only for ENOENT. On success QFile owns the descriptor and
// closes it.
QString AbreParaLeitura(QFile &arquivo, qint64 limite, bool *ausente)
{
    if (ausente)
        *ausente = false;
    NaturezaNo natureza = NaturezaNo::Comum;
    const int fd = AbreLeituraPosix(QFile::encodeName(arquivo.fileName()).constData(), off_t(limite), &natureza);
    if (fd < 0) {
        const int erro = errno;
        if (natureza != NaturezaNo::Comum)
            return RecusaLeitura(natureza);
        if (erro == EFBIG)
            return RecusaTamanho(limite);
        if (ausente)
            *ausente = erro == ENOENT;
        return TextoErro(erro);
    }
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return arquivo.errorString();
    }
    return QString();
}

// Discards any earlier attempt first, so abre may be called again. QFile only borrows the
// descriptor (DontCloseHandle): closing it later is left to ConcluiArquivoNovoPosix or
// DescartaArquivoNovoPosix.
QString ArquivoNovo::abre()
{
    descarta();
    NaturezaNo natureza;
    if (const QString recusa = RecusaDoNome(m_destino, natureza); !recusa.isEmpty())
        return recusa;
    if (!CriaArquivoNovoPosix(QFile::encodeName(m_destino).constData(), ModoDe(m_acesso),
                              m_acesso == AcessoArquivo::Privado, m_novo))
        return TextoErro(errno);
    if (!m_arquivo.open(m_novo.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        DescartaArquivoNovoPosix(m_novo);
        return m_arquivo.errorString();
    }
    return QString();
}

QFileDevice &ArquivoNovo::arquivo() { return m_arquivo; }

// Closing the QFile leaves the descriptor open, because it was borrowed. The POSIX step then
// syncs, names and renames the file.
QString ArquivoNovo::conclui()
{
    // A write the disk refused earlier (full, a file-size limit) left its
    // error on the file.
    if (m_arquivo.error() != QFileDevice::NoError || !m_arquivo.flush()) {
        const QString motivo = m_arquivo.errorString();
        descarta();
        return motivo;
    }
    m_arquivo.close();
    NaturezaNo natureza = NaturezaNo::Comum;
    return ConcluiArquivoNovoPosix(m_novo, &natureza) ? QString() : Motivo(errno, natureza);
}

void ArquivoNovo::descarta()
{
    m_arquivo.close();
    DescartaArquivoNovoPosix(m_novo);
}

// The new file receives, in order: the kept tail of the old file, the warning text when the old
// file was a link or foreign (its bytes then not copied), and `texto`. It then replaces the name
// as a whole.
QString AcrescentaAoArquivo(const QString &caminho, const QByteArray &texto, AcessoArquivo acesso, qint64 guarda,
                            const std::function<QByteArray(Alheio)> &avisoSeAlheio)
{
    NaturezaNo antes;
    if (const QString recusa = RecusaDoNome(caminho, antes); !recusa.isEmpty())
        return recusa;
    const QByteArray nome = QFile::encodeName(caminho);
    ArquivoNovoPosix novo;
    if (!CriaArquivoNovoPosix(nome.constData(), ModoDe(acesso), acesso == AcessoArquivo::Privado, novo))
        return TextoErro(errno);
    NaturezaNo natureza = NaturezaNo::Comum;
    Alheio alheio = Alheio::Nao;
    bool ok = CopiaFinalPosix(nome.constData(), novo.fd, off_t(guarda), &natureza, &alheio);
    if (ok && alheio != Alheio::Nao && avisoSeAlheio) {
        const QByteArray aviso = avisoSeAlheio(alheio);
        Escreve(novo.fd, aviso.constData(), size_t(aviso.size()), ok);
    }
    Escreve(novo.fd, texto.constData(), size_t(texto.size()), ok);
    if (!ok) {
        const int erro = errno;
        DescartaArquivoNovoPosix(novo);
        return Motivo(erro, natureza);
    }
    return ConcluiArquivoNovoPosix(novo, &natureza) ? QString() : Motivo(errno, natureza);
}

#else
// ---- Windows: no FIFOs or device nodes in a folder; links are removed, not
// followed, and QSaveFile writes the new file and renames it over the name.

NaturezaNo NaturezaDoNome(const QString &caminho)
{
    // Links and junctions are tested before exists(), which would follow them and report the
    // target instead.
    const QFileInfo info(caminho);
    if (info.isSymLink() || info.isJunction())
        return NaturezaNo::Link;
    if (!info.exists())
        return NaturezaNo::Ausente;
    if (info.isDir())
        return NaturezaNo::Pasta;
    return info.isFile() ? NaturezaNo::Comum : NaturezaNo::Outra;
}

QString AbreParaLeitura(QFile &arquivo, qint64 limite, bool *ausente)
{
    if (ausente)
        *ausente = false;
    const NaturezaNo natureza = NaturezaDoNome(arquivo.fileName());
    if (natureza == NaturezaNo::Ausente) {
        if (ausente)
            *ausente = true;
        return QStringLiteral("o arquivo não existe");
    }
    if (natureza != NaturezaNo::Comum)
        return RecusaLeitura(natureza);
    if (!arquivo.open(QIODevice::ReadOnly))
        return arquivo.errorString();
    // Here size is checked after opening, unlike the POSIX path, where a too-large file is refused
    // before the program reads from it.
    if (arquivo.size() > limite) {
        arquivo.close();
        return RecusaTamanho(limite);
    }
    return QString();
}

QString ArquivoNovo::abre()
{
    descarta();
    NaturezaNo natureza;
    if (const QString recusa = RecusaDoNome(m_destino, natureza); !recusa.isEmpty())
        return recusa;
    // A link is removed first, so the saved file replaces the link and never writes through it to
    // its target.
    if (natureza == NaturezaNo::Link && !QFile::remove(m_destino))
        return QStringLiteral("há um link simbólico com este nome e não foi possível substituí-lo");
    m_arquivo = new QSaveFile(m_destino);
    if (!m_arquivo->open(QIODevice::WriteOnly)) {
        const QString motivo = m_arquivo->errorString();
        descarta();
        return motivo;
    }
    if (m_acesso == AcessoArquivo::Privado)
        m_arquivo->setPermissions(kPermissoesPrivadas);
    return QString();
}

QFileDevice &ArquivoNovo::arquivo() { return *m_arquivo; }

QString ArquivoNovo::conclui()
{
    // commit writes the file and renames it over the name. A failed commit leaves the old file in
    // place.
    const QString motivo = m_arquivo->commit() ? QString() : m_arquivo->errorString();
    descarta();
    return motivo;
}

// cancelWriting drops unsaved data before deletion, so a file never committed leaves the
// destination untouched.
void ArquivoNovo::descarta()
{
    if (m_arquivo)
        m_arquivo->cancelWriting();
    delete m_arquivo;
    m_arquivo = nullptr;
}

// Foreign-file detection is POSIX only; here every opened file counts as the program's own.
Alheio AlheioDoAberto(const QFile &) { return Alheio::Nao; }

QString AcrescentaAoArquivo(const QString &caminho, const QByteArray &texto, AcessoArquivo acesso, qint64 guarda,
                            const std::function<QByteArray(Alheio)> &avisoSeAlheio)
{
    QByteArray anterior;
    const NaturezaNo natureza = NaturezaDoNome(caminho);
    // A link's target is not read: the warning stands in for the old content.
    if (natureza == NaturezaNo::Link && avisoSeAlheio)
        anterior = avisoSeAlheio(Alheio::Link);
    if (natureza == NaturezaNo::Comum) {
        QFile antigo(caminho);
        if (!antigo.open(QIODevice::ReadOnly))
            return antigo.errorString();
        // Same trimming as on POSIX: start one byte before the last `guarda` bytes and skip to the
        // end of that line, then read at most `guarda` bytes. The whole result is rewritten
        // through GravaArquivo.
        if (antigo.size() > guarda) {
            antigo.seek(antigo.size() - guarda - 1);
            antigo.readLine();
        }
        anterior = antigo.read(guarda);
    }
    return GravaArquivo(caminho, anterior + texto, acesso);
}
#endif
