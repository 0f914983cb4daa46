#include "book/relatorios/reimpressao.h"
#include "book/registros/dadoslojaemissao.h"
#include "book/registros/emissoes.h"
#include "book/preparacao/interfaceensaio.h"
#include "book/registros/livroloja.h"
#include "book/preparacao/montagem.h"
#include "book/regras/motivopreparacao.h"
#include "book/regras/resumopreparacao.h"
#include "book/registros/travapreparacao.h"
#include "config/configuracao.h"
#include "config/variantelivro.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include "data/firebird.h"
#include "data/udm.h"
#include "reports/desenhorelatorio.h"
#include "reports/nomearquivo.h"
#include "reports/urm.h"
#include <QScopeGuard>

namespace {
const QString CR = QStringLiteral("\r");

ResultadoReimpressao Recusa(MotivoReimpressao motivo, const QString &texto)
{
    ResultadoReimpressao r;
    r.motivo = motivo;
    r.texto = texto;
    return r;
}

// "impressão do livro 001 do período ... (folhas 1 a 30)": the sentences put
// the article ("a", "da", "A") before it.
QString Impressao(const EmissaoLivro &e)
{
    return QStringLiteral("impressão do livro %1 do período %2 (%3)")
        .arg(e.codigoLivro, TextoPeriodo(e.periodoInicial, e.periodoFinal), TextoFolhas(e.folhaInicial, e.folhaFinal));
}

QString ListaFolhas(const QList<int> &folhas)
{
    QStringList l;
    for (int f : folhas)
        l << QString::number(f);
    return l.join(QStringLiteral(", "));
}
} // namespace

namespace {
// The sound printout of the book that holds the folha asked for, and the
// folhas to print of it; a refusal otherwise.
struct EmissaoAchada {
    std::optional<EmissaoLivro> emissao;
    ResultadoReimpressao resultado; // the folhas to print, or why not
};

EmissaoAchada ProcuraEmissao(TDM &dm, const PedidoReimpressao &pedido)
{
    const QString codigo = pedido.codigoLivro.isEmpty() ? LeLivroDaLoja(dm).codigo : TiraEspacos(pedido.codigoLivro);
    if (codigo.isEmpty())
        return {std::nullopt, Recusa(MotivoReimpressao::LivroNaoConfigurado,
                                     QStringLiteral("A loja não tem livro configurado: informe o livro da impressão."))};
    if (LivroFarmaciaDeMinas())
        return {std::nullopt,
                Recusa(MotivoReimpressao::FarmaciaDeMinas,
                       QStringLiteral("A segunda via é feita para o livro de receituário geral; o livro do programa "
                                      "Farmácia de Minas não é montado de novo. Nada foi impresso."))};
    const int folha = pedido.folha > 0 ? pedido.folha : pedido.primeira;
    std::optional<EmissaoLivro> achada;
    for (const EmissaoLivro &e : EmissoesDaLoja(dm, codigo))
        if (e.defeito.isEmpty() && e.folhaInicial <= folha && folha <= e.folhaFinal)
            achada = e; // of records that overlap (an anomaly the check names), the last in folha order
    if (!achada)
        return {std::nullopt, Recusa(MotivoReimpressao::SemEmissao,
                                     QStringLiteral("Nenhuma impressão registrada do livro %1 tem a folha %2. Nada foi "
                                                    "impresso.")
                                         .arg(codigo)
                                         .arg(folha))};
    const EmissaoLivro &e = *achada;
    if (e.numeroFinal <= 0)
        return {std::nullopt, Recusa(MotivoReimpressao::SemLinhas,
                                     QStringLiteral("A %1 foi registrada sem linhas: não há o que imprimir de novo.")
                                         .arg(Impressao(e)))};
    ResultadoReimpressao r;
    r.primeira = pedido.primeira > 0 ? pedido.primeira : e.folhaInicial;
    r.ultima = pedido.ultima > 0 ? pedido.ultima : e.folhaFinal;
    if (r.primeira < e.folhaInicial || r.ultima > e.folhaFinal || r.ultima < r.primeira)
        return {std::nullopt, Recusa(MotivoReimpressao::FolhasForaDaEmissao,
                                     QStringLiteral("As folhas %1 a %2 não são todas da %3. Nada foi impresso.")
                                         .arg(r.primeira)
                                         .arg(r.ultima)
                                         .arg(Impressao(e)))};
    return {achada, r};
}

// The printout's pages laid out again: its lines made as it made them, under
// the preparations' lock (nobody else may write the book meanwhile), and
// undone before anything is shown. A refusal when they cannot be made.
struct SegundaViaDisposta {
    std::unique_ptr<RelatorioPreparado> relatorio;
    std::optional<ResultadoReimpressao> recusa;
};

SegundaViaDisposta DispoeSegundaVia(TDM &dm, TRM &rm, InterfaceUsuario &ui, const EmissaoLivro &e,
                                    const std::optional<QByteArray> &dadosLoja)
{
    TravaPreparacao trava(dm);
    if (const std::optional<DetentorTrava> outro = trava.toma())
        return {nullptr, Recusa(MotivoReimpressao::OutraEstacao,
                                kMsgOutraEstacaoPreparando + outro->texto()
                                    + QStringLiteral(": nada foi impresso. Aguarde o término e tente novamente."))};
    SegundaViaDisposta d;
    bool montou = false;
    {
        EnsaioConexao desfeito(dm.sqlcon1);
        InterfaceEnsaio ensaio(ui, QStringLiteral("Montando a segunda via do livro"));
        ResumoPreparacao resumo;
        montou = MontaLivrosPorPeriodo(dm, ensaio, e.periodoInicial, e.periodoFinal, e.codigoLivro, resumo);
        if (montou) {
            rm.rvpj1.Close();
            ExecutaConsultaLivro(dm, OrdenaPorCodigoLivro());
            rm.rvpj1.Close();
            rm.rvpj1.valores = {{QStringLiteral("FolhaInicial"), e.folhaInicial}};
            const auto limpa = qScopeGuard([&rm] { rm.rvpj1.valores.clear(); });
            // The header prints the store's data as the printout printed them.
            std::optional<DadosDaLojaNoRelatorio> cabecalho;
            if (dadosLoja)
                cabecalho.emplace(dm, rm, *dadosLoja);
            d.relatorio = rm.rvpj1.prepara(QStringLiteral("rpt_LivroRMG"));
        }
        dm.SQLqryLivroSC.Close();
    }
    trava.libera();
    if (!montou)
        d.recusa = Recusa(MotivoReimpressao::ClientesNaoAchados,
                          QStringLiteral("As linhas da %1 não puderam ser montadas de novo: a consulta de clientes "
                                         "falhou (veja ErrosLivro.txt). Nada foi impresso.")
                              .arg(Impressao(e)));
    else if (!d.relatorio)
        d.recusa = Recusa(MotivoReimpressao::SemRelatorio,
                          QStringLiteral("O projeto de relatórios não tem o relatório rpt_LivroRMG: nada foi impresso."));
    return d;
}

// The folhas asked whose text differs from the fingerprints recorded (none
// recorded: said in `r.semComparacao`).
void ComparaFolhas(ResultadoReimpressao &r, const EmissaoLivro &e, const std::optional<QStringList> &gravados,
                   const QStringList &novos)
{
    if (!gravados) {
        r.semComparacao = true;
        return;
    }
    for (int f = r.primeira; f <= r.ultima; ++f) {
        const int i = f - e.folhaInicial;
        if (i >= novos.size() || i >= gravados->size() || novos[i] != gravados->at(i))
            r.folhasDiferentes << f;
    }
}

// Differing folhas are put to the user; false (and `r` says why) when nothing
// is to be printed. `ultimaPagina` is the last page the data still gives.
bool ConfirmaDiferencas(TDM &dm, InterfaceUsuario &ui, ResultadoReimpressao &r, const EmissaoLivro &e,
                        const std::optional<QByteArray> &dadosLoja, int ultimaPagina)
{
    // The store's columns that changed since the printout: the copy prints them as printed.
    const QString lojaMudou =
        dadosLoja ? ColunasDiferentes(*dadosLoja, DadosDaLojaAtuais(dm)).join(QStringLiteral(", ")) : QString();
    const QString repeteLoja =
        lojaMudou.isEmpty()
            ? QString()
            : QStringLiteral("Os dados da loja mudaram desde a impressão (%1): a segunda via repete os da impressão.")
                  .arg(lojaMudou);
    if (r.folhasDiferentes.isEmpty()) {
        if (r.semComparacao)
            ui.mostraMensagem(QStringLiteral("A %1 foi registrada antes de as folhas serem conferidas: a segunda via "
                                             "sai sem comparação com a original.")
                                  .arg(Impressao(e))
                              + (repeteLoja.isEmpty() ? QString() : CR + repeteLoja));
        else if (!repeteLoja.isEmpty())
            // Identical, as it must be; but the pharmacist who changed the
            // store's data would expect to see the change.
            ui.mostraMensagem(QStringLiteral("A segunda via da %1 sai igual à original.").arg(Impressao(e)) + CR
                              + repeteLoja);
        return true;
    }
    // With the store's data as printed, what differs are the period's
    // orders; a printout recorded without them cannot tell which.
    const QString causa =
        dadosLoja ? QStringLiteral("os pedidos do período mudaram desde a impressão")
                        + (lojaMudou.isEmpty()
                               ? QString()
                               : QStringLiteral("; os dados da loja também mudaram (%1), mas a segunda via os "
                                                "traz como foram impressos")
                                     .arg(lojaMudou))
                  : QStringLiteral("os pedidos do período ou os dados da loja no cabeçalho mudaram desde a impressão "
                                   "(esta impressão foi registrada sem os dados da loja)");
    const QString texto =
        QStringLiteral("A segunda via da %1 não sai igual à original: %2 %3.")
            .arg(Impressao(e),
                 r.folhasDiferentes.size() == 1 ? QStringLiteral("a folha %1 difere;").arg(r.folhasDiferentes.first())
                                                : QStringLiteral("as folhas %1 diferem;").arg(ListaFolhas(r.folhasDiferentes)),
                 causa);
    if (ultimaPagina < r.primeira - e.folhaInicial + 1) {
        r.motivo = MotivoReimpressao::Diferente;
        r.texto = texto + CR + QStringLiteral("Os dados de hoje não chegam a essas folhas. Nada foi impresso.");
        return false;
    }
    if (!ui.confirma(QStringLiteral("Segunda via do livro"), texto + CR + QStringLiteral("Imprimir mesmo assim?"))) {
        r.motivo = MotivoReimpressao::Diferente;
        r.texto = texto + CR + QStringLiteral("Nada foi impresso.");
        return false;
    }
    return true;
}
} // namespace

ResultadoReimpressao ReimprimeEmissao(TDM &dm, TRM &rm, InterfaceUsuario &ui, const PedidoReimpressao &pedido)
{
    EmissaoAchada achada = ProcuraEmissao(dm, pedido);
    if (!achada.emissao)
        return achada.resultado;
    const EmissaoLivro &e = *achada.emissao;
    ResultadoReimpressao r = achada.resultado;
    const std::optional<QStringList> gravados = ResumosDaEmissao(dm, e);
    const std::optional<QByteArray> dadosLoja = DadosDaLojaDaEmissao(dm, e);
    const SegundaViaDisposta disposta = DispoeSegundaVia(dm, rm, ui, e, dadosLoja);
    if (disposta.recusa)
        return *disposta.recusa;

    const QStringList novos = ResumosDasPaginas(disposta.relatorio->paginas());
    ComparaFolhas(r, e, gravados, novos);
    // Pages the data no longer gives cannot be printed again at all.
    const int ultimaPagina = std::min(r.ultima - e.folhaInicial + 1, int(novos.size()));
    if (!ConfirmaDiferencas(dm, ui, r, e, dadosLoja, ultimaPagina))
        return r;
    r.ultima = std::min(r.ultima, e.folhaInicial + ultimaPagina - 1);
    // Saved from the preview, it is named apart from the first printout.
    rm.rvpj1.nomeArquivo = NomeArquivoImpressao(e.codigoLivro, e.periodoInicial, e.periodoFinal, r.primeira, r.ultima, true);
    const auto limpa = qScopeGuard([&rm] { rm.rvpj1.nomeArquivo.clear(); });
    rm.rvpj1.apresenta(*disposta.relatorio, r.primeira - e.folhaInicial + 1, r.ultima - e.folhaInicial + 1,
                       pedido.arquivoPdf);
    return r;
}
