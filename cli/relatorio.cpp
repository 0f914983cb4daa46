#include "cli/relatorio.h"
#include "cli/comandos.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/interfaceusuario.h"

// A report written to the PDF; the exit status from what the command did.
int Relatorio(const Argumentos &args, const std::function<FeitoDoRelatorio(TDM &, TRM &, const QString &)> &comando)
{
    if (!ExigePdf(args))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    const QString pdf = args.valor(QStringLiteral("--pdf"));
    FeitoDoRelatorio feito;
    if (!ExecutaComando(s.ui, [&] { feito = comando(*s.dm, *s.rm, pdf); }))
        return SaidaFalha;
    switch (feito.resultado) {
    case ResultadoRelatorio::Recusado:
        return SaidaComFalhas; // and told why (a book without folhas for its pages, a term refused)
    case ResultadoRelatorio::SemRelatorio:
        s.ui.mostraMensagem(QStringLiteral("O projeto de relatórios não tem este relatório; nada foi gravado."));
        return SaidaComFalhas;
    case ResultadoRelatorio::Apresentado:
        break;
    }
    InformaPdf(pdf);
    return feito.livroIncompleto ? SaidaComFalhas : SaidaOk;
}
