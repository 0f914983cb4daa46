/*
 * Reads the store's DADOSGER row and judges whether its book can be prepared. With no row
 * everything stays empty; out-of-range values are flagged and zeroed, so configurado() refuses
 * them.
 */
#include "book/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/textos.h"
#include "data/udm.h"

bool LivroDaLoja::configurado() const
{
    return temLinha && !codigo.isEmpty() && numeroInicial > 0 && !numeroInvalido && !folhasInvalidas;
}

LivroDaLoja LeLivroDaLoja(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL, QDEFOLHAS from DADOSGER where CGC = ?"), {CnpjLoja});
    LivroDaLoja l;
    if (r.linhas.isEmpty())
        return l;
    const QList<QVariant> &c = r.linhas.first();
    l.temLinha = true;
    l.codigo = TiraEspacos(Corta(c[0].toString(), 3));
    if (c[1].isValid()) {
        bool ok = false;
        const qint64 n = c[1].toLongLong(&ok);
        // For example 0, a negative or non-numeric value marks the number invalid and leaves
        // numeroInicial at 0.
        l.numeroInvalido = !ok || n < 1 || n > kNumeroMaximo;
        l.numeroInicial = l.numeroInvalido ? 0 : n;
    }
    if (c[2].isValid()) {
        bool ok = false;
        const qint64 f = c[2].toLongLong(&ok);
        // Zero folhas stays valid: it means a book with no limit.
        l.folhasInvalidas = !ok || f < 0 || f > kFolhasDoLivroMaximo;
        l.folhas = l.folhasInvalidas ? 0 : int(f);
    }
    return l;
}
