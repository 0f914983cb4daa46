// The database's status vector turned into the system's errors: the text the
// client library formats, and the cause the program acts on.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include "data/causaerro.h"
#include "data/tabelasproprias.h"
#include <QRegularExpression>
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

namespace {

// The name in a "Column unknown" error, as the statement wrote it (qualified
// or not); empty for any other error.
QString ColunaDesconhecida(IStatus *status)
{
    const intptr_t *v = status->getErrors();
    bool depois = false;
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds && v[1] == isc_dsql_field_err)
            depois = true;
        else if (depois && (v[0] == isc_arg_string || v[0] == isc_arg_interpreted))
            return DeWin1252(QByteArray(reinterpret_cast<const char *>(v[1]))).trimmed();
        else if (depois && v[0] == isc_arg_cstring)
            return DeWin1252(QByteArray(reinterpret_cast<const char *>(v[2]), int(v[1]))).trimmed();
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return QString();
}

// The table of the program's own, among those the statement names, that
// declares the column: the one that lost it.
const TabelaPropria *TabelaQuePerdeu(const QString &sql, const QString &qualificador, const QString &coluna)
{
    static const QRegularExpression nomes(QStringLiteral("\\bRMG_\\w+"), QRegularExpression::CaseInsensitiveOption);
    if (const TabelaPropria *t = TabelaPropriaChamada(qualificador); t && t->colunas.contains(coluna))
        return t;
    auto i = nomes.globalMatch(sql);
    while (i.hasNext())
        if (const TabelaPropria *t = TabelaPropriaChamada(i.next().captured()); t && t->colunas.contains(coluna))
            return t;
    return nullptr;
}

} // namespace

EFirebirdError ConexaoFirebird::Privado::erroDoComando(const FbException &e, const QString &sql, CausaErro causa) const
{
    const QString texto = erro(e);
    const QString nome = ColunaDesconhecida(e.getStatus()).remove(QLatin1Char('"')).toUpper();
    if (!nome.isEmpty()) {
        const QString coluna = nome.section(QLatin1Char('.'), -1);
        const QString qualificador = nome.contains(QLatin1Char('.')) ? nome.section(QLatin1Char('.'), -2, -2) : QString();
        if (const TabelaPropria *t = TabelaQuePerdeu(sql, qualificador, coluna))
            return EFirebirdError(FraseDaColunaPerdida(t->nome, coluna) + QLatin1Char('\r') + texto,
                                  CausaErro::ColunaPerdida);
    }
    return EFirebirdError(texto, causa);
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
