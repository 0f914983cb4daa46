// The connection's transactions: the shared read-only transaction of the
// selections, the held write transaction whose statements the engine commits,
// the held no-wait transaction of executaRetendo and a rehearsal's transaction
// that is never committed, with their parameter blocks and the lock wait.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include <atomic>
#include <utility>
#include <ibase.h>

using namespace Firebird;

namespace {

// A selection reads in a read-only read-committed transaction: it sees the same
// committed data, and the engine starts it pre-committed, so its end writes
// nothing (a write transaction's commit costs a synchronous page write under
// forced writes, for every read). Both wait for locks, up to the lock timeout.
// The writes' transaction is started with autocommit: the engine commits each
// statement when it ends, so a write costs one round trip to the server and is
// committed as it would be in a transaction of its own. A rehearsal's
// transaction writes without autocommit: only its rollback ends it.
QByteArray tpb(bool escrita, bool autocommit, int esperaSegundos)
{
    QByteArray t;
    t.append(char(isc_tpb_version3));
    t.append(char(escrita ? isc_tpb_write : isc_tpb_read));
    if (autocommit)
        t.append(char(isc_tpb_autocommit));
    t.append(char(isc_tpb_read_committed));
    t.append(char(isc_tpb_rec_version));
    t.append(char(isc_tpb_wait));
    if (esperaSegundos > 0) {
        // Length byte, then the value in little-endian order.
        t.append(char(isc_tpb_lock_timeout));
        t.append(char(4));
        for (int i = 0; i < 4; ++i)
            t.append(char((quint32(esperaSegundos) >> (8 * i)) & 0xff));
    }
    return t;
}

std::atomic<int> g_esperaPadrao{kEsperaBloqueioSegundos};

// The held transaction of executaRetendo: a lock it cannot take is refused at once.
const unsigned char kTpbRetida[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};

} // namespace

void ConexaoFirebird::Privado::descarta(IResultSet *cursor, ITransaction *tr) const
{
    StatusDaChamada st(master);
    try {
        if (cursor)
            cursor->close(&st);
    } catch (const FbException &) {
        cursor->release();
    }
    try {
        if (tr)
            tr->rollback(&st);
    } catch (const FbException &) {
        tr->release();
    }
}

ITransaction *ConexaoFirebird::Privado::transacaoDeLeitura(ThrowStatusWrapper &st, int espera)
{
    if (leitura && ++usosLeitura > kUsosPorLeitura)
        encerraLeitura();
    if (!leitura) {
        leitura = inicia(st, false, espera);
        usosLeitura = 0;
    }
    return leitura;
}

void ConexaoFirebird::Privado::encerra(ITransaction *&tr) const
{
    if (!tr)
        return;
    StatusDaChamada st(master);
    try {
        tr->commit(&st);
    } catch (const FbException &) {
        tr->release(); // a connection already lost took it with it
    }
    tr = nullptr;
}

void ConexaoFirebird::Privado::encerraLeitura() { encerra(leitura); }

void ConexaoFirebird::Privado::descartaLeitura()
{
    if (!leitura)
        return;
    descarta(nullptr, leitura);
    leitura = nullptr;
}

ITransaction *ConexaoFirebird::Privado::transacaoDeEscrita(ThrowStatusWrapper &st, int espera)
{
    // A changed lock wait takes a transaction started with it.
    if (escrita && (espera != esperaEscrita || ++usosEscrita > kUsosPorEscrita))
        encerraEscrita();
    if (!escrita) {
        escrita = inicia(st, true, espera);
        esperaEscrita = espera;
        usosEscrita = 0;
    }
    return escrita;
}

// Each statement is committed already: the commit only ends the transaction.
void ConexaoFirebird::Privado::encerraEscrita() { encerra(escrita); }

void ConexaoFirebird::Privado::descartaEscrita()
{
    if (!escrita)
        return;
    descarta(nullptr, escrita);
    escrita = nullptr;
}

ITransaction *ConexaoFirebird::Privado::inicia(ThrowStatusWrapper &st, bool escrita, int espera)
{
    const QByteArray t = tpb(escrita, escrita, espera);
    return anexo->startTransaction(&st, unsigned(t.size()), reinterpret_cast<const unsigned char *>(t.constData()));
}

ITransaction *ConexaoFirebird::Privado::transacaoParaEscrever(ThrowStatusWrapper &st, int espera)
{
    return ensaio ? ensaio : transacaoDeEscrita(st, espera);
}

void ConexaoFirebird::Privado::descartaAposRecusa()
{
    if (!ensaio)
        descartaEscrita();
}

bool ConexaoFirebird::emEnsaio() const { return d->ensaio != nullptr; }

void ConexaoFirebird::iniciaEnsaio()
{
    conecta();
    if (d->ensaio)
        throw EFirebirdError(QStringLiteral("A conexão já está em um ensaio."));
    // What the held transactions saw or wrote is committed already: they end
    // here, and the next statements run in the rehearsal's.
    d->encerraEscrita();
    d->encerraLeitura();
    StatusDaChamada st(d->master);
    try {
        const QByteArray t = tpb(true, false, esperaBloqueio());
        d->ensaio = d->anexo->startTransaction(&st, unsigned(t.size()),
                                               reinterpret_cast<const unsigned char *>(t.constData()));
    } catch (const FbException &e) {
        d->lanca(e);
    }
}

void ConexaoFirebird::desfazEnsaio()
{
    if (!d->ensaio)
        return;
    d->ultimaEscrita = nullptr;
    d->descarta(nullptr, std::exchange(d->ensaio, nullptr));
}

int ConexaoFirebird::esperaBloqueio() const { return m_esperaBloqueio >= 0 ? m_esperaBloqueio : g_esperaPadrao.load(); }
void ConexaoFirebird::defineEsperaBloqueioPadrao(int segundos) { g_esperaPadrao = qMax(0, segundos); }
int ConexaoFirebird::esperaBloqueioPadrao() { return g_esperaPadrao.load(); }

bool ConexaoFirebird::retendo() const { return d->retida != nullptr; }

int ConexaoFirebird::executaRetendo(const QString &sql)
{
    conecta();
    if (d->retida)
        throw EFirebirdError(QStringLiteral("A conexão já retém uma transação."));
    StatusDaChamada st(d->master);
    ITransaction *tr = nullptr;
    IStatement *cmd = nullptr;
    try {
        tr = d->anexo->startTransaction(&st, sizeof kTpbRetida, kTpbRetida);
        const QByteArray texto = ParaWin1252(sql);
        cmd = d->anexo->prepare(&st, tr, texto.size(), texto.constData(), 3, 0);
        cmd->execute(&st, tr, nullptr, nullptr, nullptr, nullptr);
        const int linhas = int(cmd->getAffectedRecords(&st));
        cmd->free(&st);
        d->retida = tr;
        return linhas;
    } catch (const FbException &e) {
        if (cmd)
            cmd->release();
        d->descarta(nullptr, tr);
        d->lanca(e);
    }
}

void ConexaoFirebird::liberaRetida()
{
    if (!d->retida)
        return;
    ITransaction *tr = std::exchange(d->retida, nullptr);
    StatusDaChamada st(d->master);
    try {
        tr->rollback(&st);
    } catch (const FbException &) {
        // A connection already lost took its transaction with it.
        tr->release();
    }
}
