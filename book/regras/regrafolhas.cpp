/*
 * Decides where a period's printout starts in the volume and whether its pages fit there.
 * DecideFolhas refuses first on any defective record, then on a restart folha inside a printout,
 * and only then compares the period with the latest printout from UltimaEmissao. EncaixaFolhas
 * then checks the laid-out pages against the folhas left below LimiteDeFolhas and finds the last
 * date that still fits.
 */
#include "book/regras/regrafolhas.h"
#include "config/limites.h"
#include <QMap>
#include <algorithm>

namespace {
const QString CR = QStringLiteral("\r");
}

// When two records end on the same folha, the one with the higher id is taken; an empty list gives
// nothing.
std::optional<EmissaoLivro> UltimaEmissao(const QList<EmissaoLivro> &emissoes)
{
    std::optional<EmissaoLivro> u;
    for (const EmissaoLivro &e : emissoes)
        if (!u || e.folhaFinal > u->folhaFinal || (e.folhaFinal == u->folhaFinal && e.id > u->id))
            u = e;
    return u;
}

DecisaoFolhas DecideFolhas(const QString &codigo, const QList<EmissaoLivro> &emissoes, int proximaFolha,
                           const QDate &inicio, const QDate &fim, int recomeco)
{
    DecisaoFolhas d;
    // A record without its folhas would be replaced or overlapped unseen.
    for (const EmissaoLivro &e : emissoes)
        if (!e.defeito.isEmpty()) {
            d.motivo = MotivoFolhas::RegistroDefeituoso;
            d.emissao = e;
            d.texto = QStringLiteral("Folhas do livro %1: a impressão do período %2 (registro %3) está registrada com "
                                     "defeito (%4): nada foi feito.")
                          .arg(codigo, TextoPeriodo(e.periodoInicial, e.periodoFinal))
                          .arg(e.id)
                          .arg(e.defeito)
                      + CR
                      + QStringLiteral("Confira as folhas desse período no livro impresso e corrija o registro (ou "
                                       "apague-o) antes de imprimir outro período.");
            return d;
        }
    // Records the folha from which printouts are replaced and keeps the lowest first number among
    // those starting there; printouts recorded without numbers are skipped. Example: printouts
    // starting at folha 10 (numbers from 200) and folha 20 (from 260), with desde 10, give 200.
    const auto substitui = [&](int desde) {
        d.substituiDesde = desde;
        for (const EmissaoLivro &e : emissoes)
            if (e.folhaInicial >= desde && e.numeroInicial > 0
                && (d.primeiroNumeroSubstituido == 0 || e.numeroInicial < d.primeiroNumeroSubstituido))
                d.primeiroNumeroSubstituido = e.numeroInicial;
    };
    if (recomeco > 0) {
        for (const EmissaoLivro &e : emissoes)
            if (e.folhaInicial < recomeco && recomeco <= e.folhaFinal) {
                d.motivo = MotivoFolhas::RecomecoNoMeio;
                d.emissao = e;
                d.folhaSugerida = e.folhaInicial;
                d.texto = QStringLiteral("Folhas do livro %1: a folha %2 está no meio da impressão do período %3 (%4): "
                                         "nada foi feito.")
                              .arg(codigo)
                              .arg(recomeco)
                              .arg(TextoPeriodo(e.periodoInicial, e.periodoFinal),
                                   TextoFolhas(e.folhaInicial, e.folhaFinal))
                          + CR
                          + QStringLiteral("Recomece na folha %1 (esta impressão substitui aquela e as seguintes) ou na "
                                           "folha %2.")
                                .arg(e.folhaInicial)
                                .arg(e.folhaFinal + 1);
                return d;
            }
        d.primeiraFolha = recomeco;
        substitui(recomeco);
        return d;
    }
    const std::optional<EmissaoLivro> ultima = UltimaEmissao(emissoes);
    // With no printout yet, or a period that starts after the latest one ends, it continues at the
    // book's next folha and replaces nothing.
    if (!ultima || inicio > ultima->periodoFinal) {
        d.primeiraFolha = proximaFolha;
        return d;
    }
    // A period that starts on the latest's first day is printed again on its folhas, replacing it
    // and any printout from that folha on.
    if (inicio == ultima->periodoInicial) {
        d.primeiraFolha = ultima->folhaInicial;
        substitui(ultima->folhaInicial);
        return d;
    }
    // The suggestion is the lowest first folha among printouts that end on or after the period's
    // start, so a restart there replaces every printout the period reaches into.
    int sugestao = 0;
    for (const EmissaoLivro &e : emissoes)
        if (e.periodoFinal >= inicio && (sugestao == 0 || e.folhaInicial < sugestao))
            sugestao = e.folhaInicial;
    d.motivo = MotivoFolhas::PeriodoAnterior;
    d.emissao = ultima;
    d.folhaSugerida = sugestao > 0 ? sugestao : proximaFolha;
    d.texto = QStringLiteral("Folhas do livro %1: o período %2 começa antes do fim da última impressão do livro "
                             "(período %3, %4): nada foi feito.")
                  .arg(codigo, TextoPeriodo(inicio, fim), TextoPeriodo(ultima->periodoInicial, ultima->periodoFinal),
                       TextoFolhas(ultima->folhaInicial, ultima->folhaFinal))
              + CR
              + QStringLiteral("As folhas do livro seguem a ordem dos períodos: imprimir este período agora daria o "
                               "mesmo número de folha a duas páginas diferentes.")
              + CR
              + QStringLiteral("Para imprimi-lo assim mesmo, recomece as folhas numa folha N: as impressões a partir "
                               "da folha N são substituídas por esta e devem ser impressas de novo depois dela "
                               "(sugerida: folha %1).")
                    .arg(d.folhaSugerida);
    return d;
}

// Zero or less means the volume has no size, so the cap is kFolhaMaxima.
int LimiteDeFolhas(int folhasDoLivro) { return folhasDoLivro > 0 ? folhasDoLivro : int(kFolhaMaxima); }

EncaixeFolhas EncaixaFolhas(int folhasDoLivro, int primeiraFolha, int paginas, const std::vector<QDate> &dataDaLinha,
                            const std::vector<int> &paginaDaLinha)
{
    EncaixeFolhas r;
    // Counts the folhas from primeiraFolha up to the limit, both included: with limit 100 and
    // first folha 95 that leaves 6, and a first folha past the limit leaves 0.
    r.folhasLivres = std::max(0, LimiteDeFolhas(folhasDoLivro) - primeiraFolha + 1);
    // Compared by subtraction: no sum of a folha and pages can overflow.
    r.cabe = paginas <= r.folhasLivres;
    if (r.cabe)
        return r;
    QMap<QDate, int> ultimaPagina; // per date, the page its last line ends on
    // Only indices that both vectors have are used; each date keeps the highest page among its
    // lines.
    for (size_t i = 0; i < dataDaLinha.size() && i < paginaDaLinha.size(); ++i)
        ultimaPagina[dataDaLinha[i]] = std::max(ultimaPagina.value(dataDaLinha[i]), paginaDaLinha[i]);
    // Dates come in ascending order, and the running maximum stops at the first date that reaches
    // past the free folhas. Example: with 6 free and dates ending on pages 2, 5 and 7, the second
    // date is the last that fits.
    int maior = 0;
    for (auto it = ultimaPagina.cbegin(); it != ultimaPagina.cend(); ++it) {
        maior = std::max(maior, it.value());
        if (maior > r.folhasLivres)
            break;
        r.ultimaDataQueCabe = it.key();
    }
    return r;
}
