// The connection itself: its parameters, the client library, attaching and
// detaching, cancelling from another thread, creating a database.
#include "data/firebird/interno.h"
#include "config/caminhos.h"
#include "config/textos.h"
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSet>
#include <ibase.h>

using namespace Firebird;

namespace {

// Master interfaces are cached per library name under a mutex, since connections may attach from
// several threads. QLibrary's destructor does not unload the library, so a cached interface stays
// usable after lib goes out of scope.
IMaster *mestre(const QString &biblioteca)
{
    // On this platform the location file names a Windows library: when no such
    // file exists the system's client library is used; a file that exists must
    // load as a client library, else the connection fails with the loader's text.
    static QMutex trava;
    static QHash<QString, IMaster *> carregados;
    QMutexLocker l(&trava);
    // An empty name, or one whose file is absent under CaminhoLocal, falls through to the client
    // library the program links.
    if (!biblioteca.isEmpty() && QFileInfo::exists(CaminhoLocal(biblioteca))) {
        if (IMaster *m = carregados.value(biblioteca, nullptr))
            return m;
        QLibrary lib(CaminhoLocal(biblioteca));
        using Funcao = IMaster *(*)();
        auto f = reinterpret_cast<Funcao>(lib.resolve("fb_get_master_interface"));
        // A library without the entry point fails with the loader's error text.
        if (!f)
            throw EFirebirdError(lib.errorString());
        IMaster *m = f();
        carregados.insert(biblioteca, m);
        return m;
    }
    return fb_get_master_interface();
}

// The process's live connections, for cancelling what they run.
QMutex &travaRegistro()
{
    static QMutex m;
    return m;
}
QSet<ConexaoFirebird *> &registro()
{
    static QSet<ConexaoFirebird *> r;
    return r;
}

} // namespace

// Joins the registry under its lock so that cancelaTodasAsOperacoes can reach it.
ConexaoFirebird::ConexaoFirebird(QString nome) : m_nome(std::move(nome)), d(new Privado)
{
    QMutexLocker l(&travaRegistro());
    registro().insert(this);
}

// Leaves the registry before detaching, and does so under the lock that paraCadaConexao holds
// while calling f. So a destruction waits for any f running. Errors from detaching are swallowed,
// since a destructor must not throw.
ConexaoFirebird::~ConexaoFirebird()
{
    {
        QMutexLocker l(&travaRegistro());
        registro().remove(this);
    }
    try {
        desconecta();
    } catch (...) {
    }
}

// A case-insensitive match is replaced in place, so the key keeps its position but takes the new
// spelling.
void ConexaoFirebird::defineParametro(const QString &chave, const QString &valor)
{
    for (auto &p : m_parametros)
        if (p.first.compare(chave, Qt::CaseInsensitive) == 0) {
            p = {chave, valor};
            return;
        }
    m_parametros.append({chave, valor});
}

QString ConexaoFirebird::parametro(const QString &chave) const
{
    for (const auto &p : m_parametros)
        if (p.first.compare(chave, Qt::CaseInsensitive) == 0)
            return p.second;
    // An absent key gives an empty string, so conecta falls back to its defaults, or sends an
    // empty name.
    return QString();
}

QStringList ConexaoFirebird::parametros() const
{
    QStringList l;
    for (const auto &p : m_parametros)
        l << p.first + QLatin1Char('=') + p.second;
    return l;
}

// The first colon decides the target. ":C:/a.fdb" (colon at 0) maps "C:/a.fdb" under the root.
// "C:/a.fdb" (colon at 1) is read as a drive letter and mapped. "srv:/db/a.fdb" (colon at 3) goes
// to that server unchanged.
QString ConexaoFirebird::destinoBanco(const QString &banco)
{
    const qsizetype dois = banco.indexOf(QLatin1Char(':'));
    if (dois == 0)
        return CaminhoLocal(banco.mid(1));  // empty host: embedded engine
    if (dois == 1 || dois < 0)
        return CaminhoLocal(banco);         // a plain local path (with a drive letter or not)
    return banco;                           // host:path for that server, unchanged
}

bool ConexaoFirebird::conectada() const { return d->anexo != nullptr; }

int ConexaoFirebird::comandosPreparados() const { return int(d->comandos.size()); }
void ConexaoFirebird::registraComandos(QStringList *registro) { d->registro = registro; }
quint64 ConexaoFirebird::comandosEnviados() const { return d->enviados; }

bool ConexaoFirebird::conferido(const QString &oQue) const { return d->conferidos.contains(oQue); }
void ConexaoFirebird::marcaConferido(const QString &oQue) { d->conferidos.insert(oQue); }

// Does nothing when already attached. The database parameters are user, password, the role only
// when given, the character set (ServerCharSet upper-cased, else WIN1252) and the dialect.
void ConexaoFirebird::conecta()
{
    if (d->anexo)
        return;
    d->master = mestre(m_biblioteca);
    StatusDaChamada st(d->master);
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = d->master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, ParaWin1252(parametro(QStringLiteral("User_Name"))).constData());
        dpb->insertString(&st, isc_dpb_password, ParaWin1252(parametro(QStringLiteral("Password"))).constData());
        const QString papel = parametro(QStringLiteral("RoleName"));
        if (!papel.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, ParaWin1252(papel).constData());
        QString cs = parametro(QStringLiteral("ServerCharSet"));
        dpb->insertString(&st, isc_dpb_lc_ctype, (cs.isEmpty() ? QByteArray("WIN1252") : cs.toUpper().toLatin1()).constData());
        bool ok = false;
        // A numeric SQLDialect such as "1" is used as it stands; an empty or non-numeric one gives
        // 3.
        const int dialeto = parametro(QStringLiteral("SQLDialect")).toInt(&ok);
        dpb->insertInt(&st, isc_dpb_sql_dialect, ok ? dialeto : 3);
        // The file name is the platform's (UTF-8 here, the ANSI code page on
        // Windows), not Windows-1252 text: a root under an accented folder opens.
        const QByteArray caminho = QFile::encodeName(destinoBanco(parametro(QStringLiteral("Database"))));
        IProvider *prov = d->master->getDispatcher();
        IAttachment *anexo = prov->attachDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        prov->release();
        dpb->dispose();
        dpb = nullptr;
        // The attachment is published under travaAnexo, so cancelaOperacao on another thread sees
        // either null or a finished attachment.
        QMutexLocker l(&d->travaAnexo);
        d->anexo = anexo;
    } catch (const FbException &e) {
        if (dpb)
            dpb->dispose();
        d->lanca(e);
    }
}

// The held transaction and the rehearsal are rolled back, and the write and read transactions
// ended, before the statements are freed. All of these need the attachment. Checks are forgotten
// because the next attach may reach another database.
void ConexaoFirebird::desconecta()
{
    if (!d->anexo)
        return;
    liberaRetida();
    desfazEnsaio();
    d->encerraEscrita();
    d->encerraLeitura();
    d->liberaComandos();
    d->conferidos.clear();
    // The lock is held across detaching, so a concurrent cancelaOperacao can't use an attachment
    // being detached.
    QMutexLocker l(&d->travaAnexo);
    StatusDaChamada st(d->master);
    try {
        d->anexo->detach(&st);
    } catch (const FbException &) {
        d->anexo->release();
    }
    d->anexo = nullptr;
}

// Takes travaAnexo, so it can't race attach or detach. The non-throwing status wrapper lets a
// failed cancel pass silently, and the status is disposed here by hand.
void ConexaoFirebird::cancelaOperacao()
{
    QMutexLocker l(&d->travaAnexo);
    if (!d->anexo)
        return;
    IStatus *status = d->master->getStatus();
    CheckStatusWrapper st(status);
    d->anexo->cancelOperation(&st, fb_cancel_raise); // nothing running: nothing to cancel
    status->dispose();
}

// f runs while the registry lock is held. Creating or destroying a connection inside f would wait
// on that same non-recursive lock.
int ConexaoFirebird::paraCadaConexao(const std::function<void(ConexaoFirebird &)> &f)
{
    QMutexLocker l(&travaRegistro());
    for (ConexaoFirebird *c : std::as_const(registro()))
        f(*c);
    return int(registro().size());
}

// The count includes detached connections, for which the cancel does nothing.
int ConexaoFirebird::cancelaTodasAsOperacoes()
{
    return paraCadaConexao([](ConexaoFirebird &c) { c.cancelaOperacao(); });
}

// Always uses the linked client library, not a connection's chosen one. User and password go as
// Latin-1, with an 8 KB page size, and the new database is detached at once.
void ConexaoFirebird::criaBanco(const QString &banco, const QString &usuario, const QString &senha)
{
    IMaster *m = fb_get_master_interface();
    StatusDaChamada st(m);
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = m->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, usuario.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_password, senha.toLatin1().constData());
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        const QByteArray caminho = QFile::encodeName(destinoBanco(banco));
        IProvider *prov = m->getDispatcher();
        IAttachment *a = prov->createDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        a->detach(&st);
        prov->release();
        dpb->dispose();
    } catch (const FbException &e) {
        // The error text is read from the status before the buffer is disposed.
        const QString msg = textoStatus(m, e.getStatus());
        if (dpb)
            dpb->dispose();
        throw EFirebirdError(msg);
    }
}
