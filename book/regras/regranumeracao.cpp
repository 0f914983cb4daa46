/*
 * Works out a preparation's numbers on sorted, merged runs. DecideNumeracao merges what other
 * dates and remaining printouts hold into one list and the period's kept numbers into another,
 * then starts at PrimeiroNumeroDaPreparacao. It skips the kept numbers and records each number it
 * would give among the others as a collision. The same runs serve ProximoLivre and the text of a
 * refusal.
 */
#include "book/regras/regranumeracao.h"
#include "config/limites.h"
#include <QStringList>
#include <algorithm>

namespace {
// The runs merged: in order, none touching another.
QList<FaixaNumeros> Junta(QList<FaixaNumeros> faixas)
{
    std::sort(faixas.begin(), faixas.end(),
              [](const FaixaNumeros &a, const FaixaNumeros &b) { return a.primeiro < b.primeiro; });
    QList<FaixaNumeros> juntas;
    for (const FaixaNumeros &f : faixas) {
        // A reversed run holds no numbers and is dropped.
        if (f.ultimo < f.primeiro)
            continue;
        // Adjacent runs merge too, so 3–5 and 6–8 become 3–8; ProximoLivre then jumps a whole
        // block in one step.
        if (!juntas.isEmpty() && f.primeiro <= juntas.last().ultimo + 1)
            juntas.last().ultimo = std::max(juntas.last().ultimo, f.ultimo);
        else
            juntas << f;
    }
    return juntas;
}

QList<FaixaNumeros> Unitarias(const QList<qint64> &numeros)
{
    QList<FaixaNumeros> faixas;
    faixas.reserve(numeros.size());
    for (qint64 n : numeros)
        faixas << FaixaNumeros{n, n};
    return faixas;
}

// The run holding `n`, or end.
QList<FaixaNumeros>::const_iterator Contem(const QList<FaixaNumeros> &faixas, qint64 n)
{
    // A binary search finds the last run starting at or below n, and n lies in it only if it does
    // not pass that run's end; the runs must be sorted and merged.
    auto depois = std::upper_bound(faixas.cbegin(), faixas.cend(), n,
                                   [](qint64 v, const FaixaNumeros &f) { return v < f.primeiro; });
    if (depois == faixas.cbegin())
        return faixas.cend();
    --depois;
    return n <= depois->ultimo ? depois : faixas.cend();
}

QString Faixa(const FaixaNumeros &f)
{
    return f.primeiro == f.ultimo ? QString::number(f.primeiro)
                                  : QStringLiteral("%1 a %2").arg(f.primeiro).arg(f.ultimo);
}
} // namespace

qint64 ProximoLivre(const QList<FaixaNumeros> &ocupados, qint64 n)
{
    const auto f = Contem(ocupados, n);
    return f == ocupados.cend() ? n : f->ultimo + 1;
}

qint64 QuantosNumeros(const QList<FaixaNumeros> &faixas)
{
    qint64 n = 0;
    for (const FaixaNumeros &f : faixas)
        n += f.ultimo - f.primeiro + 1;
    return n;
}

QString TextoFaixas(const QList<FaixaNumeros> &faixas, int maximo)
{
    QStringList partes;
    for (int i = 0; i < faixas.size() && i < maximo; ++i)
        partes << Faixa(faixas[i]);
    // Runs past `maximo` are summed by how many numbers they hold, not how many runs: if the runs
    // left over are 4–6 and 9, the text ends with "mais 4".
    if (faixas.size() > maximo)
        partes << QStringLiteral("mais %1").arg(QuantosNumeros(faixas.mid(maximo)));
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}

DecisaoNumeracao DecideNumeracao(const EntradaNumeracao &e)
{
    qint64 maior = 0;
    QList<FaixaNumeros> alheios = Unitarias(e.foraDoPeriodo);
    // Every printout counts toward the highest number given, replaced or not; only those that stay
    // and have numbers block the run.
    for (const ImpressaoNumerada &i : e.impressoes) {
        maior = std::max(maior, i.ultimo);
        if (!i.substituida && i.primeiro > 0)
            alheios << FaixaNumeros{i.primeiro, i.ultimo};
    }
    for (qint64 n : e.foraDoPeriodo)
        maior = std::max(maior, n);
    for (qint64 n : e.noPeriodo)
        maior = std::max(maior, n);
    alheios = Junta(alheios);
    const QList<FaixaNumeros> proprios = Junta(Unitarias(e.noPeriodo));

    DecisaoNumeracao d;
    d.primeiro = PrimeiroNumeroDaPreparacao(e.numeroInicial, maior, e.renumerar, e.primeiroNumeroSubstituido);
    d.ocupados = Junta(alheios + proprios);
    QList<FaixaNumeros> colisoes;
    qint64 n = d.primeiro;
    // Kept numbers are skipped without being counted, while numbers held elsewhere are taken
    // anyway and named as collisions. Example: with start 10, 11 kept and 12 held elsewhere, two
    // new numbers give 10 and 12, and 12 is a collision.
    for (qint64 k = 0; k < e.novos; ++k) {
        n = ProximoLivre(proprios, n);
        if (n > kNumeroMaximo) {
            d.esgotada = true;
            break;
        }
        // Counted as given, as the numbering would go on without the rule:
        // the refusal names every number in the way.
        if (Contem(alheios, n) != alheios.cend())
            colisoes << FaixaNumeros{n, n};
        d.ultimo = n++;
    }
    d.colisoes = Junta(colisoes);
    return d;
}
