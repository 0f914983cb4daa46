#include "book/numeracaolivro.h"
#include "book/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <algorithm>

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const QString livro = codigo.trimmed();
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select (select max(NUMEROFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ?), "
                       "(select max(CODLIVRO) from PEDIFORM where LIVRO = ?) from RDB$DATABASE"),
        {CnpjLoja, livro, livro});
    qint64 maior = 0;
    if (!r.linhas.isEmpty())
        for (const QVariant &v : r.linhas.first()) {
            // A stored number outside the range a book gives is not a number of it.
            bool ok = false;
            const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
            if (ok && NumeroNoLimite(n))
                maior = std::max(maior, n);
        }
    return maior;
}

qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo)
{
    const qint64 inicial = livro.codigo == codigo.trimmed() ? livro.numeroInicial : 0;
    return ProximoNumero(inicial, MaiorNumeroDoLivro(dm, codigo));
}

qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo)
{
    return ProximoNumeroDoLivro(dm, LeLivroDaLoja(dm), codigo);
}
