#pragma once
// The files the program writes live in folders other accounts may write to
// (the platform root, an output folder of the user's choice). A symbolic link
// planted at a file's name is never followed: the link itself is replaced by
// the file, or the write is refused. The file a link points at is never
// opened, truncated, appended to or re-permissioned.
#include <QFile>
#include <QString>

// What a file gets when created without other instructions: read and write
// for everyone, less the process's umask (what QFile gives).
constexpr QFileDevice::Permissions kPermissoesComuns =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther;

// Opens `arquivo` (its file name) for writing as QFile::open would with
// `modo` (WriteOnly or ReadWrite; Append, Truncate, NewOnly), creating it
// with `permissoes` (less the umask) when missing. A symbolic link at the
// name is removed and a regular file created in its place. With `impoe`, an
// existing file also gets `permissoes`. Returns why the file could not be
// opened (the caller names the file), empty once it is open. The open QFile
// holds a descriptor and no longer answers its file name: keep the name.
QString AbreSemSeguirLink(QFile &arquivo, QIODevice::OpenMode modo,
                          QFileDevice::Permissions permissoes = kPermissoesComuns, bool impoe = false);

#ifndef Q_OS_WIN
#include <sys/types.h>
// The same for code that may not allocate (a signal handler): `flags` as for
// open(2), O_NOFOLLOW and O_CLOEXEC added. Only async-signal-safe calls. The
// descriptor, or -1 with errno set.
int AbreDescritorSemSeguirLink(const char *caminho, int flags, mode_t modo) noexcept;
#endif

// A file written beside `destino`, without a name where the file system
// allows it or under a new temporary name (created anew, so never through a
// link), that takes the name only once complete: the rename replaces whatever
// is at the name, a link included, never the link's target. An error before
// `conclui` leaves the name as it was and no temporary.
class ArquivoSubstituto {
public:
    explicit ArquivoSubstituto(QString destino);
    ~ArquivoSubstituto();
    ArquivoSubstituto(const ArquivoSubstituto &) = delete;
    ArquivoSubstituto &operator=(const ArquivoSubstituto &) = delete;

    // Creates the temporary with `permissoes`; why not, empty when open.
    QString abre(QFileDevice::Permissions permissoes);
    QFile &arquivo() { return m_temporario; }
    // Writes what is buffered to the disk and puts the temporary at the
    // name; why not (the temporary is then removed), empty when done.
    QString conclui();
    // Removes the temporary; the name stays as it was.
    void descarta();

private:
    QString m_destino;
    QString m_nomeTemporario; // empty when there is none
    bool m_semNome = false;   // open without a name (Linux: O_TMPFILE)
    QFile m_temporario;
};
