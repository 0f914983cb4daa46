#include "book/registros/travapreparacao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/causaerro.h"
#include "data/login.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <QThread>

namespace {
const QString kTrava = QStringLiteral("update RMG_TRAVA set ID = ID where ID = 1");

std::optional<DetentorTrava> LeDetentor(TDM &dm, qint64 transacao)
{
    const QString colunas = QStringLiteral("select LOJA, ESTACAO, USUARIO, DESDE, TRANSACAO from RMG_DETENTOR ");
    const ResultadoConsulta r =
        transacao > 0 ? dm.sqlcon1.consulta(colunas + QStringLiteral("where TRANSACAO = ?"), {transacao})
                      : dm.sqlcon1.consulta(colunas + QStringLiteral("order by DESDE desc rows 1"));
    if (r.linhas.isEmpty())
        return std::nullopt;
    const QList<QVariant> &c = r.linhas.first();
    DetentorTrava d;
    d.loja = TiraEspacos(c[0].toString());
    d.estacao = TiraEspacos(c[1].toString());
    d.usuario = TiraEspacos(c[2].toString());
    d.desde = c[3].toDateTime();
    d.transacao = c[4].toLongLong();
    d.identificado = true;
    return d;
}

// The holder writes its name right after taking the lock: a refusal that
// came in between waits for it a moment.
DetentorTrava Detentor(TDM &dm, const EErro &conflito)
{
    const qint64 transacao = TransacaoDoConflito(conflito.mensagem());
    for (int tentativa = 0; tentativa < 30; ++tentativa) {
        if (std::optional<DetentorTrava> d = LeDetentor(dm, transacao))
            return *d;
        if (transacao == 0)
            break;
        QThread::msleep(100);
    }
    DetentorTrava d;
    d.transacao = transacao;
    return d;
}

// The number of the transaction that holds the lock, seen from its own
// connection: the one write transaction of the connection that does not
// commit each statement.
qint64 TransacaoRetida(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select max(MON$TRANSACTION_ID) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = "
                       "CURRENT_CONNECTION and MON$READ_ONLY = 0 and MON$AUTO_COMMIT = 0"));
    return r.linhas.isEmpty() ? 0 : r.linhas.first().value(0).toLongLong();
}
} // namespace

QString DetentorTrava::texto() const
{
    if (!identificado)
        return transacao > 0
                   ? QStringLiteral(" (uma estação que não se identificou; transação %1 do banco de dados)").arg(transacao)
                   : QStringLiteral(" (uma estação que não se identificou)");
    return QStringLiteral(" (estação %1, usuário %2, loja %3, desde %4)")
        .arg(estacao, usuario, FormataCnpj(loja), FormataDataHora(desde, QStringLiteral("dd/mm/yyyy hh:nn")));
}

TravaPreparacao::~TravaPreparacao()
{
    try {
        libera();
    } catch (...) {
    }
}

std::optional<DetentorTrava> TravaPreparacao::toma()
{
    if (m_tomada)
        return std::nullopt;
    GaranteTabelasProprias(m_dm.sqlcon1);
    try {
        if (m_dm.sqlcon1.executaRetendo(kTrava) == 0) {
            // The row went missing: put it back and take it.
            m_dm.sqlcon1.liberaRetida();
            m_dm.sqlcon1.executa(QStringLiteral("update or insert into RMG_TRAVA (ID) values (1) matching (ID)"));
            m_dm.sqlcon1.executaRetendo(kTrava);
        }
    } catch (const EErro &e) {
        m_dm.sqlcon1.liberaRetida();
        // Held by another station: the data layer classifies the engine's
        // lock conflict, whatever words its message uses. Anything else
        // (the connection, the disk) is not "another station".
        if (e.causa() == CausaErro::ConflitoDeAtualizacao)
            return Detentor(m_dm, e);
        throw;
    }
    m_tomada = true;
    try {
        m_transacao = TransacaoRetida(m_dm);
        // Whoever held the lock before has let it go or died: their names go.
        m_dm.sqlcon1.executa(QStringLiteral("delete from RMG_DETENTOR"));
        m_dm.sqlcon1.executa(
            QStringLiteral("insert into RMG_DETENTOR (TRANSACAO, LOJA, ESTACAO, USUARIO, DESDE) values (?, ?, ?, ?, "
                           "current_timestamp)"),
            {m_transacao, CnpjLoja, Corta(CodEstacao, 3), Corta(NomeUsuario, 60)});
    } catch (...) {
        libera();
        throw;
    }
    return std::nullopt;
}

void TravaPreparacao::libera()
{
    if (!m_tomada)
        return;
    m_tomada = false;
    try {
        m_dm.sqlcon1.executa(QStringLiteral("delete from RMG_DETENTOR where TRANSACAO = ?"), {m_transacao});
    } catch (...) {
        m_dm.sqlcon1.liberaRetida();
        throw;
    }
    m_dm.sqlcon1.liberaRetida();
}
