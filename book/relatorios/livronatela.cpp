/*
 * Shows or writes the assembled book on the folhas it belongs to, and refuses output that would
 * run past the volume. It also assembles a period's book again under the preparation lock before
 * showing it. ImprimeLivroComFolhas needs the book query already run, which MontaEMostraLivro does
 * first. It passes the first folha to the report through rm.rvpj1.valores and clears them on every
 * return.
 */
#include "book/relatorios/livronatela.h"
#include "book/regras/motivopreparacao.h"
#include "book/registros/travapreparacao.h"
#include "book/registros/emissoes.h"
#include "book/preparacao/montagem.h"
#include "book/regras/resumopreparacao.h"
#include "book/registros/livroloja.h"
#include "book/regras/regrafolhas.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/limites.h"
#include "data/udm.h"
#include "reports/desenhorelatorio.h"
#include "reports/urm.h"
#include <QScopeGuard>

ResultadoRelatorio ImprimeLivroComFolhas(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QString &relatorio,
                                         const QString &arquivoPdf)
{
    const LivroDaLoja daLoja = LeLivroDaLoja(dm);
    LivroDaLoja livro = daLoja;
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select min(CODLIVRO), min(DATA), max(DATA), min(NUMERO), max(NUMERO) from LIVROSC where LOJA = ?"),
        {CnpjLoja});
    // An empty result gives five null values, so codigo is empty and the store's book as read is
    // kept.
    const QList<QVariant> c = r.linhas.isEmpty() ? QList<QVariant>(5) : r.linhas.first();
    const QString codigo = c[0].toString().trimmed();
    if (!codigo.isEmpty() && codigo != livro.codigo)
        livro = LivroDaLoja{true, codigo, 0, 0}; // lines of an earlier book: its size is no longer configured

    const QList<EmissaoLivro> emissoes = EmissoesDaLoja(dm, livro.codigo);
    // The next folha is the default. A recorded printout with exactly the same dates and number
    // range as the lines supplies its own first folha, so a printed book is shown on its folhas
    // again. Of several matches, the last in the list wins.
    int primeira = ProximaFolha(ProximaFolhaDefinida(dm, livro.codigo), emissoes);
    for (const EmissaoLivro &e : emissoes)
        if (e.dataInicial == c[1].toDate() && e.dataFinal == c[2].toDate() && e.numeroInicial == c[3].toLongLong()
            && e.numeroFinal == c[4].toLongLong())
            primeira = e.folhaInicial;

    rm.rvpj1.valores = {{QStringLiteral("FolhaInicial"), primeira}};
    // The guard also clears the values on the refusal below, so a later report never sees a stale
    // FolhaInicial.
    const auto limpa = qScopeGuard([&rm] { rm.rvpj1.valores.clear(); });
    std::unique_ptr<RelatorioPreparado> paginas;
    {
        // The header prints the store's row as just read.
        const DadosGerDoLivro cabecalho(dm, daLoja);
        paginas = rm.rvpj1.prepara(relatorio);
    }
    if (!paginas)
        return ResultadoRelatorio::SemRelatorio;
    // Without a limit the folhas still end at the last one a book has.
    if (paginas->quantasPaginas() > LimiteDeFolhas(livro.folhas) - primeira + 1) {
        // If LimiteDeFolhas gives 40 and the start is folha 35, 6 folhas remain, and 7 pages are
        // refused before anything is presented.
        ui.mostraMensagem(QStringLiteral("O livro %1 não tem folhas para estas linhas: nada foi mostrado.\rAs linhas "
                                         "precisam de %2 folhas a partir da folha %3; %4.")
                              .arg(livro.codigo)
                              .arg(paginas->quantasPaginas())
                              .arg(primeira)
                              .arg(livro.folhas > 0 ? QStringLiteral("o livro tem %1 folhas").arg(livro.folhas)
                                                    : QStringLiteral("as folhas de um livro vão até a %1")
                                                          .arg(kFolhaMaxima)));
        return ResultadoRelatorio::Recusado;
    }
    rm.rvpj1.apresenta(*paginas, 1, 0, arquivoPdf);
    return ResultadoRelatorio::Apresentado;
}

QString RecusaDosTermos(const LivroDaLoja &livro)
{
    if (livro.folhasInvalidas)
        return QStringLiteral("A quantidade de folhas do livro (QDEFOLHAS) está fora da faixa de 0 a %1: nenhum termo "
                              "foi impresso.\rCorrija-a na tela ARQUIVO/CONFIGURAÇÃO DO LIVRO.")
            .arg(kFolhasDoLivroMaximo);
    return QString();
}

void MontaEMostraLivro(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                       ResumoPreparacao &resumo)
{
    // The store's lines are rewritten: under the preparations' lock, as a
    // preparation rewrites them.
    TravaPreparacao trava(dm);
    // An empty result means this run holds the lock; a holder means another station is preparing.
    if (const std::optional<DetentorTrava> outro = trava.toma()) {
        ui.mostraMensagem(kMsgOutraEstacaoPreparando + outro->texto() + QStringLiteral(": nada foi feito."));
        return;
    }
    // A failed assembly returns without showing anything; whatever resumo gathered stays with the
    // caller.
    if (!MontaLivrosPorPeriodo(dm, ui, inicio, fim, LeLivroDaLoja(dm).codigo, resumo))
        return;
    rm.rvpj1.Close();
    ExecutaConsultaLivro(dm, OrdenaPorCodigoLivro());
    rm.rvpj1.Close();
    // The result goes unused: a refusal has already been told to the user, and with no PDF name
    // the book goes to the preview.
    ImprimeLivroComFolhas(dm, rm, ui, QStringLiteral("rpt_LivroRMG"));
}
