#pragma once
// The files the program reads and writes in folders other accounts write to:
// the platform root (shared by every station's user) and the folder a PDF is
// saved in. Anything may be left at a file's name there: a symbolic link, a
// hard link to another account's file, a FIFO, a device node, a socket, a
// folder. So, for every such file:
// - an open never waits (a FIFO with nobody at its other end) and never
//   follows a link; only a regular file is read;
// - a write goes to a new file beside the name that takes the name once
//   complete: a link at the name is replaced, never followed, and a file that
//   has other names (a hard link) keeps its content, owner and mode;
// - a FIFO, a device, a socket or a folder at the name is refused, naming
//   what is there, and never replaced;
// - a read takes at most a given size.
// The reasons returned are Portuguese; the caller names the file with
// ComCaminho.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

#ifdef Q_OS_WIN
class QSaveFile;
#else
#include <sys/types.h>

// The steps of a write for code that may not allocate (a signal handler):
// only async-signal-safe calls, errno set on failure. The functions are
// declared at the end of this file.
struct ArquivoNovoPosix {
    int fd = -1;
    char nome[4200] = {}; // the new file's name; empty while it has none
    char destino[4096] = {};
};
#endif

// What a new file of the program may be read by.
enum class AcessoArquivo {
    Privado, // its owner only, whatever the umask (patient data, the error logs)
    Comum,   // read and write for everyone less the process's umask (the markers)
};

// The permissions of a private file.
constexpr QFileDevice::Permissions kPermissoesPrivadas = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What is at a name, the name itself (a link is not followed).
enum class NaturezaNo { Ausente, Comum, Link, Fifo, DispositivoCaractere, DispositivoBloco, Socket, Pasta, Outra };

NaturezaNo NaturezaDoNome(const QString &caminho);
// "um link simbólico", "um FIFO (pipe nomeado)", "uma pasta" and so on.
QString DescreveNatureza(NaturezaNo natureza);

// Whether a file at a name is one the program reads back as its own (its
// error log, its crash mark): a regular file with a single name, owned by the
// process's user. In a shared folder another account may leave a link, a hard
// link to one of its files or a file of its own at the name; such a file is
// replaced without being read.
enum class Alheio { Nao, Link, OutrosNomes, OutroDono };
// "um link simbólico", "um arquivo com outros nomes (link físico)", "um
// arquivo de outro usuário".
QString DescreveAlheio(Alheio alheio);
// Of a regular file open for reading (AbreParaLeitura).
Alheio AlheioDoAberto(const QFile &arquivo);

// "<file>: <reason>", the file as the user's system writes paths.
QString ComCaminho(const QString &caminho, const QString &motivo);

// Opens `arquivo` (its file name) for reading: only a regular file of at most
// `limite` bytes, never through a link, without waiting. Why not (empty once
// open); `ausente` tells that nothing is at the name. The open QFile holds a
// descriptor and no longer answers its file name: keep the name.
QString AbreParaLeitura(QFile &arquivo, qint64 limite, bool *ausente = nullptr);
// The whole file, read as AbreParaLeitura opens it.
QString LeArquivo(const QString &caminho, qint64 limite, QByteArray &conteudo, bool *ausente = nullptr);

// A regular file is at the name itself (a link, a FIFO or a folder does not count).
bool ArquivoComumPresente(const QString &caminho);
// Removes the regular file or the link at the name (the link, never its
// target); a FIFO, a device, a socket or a folder stays. True when removed.
bool RemoveArquivo(const QString &caminho);

// Why a new file could not take the name now (a node that is never replaced,
// a folder where no file can be created); empty when it could. Nothing stays.
QString VerificaGravacao(const QString &caminho);

// A file written beside `destino`, without a name where the file system
// allows it or under a new name (created anew, so never through a link), that
// takes the name only once complete. An error before `conclui`, or the
// object's end without it, leaves the name as it was and no new file.
class ArquivoNovo {
public:
    ArquivoNovo(QString destino, AcessoArquivo acesso);
    ~ArquivoNovo();
    ArquivoNovo(const ArquivoNovo &) = delete;
    ArquivoNovo &operator=(const ArquivoNovo &) = delete;

    // Refuses a node at the name that is never replaced; creates the new
    // file. Why not, empty when open.
    QString abre();
    QFileDevice &arquivo();
    // Writes what is buffered to the disk and puts the file at the name; why
    // not (the new file is then removed), empty when done.
    QString conclui();
    void descarta();

private:
    QString m_destino;
    AcessoArquivo m_acesso;
#ifdef Q_OS_WIN
    QSaveFile *m_arquivo = nullptr;
#else
    QFile m_arquivo;
    ArquivoNovoPosix m_novo;
#endif
};

// Writes `conteudo` as the whole file.
QString GravaArquivo(const QString &caminho, const QByteArray &conteudo, AcessoArquivo acesso);
// Adds `texto` at the end of the file: a new file with the last `guarda`
// bytes of the one at the name (from the start of a line), then `texto`,
// takes the name. A file at the name that is not the program's own (Alheio)
// is not read and is replaced, keeping its own content; `avisoSeAlheio`, when
// given, writes what says so in place of its content.
QString AcrescentaAoArquivo(const QString &caminho, const QByteArray &texto, AcessoArquivo acesso, qint64 guarda,
                            const std::function<QByteArray(Alheio)> &avisoSeAlheio = {});

#ifndef Q_OS_WIN
// `natureza`, when given, receives the node that stood at a name and was
// refused; it is left alone on other failures.
// A new file beside `destino` with `modo` (exactly, or less the umask).
bool CriaArquivoNovoPosix(const char *destino, mode_t modo, bool modoExato, ArquivoNovoPosix &novo) noexcept;
// Copies the last `guarda` bytes (from a line's start) of the regular file at
// `origem` into `destino`. False when the node at `origem` is refused. Nothing
// there copies nothing and is no refusal; nor is a file that is not the
// program's own, which is not read: `alheio` tells why (Alheio::Nao otherwise).
bool CopiaFinalPosix(const char *origem, int destino, off_t guarda, NaturezaNo *natureza, Alheio *alheio) noexcept;
// Flushes the new file to the disk and puts it at its name; false (the new
// file removed) when the name holds a node that is never replaced or the
// rename fails.
bool ConcluiArquivoNovoPosix(ArquivoNovoPosix &novo, NaturezaNo *natureza) noexcept;
void DescartaArquivoNovoPosix(ArquivoNovoPosix &novo) noexcept;
// Opens the regular file at `caminho` (at most `limite` bytes) for reading,
// without following a link or waiting: the descriptor, or -1 (EFBIG when too
// large; `natureza` tells a node that is not a regular file).
int AbreLeituraPosix(const char *caminho, off_t limite, NaturezaNo *natureza) noexcept;
#endif
