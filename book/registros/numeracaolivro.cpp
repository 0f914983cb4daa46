/*
 * Finds the highest number a book already gave, in its recorded printouts and on its formulas, so
 * the next number continues that sequence. For a preparation, it sorts a book's numbered formulas
 * into those of other dates, those the period keeps and those out of range. It also builds the
 * renumbering's byte-exact laboratory condition. LeNumerosDoLivro uses that condition to skip
 * exactly the formulas the clear frees.
 */
#include "book/registros/numeracaolivro.h"
#include "book/registros/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <algorithm>

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    // The code is trimmed before binding; the stored columns are compared as stored.
    const QString livro = codigo.trimmed();
    // Both maxima come in one row from RDB$DATABASE. Each sub-select ignores numbers outside 1 to
    // kNumeroMaximo, and either one is null when nothing matches.
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select (select max(NUMEROFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ? and "
                       "NUMEROFINAL between 1 and ?), "
                       "(select max(CODLIVRO) from PEDIFORM where LIVRO = ? and CODLIVRO between 1 and ?) "
                       "from RDB$DATABASE"),
        {CnpjLoja, livro, kNumeroMaximo, livro, kNumeroMaximo});
    qint64 maior = 0;
    // Null maxima are skipped. For example, printouts up to 120 and formulas up to 135 give 135,
    // and neither gives 0.
    if (!r.linhas.isEmpty())
        for (const QVariant &v : r.linhas.first())
            if (v.isValid())
                maior = std::max(maior, v.toLongLong());
    return maior;
}

QString LaboratorioDaLimpeza(TDM &dm)
{
    const ResultadoConsulta r =
        dm.sqlcon1.consulta(QStringLiteral("select LABORATORIO from TABLAB where LOJA = ?"), {CnpjLoja});
    // Only the first returned row counts, cut to 30 characters.
    return r.linhas.isEmpty() ? QString() : Corta(r.linhas.first().value(0).toString(), 30);
}

QString CondicaoDaLimpeza(const QString &laboratorio)
{
    // Compared as bytes: the database's own equality would ignore trailing
    // blanks (and a column's collation, letter case), where the walk does not.
    return QStringLiteral("cast(PEDIFORM.laboratorio as varchar(8191) character set octets) = cast('")
           + EscapaSql(laboratorio) + QStringLiteral("' as varchar(8191) character set octets)");
}

namespace {
// Expects CODLIVRO, ESTACAO, NPEDIDO, NFORMULA and DATAPEDIDO at positions 0 to 4. Station 01,
// order 5, formula 1 gives "01.5.1", and a null order date gives an invalid QDate.
NumeroDeFormula Numero(const QList<QVariant> &c)
{
    return {c[0].toLongLong(),
            c[1].toString() + QLatin1Char('.') + c[2].toString() + QLatin1Char('.') + c[3].toString(),
            c[4].toDate()};
}

bool NaFaixa(qint64 n) { return n >= 1 && n <= kNumeroMaximo; }
} // namespace

NumerosDoLivro LeNumerosDoLivro(TDM &dm, const QString &codigo, const QDate &inicio, const QDate &fim,
                                bool renumerar)
{
    // Selected as the renumbering's clear selects the period's formulas:
    // their order dated in the period, of any type.
    const QString limpa = renumerar ? CondicaoDaLimpeza(LaboratorioDaLimpeza(dm)) : QStringLiteral("1 = 0");
    // Without renumerar the condition is "1 = 0", so column 6 is always 0 and no formula is
    // skipped. Formulas whose order is gone still come through the left join; their null date
    // makes the period column 0.
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PEDIFORM.CODLIVRO, PEDIFORM.ESTACAO, PEDIFORM.NPEDIDO, PEDIFORM.NFORMULA, "
                       "P.DATAPEDIDO, case when P.DATAPEDIDO between ? and ? then 1 else 0 end, case when ")
            + limpa
            + QStringLiteral(" then 1 else 0 end from PEDIFORM left join PEDIDOS P on P.ESTACAO = PEDIFORM.ESTACAO "
                             "and P.NPEDIDO = PEDIFORM.NPEDIDO where PEDIFORM.LIVRO = ? and PEDIFORM.CODLIVRO is not "
                             "null order by PEDIFORM.CODLIVRO"),
        {inicio, fim, codigo.trimmed()});
    NumerosDoLivro n;
    for (const QList<QVariant> &c : r.linhas) {
        // The range test comes before the period test, so an out-of-range number dated in the
        // period but not cleared lands in foraDaFaixa.
        const bool noPeriodo = c[5].toInt() == 1;
        if (noPeriodo && c[6].toInt() == 1)
            continue; // cleared before the numbering: whatever it holds is given again
        const NumeroDeFormula f = Numero(c);
        if (!NaFaixa(f.numero))
            n.foraDaFaixa << f;
        else if (noPeriodo)
            n.noPeriodo << f.numero;
        else
            n.foraDoPeriodo << f;
    }
    return n;
}

QList<NumeroDeFormula> NumerosForaDaFaixa(TDM &dm, const QString &codigo)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select PEDIFORM.CODLIVRO, PEDIFORM.ESTACAO, PEDIFORM.NPEDIDO, PEDIFORM.NFORMULA, "
                       "P.DATAPEDIDO from PEDIFORM left join PEDIDOS P on P.ESTACAO = PEDIFORM.ESTACAO and "
                       "P.NPEDIDO = PEDIFORM.NPEDIDO where PEDIFORM.LIVRO = ? and (PEDIFORM.CODLIVRO < 1 or "
                       "PEDIFORM.CODLIVRO > ?) order by PEDIFORM.CODLIVRO"),
        {codigo.trimmed(), kNumeroMaximo});
    QList<NumeroDeFormula> l;
    for (const QList<QVariant> &c : r.linhas)
        l << Numero(c);
    return l;
}

qint64 ProximoNumeroDoLivro(TDM &dm, const LivroDaLoja &livro, const QString &codigo)
{
    // NUMEROINICIAL counts only for the configured book; for any other code the sequence follows
    // its own highest number alone.
    const qint64 inicial = livro.codigo == codigo.trimmed() ? livro.numeroInicial : 0;
    return ProximoNumero(inicial, MaiorNumeroDoLivro(dm, codigo));
}

qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo)
{
    // Reads the store's row itself, which costs one more statement than the overload given a
    // LivroDaLoja.
    return ProximoNumeroDoLivro(dm, LeLivroDaLoja(dm), codigo);
}

const QString kMsgCorrijaNumeroForaDaFaixa = QStringLiteral(
    "Um número de fórmula vai de 1 a 2147483646. Corrija o número (CODLIVRO) dessas fórmulas no programa que as "
    "numerou, ou renumere o período delas quando são do laboratório da loja (Preparar Livro - Renumerar Fórmulas).");

QString TextoNumeroForaDaFaixa(const NumeroDeFormula &f)
{
    return QStringLiteral("a fórmula %1 (pedido de %2) tem o número %3")
        .arg(f.pedido, f.data.isValid() ? FormataData(f.data, QStringLiteral("dd/mm/yyyy")) : QStringLiteral("—"))
        .arg(f.numero);
}
