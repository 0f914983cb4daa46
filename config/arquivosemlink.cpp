#include "config/arquivosemlink.h"
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifndef Q_OS_WIN
mode_t ModoPosix(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const QPair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto &[qt, posix] : bits)
        if (p.testFlag(qt))
            m |= posix;
    return m;
}

QString TextoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }
#endif

// QFile's reading of the mode: WriteOnly alone truncates.
bool Trunca(QIODevice::OpenMode modo)
{
    return modo.testFlag(QIODevice::Truncate)
           || (modo.testFlag(QIODevice::WriteOnly)
               && !(modo & (QIODevice::ReadOnly | QIODevice::Append | QIODevice::NewOnly)));
}
} // namespace

#ifndef Q_OS_WIN
int AbreDescritorSemSeguirLink(const char *caminho, int flags, mode_t modo) noexcept
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(caminho, flags, modo);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    // A link at the name. It goes, and the file is created anew in its place:
    // a link planted again meanwhile makes the creation fail, never followed.
    struct stat info;
    if (::lstat(caminho, &info) != 0 || !S_ISLNK(info.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    if (::unlink(caminho) != 0)
        return -1;
    return ::open(caminho, flags | O_CREAT | O_EXCL, modo);
}
#endif

QString AbreSemSeguirLink(QFile &arquivo, QIODevice::OpenMode modo, QFileDevice::Permissions permissoes, bool impoe)
{
    const QString nome = arquivo.fileName();
#ifdef Q_OS_WIN
    if (QFileInfo(nome).isSymLink() && !QFile::remove(nome))
        return QStringLiteral("há um link simbólico com este nome e não foi possível substituí-lo");
    if (!arquivo.open(modo, permissoes))
        return arquivo.errorString();
    if (impoe && !arquivo.setPermissions(permissoes))
        return arquivo.errorString();
    return QString();
#else
    int flags = O_CREAT | (modo.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY);
    if (modo.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    if (modo.testFlag(QIODevice::NewOnly))
        flags |= O_EXCL;
    if (Trunca(modo))
        flags |= O_TRUNC;
    const mode_t posix = ModoPosix(permissoes);
    const int fd = AbreDescritorSemSeguirLink(QFile::encodeName(nome).constData(), flags, posix);
    if (fd < 0) {
        const int erro = errno;
        if (erro == ELOOP || ((erro == EPERM || erro == EACCES || erro == EEXIST) && QFileInfo(nome).isSymLink()))
            return QStringLiteral("há um link simbólico com este nome e não foi possível substituí-lo (%1)")
                .arg(TextoErro(erro));
        return TextoErro(erro);
    }
    // A file left by an earlier version keeps its own permissions until set.
    if (impoe && ::fchmod(fd, posix) != 0) {
        const int erro = errno;
        ::close(fd);
        return TextoErro(erro);
    }
    if (!arquivo.open(fd, modo & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly),
                      QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return arquivo.errorString();
    }
    return QString();
#endif
}

namespace {
// A fresh name beside `destino` (the rename stays within its folder).
QString NomeAoLado(const QString &destino)
{
    static const QString caracteres = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString nome = destino + QStringLiteral(".");
    for (int i = 0; i < 8; ++i)
        nome += caracteres.at(QRandomGenerator::global()->bounded(int(caracteres.size())));
    return nome;
}

bool NomeTomado(const QString &nome)
{
    const QFileInfo i(nome);
    return i.exists() || i.isSymLink();
}
} // namespace

ArquivoSubstituto::ArquivoSubstituto(QString destino) : m_destino(std::move(destino)) {}

ArquivoSubstituto::~ArquivoSubstituto() { descarta(); }

QString ArquivoSubstituto::abre(QFileDevice::Permissions permissoes)
{
#if defined(O_TMPFILE) && !defined(Q_OS_WIN)
    // Where the file system allows, the file has no name at all until it is
    // complete: a process ended at once (a second Ctrl-C) leaves nothing.
    const mode_t modo = ModoPosix(permissoes);
    const int fd = ::open(QFile::encodeName(QFileInfo(m_destino).absolutePath()).constData(),
                          O_TMPFILE | O_WRONLY | O_CLOEXEC, modo);
    if (fd >= 0) {
        if (::fchmod(fd, modo) == 0 && m_temporario.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            m_semNome = true;
            return QString();
        }
        ::close(fd);
    }
#endif
    // A name already taken, by a file or a link, is passed over.
    QString motivo;
    for (int tentativa = 0; tentativa < 64; ++tentativa) {
        const QString nome = NomeAoLado(m_destino);
        m_temporario.setFileName(nome);
        motivo = AbreSemSeguirLink(m_temporario, QIODevice::WriteOnly | QIODevice::NewOnly, permissoes, true);
        if (motivo.isEmpty()) {
            m_nomeTemporario = nome;
            break;
        }
        if (!NomeTomado(nome))
            break;
    }
    return motivo;
}

QString ArquivoSubstituto::conclui()
{
    // A write the disk refused earlier (full, a file-size limit) left its
    // error on the file.
    QString motivo;
    if (m_temporario.error() != QFileDevice::NoError || !m_temporario.flush())
        motivo = m_temporario.errorString();
#ifndef Q_OS_WIN
    else if (::fsync(m_temporario.handle()) != 0)
        motivo = TextoErro(errno);
    // The file without a name gets one beside the name, new (never a link's).
    for (int tentativa = 0; motivo.isEmpty() && m_semNome && tentativa < 64; ++tentativa) {
        const QString nome = NomeAoLado(m_destino);
        const QByteArray descritor = "/proc/self/fd/" + QByteArray::number(m_temporario.handle());
        if (::linkat(AT_FDCWD, descritor.constData(), AT_FDCWD, QFile::encodeName(nome).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            m_nomeTemporario = nome;
            m_semNome = false;
        } else if (errno != EEXIST) {
            motivo = TextoErro(errno);
        }
    }
    if (motivo.isEmpty() && m_semNome)
        motivo = TextoErro(EEXIST);
#endif
    m_temporario.close();
    m_semNome = false;
    if (motivo.isEmpty()) {
#ifdef Q_OS_WIN
        const std::wstring de = m_nomeTemporario.toStdWString(), para = m_destino.toStdWString();
        if (!::MoveFileExW(de.c_str(), para.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            motivo = QStringLiteral("não foi possível substituir o arquivo");
#else
        if (::rename(QFile::encodeName(m_nomeTemporario).constData(), QFile::encodeName(m_destino).constData()) != 0)
            motivo = TextoErro(errno);
#endif
    }
    if (motivo.isEmpty())
        m_nomeTemporario.clear();
    else
        descarta();
    return motivo;
}

void ArquivoSubstituto::descarta()
{
    m_temporario.close();
    m_semNome = false;
    if (m_nomeTemporario.isEmpty())
        return;
    QFile::remove(m_nomeTemporario);
    m_nomeTemporario.clear();
}
