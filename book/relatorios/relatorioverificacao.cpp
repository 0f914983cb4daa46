/*
 * Builds the book check that both the window and `livro verificar` show. RelatorioDoLivro fills
 * each section from the database: the store's CNPJ, the content description, the problems
 * VerificaLivro finds over the period, the volume's folha situation as of the given day, and the
 * gaps and overlaps across every printout of the store. texto() then joins the sections in a fixed
 * order.
 */
#include "book/relatorios/relatorioverificacao.h"
#include "book/registros/emissoes.h"
#include "book/regras/regraslivro.h"
#include "book/registros/situacaolivro.h"
#include "config/globais.h"
#include "config/regional.h"
#include "data/login.h"

namespace {
// Both ends of the period line go through this helper, so they always share one format.
QString Data(const QDate &d) { return FormataData(d, QStringLiteral("dd/mm/yyyy")); }
} // namespace

RelatorioVerificacao RelatorioDoLivro(TDM &dm, std::optional<QDate> inicio, std::optional<QDate> fim,
                                      const QDate &hoje)
{
    RelatorioVerificacao r;
    r.loja = QStringLiteral("Loja: ") + FormataCnpj(CnpjLoja);
    r.conteudo = DescricaoConteudoLivro();
    const std::optional<QPair<QDate, QDate>> periodo = PeriodoAVerificar(dm);
    // VerificaLivro gets the ends exactly as they were passed, with either one possibly empty,
    // because the ends are filled in from PeriodoAVerificar only after this call. The filled ends
    // appear only in the period text.
    r.problemas = VerificaLivro(dm, inicio, fim);
    if (!inicio && periodo)
        inicio = periodo->first;
    if (!fim && periodo)
        fim = periodo->second;
    // The explanatory text replaces the dates whenever either end is still missing, meaning none
    // was given and PeriodoAVerificar found no period.
    r.periodo = inicio && fim ? QStringLiteral("Período: %1 a %2").arg(Data(*inicio), Data(*fim))
                              : QStringLiteral("Período: o livro da loja não tem linhas; informe o início e o fim "
                                               "para verificar as fórmulas.");
    const SituacaoFolhas folhas = SituacaoDoLivro(dm, hoje);
    r.folhas = folhas.texto();
    r.lacunas = LacunasESobreposicoes(EmissoesDaLoja(dm)); // every book of the store, as the check
    return r;
}

QString RelatorioVerificacao::texto() const
{
    QString t = loja + QLatin1Char('\n') + conteudo + QLatin1Char('\n') + periodo + QStringLiteral("\n\n")
                + TabelaProblemas(problemas) + QLatin1Char('\n') + folhas + QLatin1Char('\n');
    // With no gaps or overlaps the section is a single line. Otherwise each entry gets its own
    // line, indented two spaces under the heading.
    if (lacunas.isEmpty())
        t += QStringLiteral("Folhas das impressões: sem lacunas nem sobreposições.\n");
    else
        t += QStringLiteral("Folhas das impressões:\n  ") + lacunas.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return t;
}
