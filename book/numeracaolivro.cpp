#include "book/numeracaolivro.h"
#include "book/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <algorithm>

namespace {
qint64 Maior(const ResultadoConsulta &r)
{
    bool ok = false;
    const qint64 n = r.linhas.isEmpty() ? 0 : r.linhas.first().value(0).toLongLong(&ok);
    return ok && NumeroValido(n) ? n : 0;
}
} // namespace

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const qint64 impresso = Maior(dm.sqlcon1.consulta(
        QStringLiteral("select max(NUMEROFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ?"), {CnpjLoja, codigo}));
    const qint64 dado = Maior(
        dm.sqlcon1.consulta(QStringLiteral("select max(CODLIVRO) from PEDIFORM where LIVRO = ?"), {codigo}));
    return std::max(impresso, dado);
}

qint64 PrimeiroNumeroDaPreparacao(qint64 numeroInicial, qint64 maiorDado, bool renumerar,
                                  qint64 primeiroNumeroSubstituido)
{
    if (renumerar && primeiroNumeroSubstituido > 0)
        return primeiroNumeroSubstituido;
    return std::max(numeroInicial, maiorDado + 1);
}

qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo)
{
    const qint64 inicial = codigo == livro.codigo ? livro.numeroInicial : 1;
    return PrimeiroNumeroDaPreparacao(std::max<qint64>(1, inicial), MaiorNumeroDoLivro(dm, codigo), false, 0);
}

qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo)
{
    return ProximoNumeroDoLivro(dm, LeLivroDaLoja(dm), codigo);
}
