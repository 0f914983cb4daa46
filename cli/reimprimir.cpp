#include "cli/comandos.h"
#include "book/registros/emissoes.h"
#include "book/relatorios/reimpressao.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <cstdio>

// A second copy of a recorded printout: the printout holding --folha N, or
// the folhas --folha-inicial A to --folha-final B of one printout, to the PDF
// file. Folhas that no longer come out as printed are printed only with
// --mesmo-assim.
int ComandoReimprimir(const Argumentos &args)
{
    int folha = 0, primeira = 0, ultima = 0;
    if (!LeFolha(args, QStringLiteral("--folha"), folha) || !LeFolha(args, QStringLiteral("--folha-inicial"), primeira)
        || !LeFolha(args, QStringLiteral("--folha-final"), ultima) || !ExigePdf(args)
        || !LeCodigoLivro(args, QStringLiteral("--livro")))
        return SaidaUso;
    if ((folha > 0) == (primeira > 0) || (ultima > 0 && primeira == 0)) {
        std::fputs("livro: informe --folha N (a impressão que tem a folha N) ou --folha-inicial A [--folha-final B].\n",
                   stderr);
        return SaidaUso;
    }
    if (ultima > 0 && ultima < primeira) {
        std::fputs("livro: --folha-final antes de --folha-inicial.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    const QString pdf = args.valor(QStringLiteral("--pdf"));
    s.ui.confirmaTudo = args.tem(QStringLiteral("--mesmo-assim"));
    ResultadoReimpressao r;
    if (!ExecutaComando(s.ui, [&] {
            r = ReimprimeEmissao(*s.dm, *s.rm, s.ui,
                                 {args.valor(QStringLiteral("--livro")).trimmed(), folha, primeira, ultima, pdf});
        }))
        return SaidaFalha;
    if (!r.concluida()) {
        s.ui.mostraMensagem(r.motivo == MotivoReimpressao::Diferente
                                ? r.texto + QStringLiteral(" Para imprimir assim mesmo: --mesmo-assim.")
                                : r.texto);
        return r.motivo == MotivoReimpressao::OutraEstacao ? SaidaFalha : SaidaComFalhas;
    }
    std::printf("Segunda via: %s.\n", TextoFolhas(r.primeira, r.ultima).toUtf8().constData());
    InformaPdf(pdf);
    return SaidaOk;
}
