/*
 * Computes a book's folha status from its recorded printouts: folhas used, the dates covered, the
 * presentation deadline and whether it has passed. It then renders that status as the Portuguese
 * text shown to the pharmacist. The two TDM overloads read the store's row, printouts and next
 * folha, then hand plain values to the pure overload, which does the arithmetic.
 * LacunasESobreposicoes checks each book's printouts for gaps and overlaps. ValoresDoTermo picks
 * the closing term's values from the same status.
 */
#include "book/registros/situacaolivro.h"
#include "book/registros/livroloja.h"
#include "config/regional.h"
#include "data/udm.h"
#include <algorithm>

SituacaoFolhas SituacaoDoLivro(TDM &dm, const QDate &hoje) { return SituacaoDoLivro(dm, LeLivroDaLoja(dm), hoje); }

SituacaoFolhas SituacaoDoLivro(TDM &dm, const LivroDaLoja &livro, const QDate &hoje)
{
    const QList<EmissaoLivro> emissoes = EmissoesDaLoja(dm, livro.codigo);
    return SituacaoDoLivro(livro.codigo, livro.folhas,
                           ProximaFolha(ProximaFolhaDefinida(dm, livro.codigo), emissoes), emissoes, hoje);
}

SituacaoFolhas SituacaoDoLivro(const QString &codigo, int folhasDoLivro, int proximaFolha,
                               const QList<EmissaoLivro> &emissoes, const QDate &hoje)
{
    SituacaoFolhas s;
    s.codigo = codigo;
    s.folhasDoLivro = folhasDoLivro;
    s.proximaFolha = proximaFolha;
    QDate cheio; // when the printout that filled the book was made
    for (const EmissaoLivro &e : emissoes) {
        // folhasUsadas is the highest final folha of any printout, not a sum, so folhas before a
        // gap still count as used.
        s.folhasUsadas = std::max(s.folhasUsadas, e.folhaFinal);
        if (e.dataInicial.isValid() && (!s.primeiroRegistro.isValid() || e.dataInicial < s.primeiroRegistro))
            s.primeiroRegistro = e.dataInicial;
        if (e.dataFinal.isValid() && (!s.ultimoRegistro.isValid() || e.dataFinal > s.ultimoRegistro))
            s.ultimoRegistro = e.dataFinal;
        // Among printouts reaching the limit, the earliest printout date is kept. With no limit
        // (0) the book is never full.
        if (folhasDoLivro > 0 && e.folhaFinal >= folhasDoLivro && (!cheio.isValid() || e.emitida.date() < cheio))
            cheio = e.emitida.date();
    }
    s.completo = folhasDoLivro > 0 && s.folhasUsadas >= folhasDoLivro;
    // The deadline is three months after the earliest covered date: a first record on 15/01 gives
    // 15/04. A full book's deadline moves earlier, to the day it filled, when that is sooner.
    if (s.primeiroRegistro.isValid())
        s.vencimento = s.primeiroRegistro.addMonths(3);
    if (s.completo && cheio.isValid() && (!s.vencimento.isValid() || cheio < s.vencimento))
        s.vencimento = cheio;
    // On the deadline day itself the book is not yet overdue; only a later hoje sets vencido.
    s.vencido = s.vencimento.isValid() && hoje > s.vencimento;
    return s;
}

QString SituacaoFolhas::texto() const
{
    QStringList l;
    const QString limite = folhasDoLivro > 0 ? QStringLiteral("%1 de %2 folhas").arg(folhasUsadas).arg(folhasDoLivro)
                                             : QStringLiteral("%1 folhas (sem limite: a quantidade de folhas do livro "
                                                              "não foi informada)")
                                                   .arg(folhasUsadas);
    if (completo)
        l << QStringLiteral("Folhas do livro %1: %2 usadas; o livro está completo.").arg(codigo, limite);
    else
        l << QStringLiteral("Folhas do livro %1: %2 usadas; próxima folha: %3.").arg(codigo, limite).arg(proximaFolha);
    // With no dated printout there is no deadline, so the text stops after the folha line.
    if (!primeiroRegistro.isValid()) {
        l << QStringLiteral("Nenhum período impresso neste livro ainda.");
        return l.join(QLatin1Char('\n'));
    }
    l << QStringLiteral("Primeiro registro: %1; último: %2.").arg(TextoData(primeiroRegistro), TextoData(ultimoRegistro));
    if (completo)
        l << QStringLiteral("O livro está completo: deve ser apresentado agora à autoridade sanitária (desde %1).")
                 .arg(TextoData(vencimento))
          << QStringLiteral("Feche-o com o Termo de Encerramento, configure o código do próximo livro e a quantidade de "
                            "folhas em ARQUIVO/CONFIGURAÇÃO DO LIVRO e imprima o Termo de Abertura do novo livro.");
    else
        l << QStringLiteral("Apresentação à autoridade sanitária: até %1 (três meses após o primeiro registro).")
                 .arg(TextoData(vencimento));
    if (vencido)
        l << QStringLiteral("ATENÇÃO: o prazo de apresentação do livro venceu em %1.").arg(TextoData(vencimento));
    return l.join(QLatin1Char('\n'));
}

QStringList LacunasESobreposicoes(const QList<EmissaoLivro> &emissoes)
{
    QList<EmissaoLivro> ordem = emissoes;
    // Sorted by book code, then by first folha; stable_sort keeps the given order for equal keys.
    std::stable_sort(ordem.begin(), ordem.end(), [](const EmissaoLivro &a, const EmissaoLivro &b) {
        return a.codigoLivro != b.codigoLivro ? a.codigoLivro < b.codigoLivro : a.folhaInicial < b.folhaInicial;
    });
    QStringList achados;
    for (int i = 1; i < ordem.size(); ++i) {
        const EmissaoLivro &a = ordem[i - 1];
        const EmissaoLivro &b = ordem[i];
        if (a.codigoLivro != b.codigoLivro)
            continue;
        // Only neighbours of one book are compared. Folhas 1-10 then 13-20 report 11 to 12 as
        // unprinted. Folhas 1-10 then 8-15 report 8 to 10 as given twice, the overlap ending at
        // the smaller final folha.
        if (b.folhaInicial > a.folhaFinal + 1)
            achados << QStringLiteral("Livro %1: %2 sem impressão, entre o período %3 e o período %4.")
                           .arg(a.codigoLivro, TextoFolhas(a.folhaFinal + 1, b.folhaInicial - 1),
                                TextoPeriodo(a.periodoInicial, a.periodoFinal), TextoPeriodo(b.periodoInicial, b.periodoFinal));
        else if (b.folhaInicial <= a.folhaFinal)
            achados << QStringLiteral("Livro %1: %2 dadas a duas impressões, a do período %3 e a do período %4.")
                           .arg(a.codigoLivro, TextoFolhas(b.folhaInicial, std::min(a.folhaFinal, b.folhaFinal)),
                                TextoPeriodo(a.periodoInicial, a.periodoFinal), TextoPeriodo(b.periodoInicial, b.periodoFinal));
    }
    return achados;
}

QHash<QString, QVariant> ValoresDoTermo(TDM &dm, const LivroDaLoja &livro)
{
    // Today's date only affects vencido, which none of the returned values use.
    const SituacaoFolhas s = SituacaoDoLivro(dm, livro, QDate::currentDate());
    QHash<QString, QVariant> v;
    // Keys are inserted only when known, so a book with no printouts gives an empty hash.
    if (s.folhasUsadas > 0)
        v.insert(QStringLiteral("FolhasUsadas"), s.folhasUsadas);
    if (s.primeiroRegistro.isValid())
        v.insert(QStringLiteral("PrimeiraData"), s.primeiroRegistro);
    if (s.ultimoRegistro.isValid())
        v.insert(QStringLiteral("UltimaData"), s.ultimoRegistro);
    return v;
}
