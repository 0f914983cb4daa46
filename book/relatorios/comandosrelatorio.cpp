#include "book/relatorios/comandosrelatorio.h"
#include "book/registros/gravacaolivro.h"
#include "book/relatorios/livronatela.h"
#include "book/registros/livroloja.h"
#include "book/registros/situacaolivro.h"
#include "config/interfaceusuario.h"
#include "config/globais.h"
#include "config/textos.h"
#include "config/variantelivro.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QScopeGuard>

namespace {
// The configuration panel may have the general data in editing: the terms show
// what is saved, so the row is saved (the book's one save, under the
// preparation lock) and the dataset closed first. A new row (the store had
// none) is saved the same way. Refused: said, and no term is printed.
bool SalvaDadosGerEmEdicao(TDM &dm, TRM &rm)
{
    const EstadoDataSet estado = dm.DadosGer.State();
    if (estado != EstadoDataSet::Edicao && estado != EstadoDataSet::Insercao)
        return true;
    const ResultadoGravacaoLivro r = GravaLivroDaLoja(dm);
    if (!r.recusada())
        return true;
    rm.ui().mostraMensagem(r.motivo == MotivoGravacaoLivro::Preparando
                               ? r.texto + QStringLiteral(": os valores digitados não foram gravados e o termo não foi "
                                                          "impresso. Aguarde o término e tente novamente.")
                               : r.texto + QStringLiteral("\rOs valores digitados não foram gravados e o termo não foi "
                                                          "impresso."));
    return false;
}

// What both terms check first: the panel's pending edit saved, and the store's
// book (`livro`, read once for the term) in a state that takes a term.
// Refused: said, and no term is printed.
bool TermoPodeSerImpresso(TDM &dm, TRM &rm, LivroDaLoja &livro)
{
    if (!SalvaDadosGerEmEdicao(dm, rm))
        return false;
    livro = LeLivroDaLoja(dm);
    if (const QString recusa = RecusaDosTermos(livro); !recusa.isEmpty()) {
        rm.ui().mostraMensagem(recusa);
        return false;
    }
    return true;
}

ResultadoRelatorio ExecutaTermo(TRM &rm, const QString &relatorio, const QString &arquivoPdf)
{
    const std::unique_ptr<RelatorioPreparado> paginas = rm.rvpj1.prepara(relatorio);
    if (!paginas)
        return ResultadoRelatorio::SemRelatorio;
    rm.rvpj1.apresenta(*paginas, 1, 0, arquivoPdf);
    return ResultadoRelatorio::Apresentado;
}
}

ResultadoRelatorio MostraLivroNaTela(TDM &dm, TRM &rm, const QString &arquivoPdf)
{
    rm.rvpj1.Close();
    if (LivroFarmaciaDeMinas()) {
        ExecutaConsultaLivro(dm, true);
        return ImprimeLivroComFolhas(dm, rm, rm.ui(), QStringLiteral("rpt_LivroFarmaciaDeMinas"), arquivoPdf);
    }
    ExecutaConsultaLivro(dm, OrdenaPorCodigoLivro());
    rm.rvpj1.Close();
    return ImprimeLivroComFolhas(dm, rm, rm.ui(), QStringLiteral("rpt_LivroRMG"), arquivoPdf);
}

namespace {
// A term of the store's book: the store's row just read printed (the store's
// term only, whatever the general data selected before); the closing term
// also takes the folhas the book used and the dates its printouts cover.
ResultadoRelatorio ImprimeTermo(TDM &dm, TRM &rm, const QString &relatorio, const QString &arquivoPdf,
                                bool comFolhas)
{
    LivroDaLoja livro;
    if (!TermoPodeSerImpresso(dm, rm, livro))
        return ResultadoRelatorio::Recusado;
    rm.rvpj1.Close();
    SelecionaDadosGerDaLoja(dm);
    const DadosGerDoLivro linha(dm, livro); // the term prints the row just read
    if (comFolhas)
        rm.rvpj1.valores = ValoresDoTermo(dm, livro);
    const auto limpa = qScopeGuard([&rm] { rm.rvpj1.valores.clear(); });
    return ExecutaTermo(rm, relatorio, arquivoPdf);
}
} // namespace

ResultadoRelatorio ImprimeTermoAbertura(TDM &dm, TRM &rm, const QString &arquivoPdf)
{
    return ImprimeTermo(dm, rm, QStringLiteral("rpt_TermoAbertura"), arquivoPdf, false);
}

ResultadoRelatorio ImprimeTermoEncerramento(TDM &dm, TRM &rm, const QString &arquivoPdf)
{
    return ImprimeTermo(dm, rm, QStringLiteral("rpt_TermoEncerramento"), arquivoPdf, true);
}
