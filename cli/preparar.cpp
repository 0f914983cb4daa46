#include "cli/comandos.h"
#include "book/regras/motivopreparacao.h"
#include "book/preparacao/preparacaolivro.h"
#include "book/regras/resumopreparacao.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"
#include <cstdio>

namespace {
// The exit status of a refused preparation: 2 for what was typed, 3 for
// what is stored or held elsewhere, 1 for the book's own state.
int SaidaDaRecusa(MotivoPreparacao motivo)
{
    switch (SentidoDoMotivo(motivo).origem) {
    case OrigemMotivo::Digitado:
        return SaidaUso;
    case OrigemMotivo::Guardado:
        return SaidaFalha;
    case OrigemMotivo::Livro:
    case OrigemMotivo::Nenhuma:
        return SaidaComFalhas;
    }
    return SaidaFalha;
}

// `livro` asks nothing: the restart folha is given with --recomecar-folha.
class PerguntasTerminal : public PerguntasPreparacao {
public:
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
};

} // namespace

// `livro preparar`: the book of a period prepared as the "Período" panel
// prepares it, and written to the PDF file.
int ComandoPreparar(const Argumentos &args)
{
    QDate inicio, fim;
    if (!LeData(args, QStringLiteral("--inicio"), inicio) || !LeData(args, QStringLiteral("--fim"), fim)
        || !ExigePdf(args))
        return SaidaUso;
    int recomeco = 0;
    if (!LeFolha(args, QStringLiteral("--recomecar-folha"), recomeco))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    PerguntasTerminal perguntas;
    ResultadoPreparacao r;
    ResumoPreparacao resumo;
    if (!ExecutaComando(s.ui, [&] {
            PreparacaoLivro preparacao(*s.dm, *s.dm2, *s.rm, s.ui, perguntas);
            r = preparacao.executa(
                {inicio, fim, args.tem(QStringLiteral("--renumerar")), recomeco, args.valor(QStringLiteral("--pdf"))});
            resumo = preparacao.resumo();
        }))
        return SaidaFalha;
    if (r.recusada()) {
        r.mostra(s.ui, r.motivo == MotivoPreparacao::PeriodoAnterior
                           ? QStringLiteral("Na linha de comando: livro preparar --recomecar-folha N.")
                           : QString());
        return SaidaDaRecusa(r.motivo);
    }
    if (!resumo.arquivoGravado.isEmpty())
        InformaPdf(resumo.arquivoGravado);
    // The run ended without the book (no lines, look-ups or folhas refused), or
    // left something undone: the user was told, the status says so.
    return r.concluida() && !resumo.comFalhas() ? SaidaOk : SaidaComFalhas;
}
