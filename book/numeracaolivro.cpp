/*
 * Finds the highest number a book has given, in one query over the store's printouts and the
 * formulas that carry the book's code. The next number comes from that highest number and the
 * store's first number. The preview overload leaves out the formulas that a renumbering would
 * clear.
 */
#include "book/numeracaolivro.h"
#include "book/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <algorithm>

namespace {
qint64 Maior(TDM &dm, const QString &codigo, const LimpezaDoPeriodo *limpeza)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const QString livro = codigo.trimmed();
    // The first two values bind the RMG_EMISSOES subquery and the third binds the PEDIFORM one.
    // The limpeza values are appended in the order of the extra placeholders.
    ValoresSql valores{CnpjLoja, livro, livro};
    QString formulas = QStringLiteral("(select max(CODLIVRO) from PEDIFORM where LIVRO = ?)");
    if (limpeza) {
        // Formulas of the laboratory with an order dated in the period are left out, as if already
        // cleared. Formulas with a null LABORATORIO always count.
        formulas = QStringLiteral(
            "(select max(f.CODLIVRO) from PEDIFORM f where f.LIVRO = ? and not (f.LABORATORIO is not null and "
            "f.LABORATORIO = ? and exists (select 1 from PEDIDOS p where p.ESTACAO = f.ESTACAO and p.NPEDIDO = "
            "f.NPEDIDO and p.DATAPEDIDO between ? and ?)))");
        valores << limpeza->laboratorio << limpeza->inicio << limpeza->fim;
    }
    // RDB$DATABASE has exactly one row, so the result is one row with two maxima.
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select (select max(NUMEROFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ?), ")
            + formulas + QStringLiteral(" from RDB$DATABASE"),
        valores);
    qint64 maior = 0;
    if (!r.linhas.isEmpty())
        for (const QVariant &v : r.linhas.first()) {
            // A stored number outside the range a book gives is not a number of it.
            bool ok = false;
            // A null maximum counts as 0. A value that does not convert, or that lies outside
            // NumeroNoLimite, is ignored. Example: NUMEROFINAL max 120 and CODLIVRO max 135 give
            // 135.
            const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
            if (ok && NumeroNoLimite(n))
                maior = std::max(maior, n);
        }
    return maior;
}
} // namespace

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo) { return Maior(dm, codigo, nullptr); }

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo, const LimpezaDoPeriodo &limpeza)
{
    return Maior(dm, codigo, &limpeza);
}

qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo)
{
    // NUMEROINICIAL counts only for the store's current book; any other code continues from its
    // own maximum. Example: with numeroInicial 500, a maximum of 135 gives 500 and a maximum of
    // 600 gives 601.
    const qint64 inicial = livro.codigo == codigo.trimmed() ? livro.numeroInicial : 0;
    return ProximoNumero(inicial, MaiorNumeroDoLivro(dm, codigo));
}

qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo)
{
    return ProximoNumeroDoLivro(dm, LeLivroDaLoja(dm), codigo);
}
