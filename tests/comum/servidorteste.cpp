/*
 * Starts a Firebird server in a temporary root. It checks the installation, builds the root from
 * links and copies, picks a free loopback port, writes that port into the copied configuration and
 * sets SYSDBA's password with isql. It then launches the server and waits until the port accepts
 * connections. Each failing step stores its reason in m_erro and returns early; the constructor
 * then stops any process already started, and limitaArquivos changes the running process's
 * file-size limit.
 */
#include "comum/servidorteste.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kBinario = QStringLiteral("/usr/sbin/firebird");
const QString kInstalacao = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kConfiguracao = QStringLiteral("/etc/firebird/3.0");
const QString kSeguranca = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

// 127.0.0.1:porta accepts a connection (true) or can be bound (free).
bool aceitaConexao(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A successful connect means something already listens on the port; the socket is closed right
    // away either way.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

bool livre(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    // SO_REUSEADDR lets a port whose earlier connections are still in TIME_WAIT count as free.
    const int sim = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The bind is only a probe: the socket is closed at once so that the server can bind the port
    // itself.
    const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString copia(const QString &de, const QString &para)
{
    // Removes any earlier file first, because QFile::copy does not overwrite an existing
    // destination.
    QFile::remove(para);
    return QFile::copy(de, para) ? QString() : QStringLiteral("cannot copy %1 to %2").arg(de, para);
}

} // namespace

ServidorTeste::ServidorTeste(const QList<QPair<QString, QString>> &apelidos)
{
    // inicia leaves m_processo set whenever the server was launched, even if it later failed to
    // listen, so para() here ends that process.
    inicia(apelidos);
    if (!ativo())
        para();
}

ServidorTeste::~ServidorTeste() { para(); }

void ServidorTeste::inicia(const QList<QPair<QString, QString>> &apelidos)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // isql is empty when it is not found on PATH, and the message then names it as isql-fb.
    for (const QString &f : {kBinario, kInstalacao, kSeguranca, isql})
        if (f.isEmpty() || !QFileInfo::exists(f)) {
            m_erro = QStringLiteral("Firebird server not installed (missing %1)").arg(f.isEmpty() ? QStringLiteral("isql-fb") : f);
            return;
        }
    const QString r = m_raiz.path();
    QDir raiz(r);
    // The data, lock and temporary folders are written by the server and must belong to this root;
    // intl receives a copied module below.
    for (const char *p : {"data", "lock", "tmp", "intl"})
        raiz.mkpath(QLatin1String(p));
    // Read-only parts are linked back to the installation rather than copied.
    for (const char *p : {"firebird.msg", "plugins", "UDF", "lib"})
        QFile::link(kInstalacao + QLatin1Char('/') + QLatin1String(p), r + QLatin1Char('/') + QLatin1String(p));
    // The character sets module must be a file of this root: the server does
    // not install the character sets from a linked one.
    QString falha = copia(kInstalacao + QStringLiteral("/intl/libfbintl.so"), r + QStringLiteral("/intl/libfbintl.so"));
    // Each copy runs only while nothing has failed, so falha holds the first failure's message.
    for (const char *c : {"firebird.conf", "plugins.conf", "fbintl.conf"})
        if (falha.isEmpty())
            falha = copia(kConfiguracao + QLatin1Char('/') + QLatin1String(c), r + QLatin1Char('/') + QLatin1String(c));
    if (falha.isEmpty())
        falha = copia(kConfiguracao + QStringLiteral("/fbintl.conf"), r + QStringLiteral("/intl/fbintl.conf"));
    if (falha.isEmpty())
        falha = copia(kSeguranca, r + QStringLiteral("/data/security3.fdb"));
    if (!falha.isEmpty()) {
        m_erro = falha;
        return;
    }
    // Narrows the security database copy to owner read and write.
    QFile(r + QStringLiteral("/data/security3.fdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // The scan stops at the first free port: with 3051 taken and 3052 free, m_porta is 3052.
    for (int p = 3051; p <= 3070 && m_porta == 0; ++p)
        if (livre(p))
            m_porta = p;
    if (m_porta == 0) {
        m_erro = QStringLiteral("no free port from 3051 to 3070 on 127.0.0.1");
        return;
    }
    {
        QFile conf(r + QStringLiteral("/firebird.conf"));
        // Appends the port, bind address, security database path and guardian setting to the copy,
        // so the system's own file is unchanged.
        conf.open(QIODevice::Append);
        conf.write(QStringLiteral("\nRemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2/data/security3.fdb\n"
                                  "GuardianOption = 0\n")
                       .arg(m_porta)
                       .arg(r)
                       .toLocal8Bit());
        QFile bancos(r + QStringLiteral("/databases.conf"));
        // Written fresh with one "alias = file" line per pair: an alias C:\x\y.bd for /tmp/t.fdb
        // gives the line "C:\x\y.bd = /tmp/t.fdb".
        bancos.open(QIODevice::WriteOnly);
        for (const auto &a : apelidos)
            bancos.write((a.first + QStringLiteral(" = ") + a.second + QLatin1Char('\n')).toLocal8Bit());
    }

    // FIREBIRD points both isql and the server at this root, so they read its configuration and
    // security database copy instead of the system's.
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), r);
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), r + QStringLiteral("/lock"));
    amb.insert(QStringLiteral("FIREBIRD_TMP"), r + QStringLiteral("/tmp"));

    // SYSDBA with the password the system sends, in this root's security database.
    QProcess senha;
    senha.setProcessEnvironment(amb);
    senha.setProcessChannelMode(QProcess::MergedChannels);
    senha.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), r + QStringLiteral("/data/security3.fdb")});
    senha.write("create or alter user SYSDBA password 'quartzine' using plugin Srp;\ncommit;\nexit;\n");
    senha.closeWriteChannel();
    // Counts as a failure when isql does not end within 60 s, exits non-zero, or prints "failed"
    // anywhere in its merged output.
    const bool terminou = senha.waitForFinished(60000);
    const QByteArray saida = senha.readAll();
    if (!terminou || senha.exitCode() != 0 || saida.contains("failed")) {
        m_erro = QStringLiteral("cannot set the SYSDBA password: ") + QString::fromLocal8Bit(saida);
        return;
    }

    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessEnvironment(amb);
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test program, whatever way it ends.
    // A write past a file-size limit (limitaArquivos) fails with EFBIG
    // instead of ending the server.
    m_processo->setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    // No arguments: the server takes its settings from the root that FIREBIRD names.
    m_processo->start(kBinario, {});
    if (!m_processo->waitForStarted(10000)) {
        m_erro = QStringLiteral("cannot start %1: %2").arg(kBinario, m_processo->errorString());
        return;
    }
    // Polls every 100 ms for up to 30 s; if the process exits early the wait ends at once, and its
    // output goes into the error.
    const QDeadlineTimer prazo(30000);
    while (!aceitaConexao(m_porta)) {
        if (m_processo->state() != QProcess::Running || prazo.hasExpired()) {
            m_erro = QStringLiteral("the server did not listen on port %1: %2")
                         .arg(m_porta)
                         .arg(QString::fromLocal8Bit(m_processo->readAll()));
            return;
        }
        QThread::msleep(100);
    }
}

void ServidorTeste::para()
{
    if (!m_processo)
        return;
    if (m_processo->state() != QProcess::NotRunning) {
        m_processo->terminate(); // SIGTERM to this process id: the server shuts down
        // Falls back to SIGKILL when the server is not down within 15 s.
        if (!m_processo->waitForFinished(15000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
        }
    }
    // Resetting makes a later call, such as the destructor's after the constructor's, return at
    // once.
    m_processo.reset();
}

bool ServidorTeste::limitaArquivos(qint64 bytes)
{
    if (!m_processo || m_processo->state() != QProcess::Running)
        return false;
    rlimit limite{};
    // A size of 0 or less lifts the limit; the hard limit stays infinite, so a later call can
    // raise the soft limit again.
    limite.rlim_cur = bytes > 0 ? rlim_t(bytes) : RLIM_INFINITY;
    limite.rlim_max = RLIM_INFINITY;
    // Applied to the running child by its pid, so it governs writes from now on without a restart.
    return ::prlimit(pid_t(m_processo->processId()), RLIMIT_FSIZE, &limite, nullptr) == 0;
}
