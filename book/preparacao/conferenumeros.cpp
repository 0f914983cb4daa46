/*
 * Checks, before a preparation writes anything, in this order: a defective mark, a defective next
 * folha, formula numbers out of range, and then the number rule over the whole book. The first
 * check that fails returns a refusal whose text says what to do, and later values are not read.
 * When every check passes, resultado keeps its default and numeracao carries the decision that the
 * run uses.
 */
#include "book/preparacao/conferenumeros.h"
#include "book/registros/emissoes.h"
#include "book/registros/formulasdoperiodo.h"
#include "book/registros/leituras.h"
#include "book/registros/livroloja.h"
#include "book/registros/marcapreparacao.h"
#include "book/registros/numeracaolivro.h"
#include "book/regras/regrafolhas.h"
#include "book/registros/registrolivro.h"
#include "config/limites.h"
#include "config/variantelivro.h"
#include "data/udm.h"
#include <QStringList>
#include <algorithm>

namespace {
const QString CR = QStringLiteral("\r");
// Example: with 8 colliding formulas, 5 are named and the text ends with "; e mais 3".
constexpr int kNomeados = 5; // formulas named in a refusal; the count says the rest

ResultadoPreparacao Recusa(MotivoPreparacao motivo, const QString &texto)
{
    ResultadoPreparacao r;
    r.motivo = motivo;
    r.texto = texto;
    return r;
}

// The names are joined with "; ". A count only appears when total exceeds the names given.
// Example: 5 names and a total of 7 add "; e mais 2".
QString Nomeia(const QStringList &itens, qsizetype total)
{
    QString t = itens.join(QStringLiteral("; "));
    if (total > itens.size())
        t += QStringLiteral("; e mais %1").arg(total - itens.size());
    return t;
}

// Exactly those the run will number, read only when the bound above is refused.
qint64 NovosDoPeriodo(TDM &dm, const QDate &inicio, const QDate &fim, bool renumerar)
{
    const LaboratorioLido laboratorio = LeLaboratorioDaLoja(dm);
    // With renumerar, the laboratory's aLimpar() goes to the read; without it, nullopt.
    const QList<FormulaDoPeriodo> formulas = LeFormulasDoPeriodo(
        dm, inicio, fim, renumerar ? std::optional<QString>(laboratorio.aLimpar()) : std::nullopt);
    const QString daLoja = laboratorio.daLoja();
    // Counts only the formulas RecebeNumero accepts for the store's laboratory.
    return std::count_if(formulas.cbegin(), formulas.cend(), [renumerar, &daLoja](const FormulaDoPeriodo &f) {
        return RecebeNumero(f, renumerar, daLoja);
    });
}

// n counts as taken whenever ProximoLivre does not give n back.
bool Em(const QList<FaixaNumeros> &faixas, qint64 n) { return ProximoLivre(faixas, n) != n; }

// This is an overlap test of closed ranges. Example: a range 10 to 20 crosses 18 to 25 but not 21
// to 25.
bool Cruza(const QList<FaixaNumeros> &faixas, qint64 primeiro, qint64 ultimo)
{
    return std::any_of(faixas.cbegin(), faixas.cend(),
                       [&](const FaixaNumeros &f) { return f.primeiro <= ultimo && f.ultimo >= primeiro; });
}

QString TextoColisoes(const LivroDaLoja &livro, const QDate &inicio, const QDate &fim, const EntradaNumeracao &e,
                      const DecisaoNumeracao &d, const NumerosDoLivro &numeros, const QList<EmissaoLivro> &emissoes,
                      const DecisaoFolhas &folhas)
{
    QStringList formulas;
    qsizetype quantas = 0;
    // Starts at the period's end and moves to the latest date among colliding formulas and
    // numbered printouts. That date is the end of the renumbering the message suggests.
    QDate ultimaData = fim;
    for (const NumeroDeFormula &f : numeros.foraDoPeriodo)
        if (Em(d.colisoes, f.numero)) {
            // Every collision is counted, but only the first kNomeados are named.
            if (++quantas <= kNomeados)
                formulas << QStringLiteral("%1 de %2 com o número %3").arg(f.pedido, TextoData(f.data)).arg(f.numero);
            if (f.data > ultimaData)
                ultimaData = f.data;
        }
    QStringList donos{Nomeia(formulas, quantas)};
    for (const EmissaoLivro &em : emissoes) {
        if (em.numeroFinal > 0 && em.periodoFinal > ultimaData)
            ultimaData = em.periodoFinal;
        // Printouts from folha substituiDesde on will be replaced, so their numbers are not in the
        // way. Only printouts that stay are named as owners.
        const bool fica = !(folhas.substituiDesde > 0 && em.folhaInicial >= folhas.substituiDesde);
        if (fica && em.numeroInicial > 0 && Cruza(d.colisoes, em.numeroInicial, em.numeroFinal))
            donos << QStringLiteral("a impressão do período %1 (%2)")
                         .arg(TextoPeriodo(em.periodoInicial, em.periodoFinal),
                              TextoFolhas(em.folhaInicial, em.folhaFinal));
    }
    // Drops the empty entry Nomeia returns when no formula collides.
    donos.removeAll(QString());
    // The count of colliding numbers picks the singular or plural wording.
    const qint64 n = QuantosNumeros(d.colisoes);
    return QStringLiteral("Números do livro %1: o período %2, renumerado a partir do número %3, precisa de %4 números "
                          "(até o %5), mas %6 %7 já %8 em fórmulas de outras datas ou em impressões que ficam (%9): "
                          "nada foi feito.")
               .arg(livro.codigo, TextoPeriodo(inicio, fim))
               .arg(d.primeiro)
               .arg(e.novos)
               .arg(d.ultimo)
               .arg(n == 1 ? QStringLiteral("o número") : QStringLiteral("os números"), TextoFaixas(d.colisoes),
                    n == 1 ? QStringLiteral("está") : QStringLiteral("estão"), donos.join(QStringLiteral("; ")))
           + CR
           + QStringLiteral("O período ganhou pedidos depois de impresso, e os números do livro seguem as datas dos "
                            "pedidos: renumere de uma vez do início deste período até o fim do último período "
                            "numerado (%1), recomeçando as folhas na folha %2.")
                 .arg(TextoPeriodo(inicio, ultimaData))
                 .arg(folhas.primeiraFolha);
}
} // namespace

ConferenciaNumeros ConfereNumerosDoLivro(TDM &dm, const RegistroDoLivro &registro, const QDate &inicio,
                                         const QDate &fim, bool renumerar, const DecisaoFolhas &folhas)
{
    const LivroDaLoja &livro = registro.livro;
    ConferenciaNumeros c;
    // A defective mark refuses first, before any number is read.
    if (const std::optional<MarcaPreparacao> &marca = registro.marca; marca && !marca->defeito.isEmpty()) {
        c.resultado = Recusa(MotivoPreparacao::MarcaDefeituosa,
                             TextoMarcaDefeituosa(*marca)
                                 + QStringLiteral(" Nada foi feito.\rLimpe a marca (a janela oferece limpá-la; na "
                                                  "linha de comando: livro limpar-marca) e prepare o livro de novo."));
        return c;
    }
    if (const ProximaFolhaGravada &proxima = registro.proximaFolha; !proxima.defeito.isEmpty()) {
        c.resultado = Recusa(MotivoPreparacao::ValorForaDaFaixa,
                             QStringLiteral("Folhas do livro %1: %2 (RMG_LIVROS): nada foi feito.")
                                     .arg(livro.codigo, proxima.defeito)
                                 + CR
                                 + QStringLiteral("Defina a próxima folha em ARQUIVO/CONFIGURAÇÃO DO LIVRO (\"Próx. "
                                                  "Folha\") ou com livro configurar --proxima-folha N."));
        return c;
    }
    // Numbers are read only after both stored defects have passed.
    const NumerosDoLivro numeros = LeNumerosDoLivro(dm, livro.codigo, inicio, fim, renumerar);
    if (!numeros.foraDaFaixa.isEmpty()) {
        QStringList nomeadas;
        // At most kNomeados numbers are named; Nomeia adds how many more there are.
        for (qsizetype i = 0; i < numeros.foraDaFaixa.size() && i < kNomeados; ++i)
            nomeadas << TextoNumeroForaDaFaixa(numeros.foraDaFaixa[i]);
        c.resultado = Recusa(MotivoPreparacao::ValorForaDaFaixa,
                             QStringLiteral("Números do livro %1 fora da faixa: %2. Nada foi feito.")
                                     .arg(livro.codigo, Nomeia(nomeadas, numeros.foraDaFaixa.size()))
                                 + CR + kMsgCorrijaNumeroForaDaFaixa);
        return c;
    }

    EntradaNumeracao e;
    e.numeroInicial = livro.numeroInicial;
    e.renumerar = renumerar;
    e.primeiroNumeroSubstituido = folhas.primeiroNumeroSubstituido;
    const QList<EmissaoLivro> &emissoes = registro.emissoes;
    // A printout is marked as replaced when its first folha is at or after substituiDesde. A
    // substituiDesde of 0 marks none.
    for (const EmissaoLivro &em : emissoes)
        e.impressoes << ImpressaoNumerada{em.numeroInicial, em.numeroFinal,
                                          folhas.substituiDesde > 0 && em.folhaInicial >= folhas.substituiDesde};
    for (const NumeroDeFormula &f : numeros.foraDoPeriodo)
        e.foraDoPeriodo << f.numero;
    e.noPeriodo = numeros.noPeriodo;
    // novos is counted only when the book numbers formulas; otherwise it keeps its default.
    if (LivroNumeraFormulas()) {
        // Counted exactly only when the quick bound is in the way.
        e.novos = ContaFormulasDoPeriodo(dm, inicio, fim);
        if (DecideNumeracao(e).recusada())
            e.novos = NovosDoPeriodo(dm, inicio, fim, renumerar);
    }
    c.numeracao = DecideNumeracao(e);
    // Exhaustion is tested before any other refusal, so it gets its own message and advice.
    if (c.numeracao.esgotada)
        c.resultado = Recusa(MotivoPreparacao::NumerosEsgotados,
                             QStringLiteral("A numeração do livro %1 passaria de %2: o período precisa de %3 números a "
                                            "partir do %4. Nada foi feito.")
                                     .arg(livro.codigo)
                                     .arg(kNumeroMaximo)
                                     .arg(e.novos)
                                     .arg(c.numeracao.primeiro)
                                 + CR
                                 + QStringLiteral("Comece um novo livro em ARQUIVO/CONFIGURAÇÃO DO LIVRO."));
    else if (c.numeracao.recusada())
        c.resultado = Recusa(MotivoPreparacao::NumerosJaDados,
                             TextoColisoes(livro, inicio, fim, e, c.numeracao, numeros, emissoes, folhas));
    // When nothing refused, resultado keeps its default and the preparation may go on.
    return c;
}
