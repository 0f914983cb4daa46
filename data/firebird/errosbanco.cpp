// The database's status vector turned into the system's errors: the text the
// client library formats, and the cause the program acts on.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include "data/causaerro.h"
#include <ibase.h>

using namespace Firebird;

QString textoStatus(IMaster *m, IStatus *status)
{
    char buffer[2048];
    m->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    return DeWin1252(QByteArray(buffer)).trimmed();
}

CausaErro causaDe(IStatus *status)
{
    return ClassificaErroBanco(status->getErrors());
}

// The engine reports a row lock that outlived the lock timeout as an update
// conflict ("deadlock", "update conflicts with concurrent update"), the same
// words as a row that another transaction changed and committed while this one
// waited. A conflict that came after waiting the whole timeout is the former
// (the lock manager counts whole seconds, so the wait may be up to one short).
CausaErro causaDaEscrita(IStatus *status, qint64 msEsperados, int esperaSegundos)
{
    const CausaErro c = causaDe(status);
    if (c == CausaErro::ConflitoDeAtualizacao && esperaSegundos > 0
        && msEsperados >= (esperaSegundos - 1) * 1000LL - 100)
        return CausaErro::EsperaDeBloqueioEsgotada;
    return c;
}

// A statement kept by the connection may have been prepared before another
// program changed the tables it names: the engine then refuses to run it, and
// it is prepared again once.
bool comandoObsoleto(IStatus *status)
{
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds
            && (v[1] == isc_bad_req_handle || v[1] == isc_req_sync || v[1] == isc_obj_in_use
                || v[1] == isc_bad_stmt_handle || v[1] == isc_dsql_cursor_err))
            return true;
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

QString ConexaoFirebird::Privado::erro(const FbException &e) const { return textoStatus(master, e.getStatus()); }

void ConexaoFirebird::Privado::lanca(const FbException &e) const
{
    throw EFirebirdError(erro(e), causaDe(e.getStatus()));
}

bool ConexaoFirebird::Privado::repeteObsoleto(const FbException &e, const QByteArray &texto, bool novo, int tentativa)
{
    if (novo || tentativa > 0 || !comandoObsoleto(e.getStatus()))
        return false;
    esquece(texto);
    return true;
}
