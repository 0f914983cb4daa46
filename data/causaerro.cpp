// The cause of a database error read from the engine's status vector.
#include "data/causaerro.h"
#include <QRegularExpression>
#include <cerrno>
#include <ibase.h>

namespace {

// The more specific a cause, the more it tells: a stop or a lock timeout is
// reported as such even inside a wider network or input/output error.
int Peso(CausaErro c)
{
    // Ranks the causes so ClassificaErroBanco keeps the strongest one found. Outra weighs 0, so
    // any known cause replaces it.
    switch (c) {
    case CausaErro::OperacaoCancelada: return 100;
    case CausaErro::EsperaDeBloqueioEsgotada: return 90;
    case CausaErro::BancoEmUso: return 80;
    case CausaErro::ServidorSemResposta: return 75;
    case CausaErro::ConexaoPerdida: return 70;
    case CausaErro::DiscoDoBanco: return 65;
    case CausaErro::AcessoRecusado: return 60;
    case CausaErro::BancoInacessivel: return 55;
    case CausaErro::FalhaInternaDoBanco: return 50;
    case CausaErro::ConflitoDeAtualizacao: return 40;
    case CausaErro::ColunaPerdida: return 35;
    case CausaErro::DadosRecusados: return 30;
    case CausaErro::Outra: return 0;
    }
    return 0;
}

// Maps one engine error code to a cause. Codes not listed fall to Outra, which weighs nothing and
// so never displaces a cause already found.
CausaErro CausaDoCodigo(intptr_t codigo)
{
    switch (codigo) {
    case isc_cancelled: return CausaErro::OperacaoCancelada;
    case isc_lock_timeout: return CausaErro::EsperaDeBloqueioEsgotada;
    case isc_update_conflict:
    case isc_deadlock:
    case isc_lock_conflict: return CausaErro::ConflitoDeAtualizacao;

    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_lookup_err:
    case isc_net_init_error: return CausaErro::ServidorSemResposta;
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_event_connect_err:
    case isc_net_event_listen_err:
    case isc_net_event_connect_timeout:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_net_server_shutdown: return CausaErro::ConexaoPerdida;

    case isc_login:
    case isc_psw_attach:
    case isc_login_same_as_role_name: return CausaErro::AcessoRecusado;

    case isc_io_open_err:
    case isc_io_access_err:
    case isc_bad_db_format:
    case isc_wrong_ods:
    case isc_unavailable:
    case isc_io_error: return CausaErro::BancoInacessivel;
    case isc_io_write_err:
    case isc_io_read_err:
    case isc_io_create_err:
    case isc_io_32bit_exceeded_err: return CausaErro::DiscoDoBanco;

    case isc_already_opened: return CausaErro::BancoEmUso;

    case isc_bug_check:
    case isc_db_corrupt:
    case isc_sys_request:
    case isc_no_lock_mgr:
    case isc_nopoolids: return CausaErro::FalhaInternaDoBanco;

    case isc_unique_key_violation:
    case isc_no_dup:
    case isc_foreign_key:
    case isc_not_valid:
    case isc_check_constraint:
    case isc_string_truncation:
    case isc_arith_except:
    case isc_convert_error:
    case isc_except:
    case isc_read_only_field: return CausaErro::DadosRecusados;
    default: return CausaErro::Outra;
    }
}

// The operating system's own reason, when the engine passes it on.
CausaErro CausaDoSistema(intptr_t numero)
{
    // Reads the errno the engine attaches under isc_arg_unix. A full disk, a quota, a read-only
    // file system or an I/O error counts against the database's disk; a refused, unreachable or
    // timed-out host counts as a server without answer.
    switch (numero) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
    case EIO:
    case EROFS: return CausaErro::DiscoDoBanco;
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT: return CausaErro::ServidorSemResposta;
    case ECONNRESET:
    case EPIPE: return CausaErro::ConexaoPerdida;
    default: return CausaErro::Outra;
    }
}

} // namespace

CausaErro ClassificaErroBanco(const intptr_t *v)
{
    // Starts at Outra, so a null pointer, an empty vector or one with no known code yields Outra.
    CausaErro causa = CausaErro::Outra;
    // The comparison is strictly greater, so of two causes with equal weight the earlier one in
    // the vector stays. Example: isc_network_error (70) followed by isc_lock_timeout (90) gives
    // EsperaDeBloqueioEsgotada.
    const auto considera = [&causa](CausaErro c) {
        if (Peso(c) > Peso(causa))
            causa = c;
    };
    // Each entry is a type word followed by its argument; the walk stops at isc_arg_end.
    while (v && *v != isc_arg_end) {
        const intptr_t tipo = v[0];
        if (tipo == isc_arg_gds)
            considera(CausaDoCodigo(v[1]));
        else if (tipo == isc_arg_unix)
            considera(CausaDoSistema(v[1]));
        // An isc_arg_cstring entry carries a length and a pointer, so it takes three slots; every
        // other type takes two. Stepping wrongly would read an argument as a type word.
        v += tipo == isc_arg_cstring ? 3 : 2;
    }
    return causa;
}


qint64 TransacaoDoConflito(const QString &mensagem)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"));
    const QRegularExpressionMatch m = numero.match(mensagem);
    // Only the first match counts. For "... concurrent transaction number is 1234" the result is
    // 1234. toLongLong gives 0 when the digits overflow, which is the same result as no match.
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}
