/*
 * Shows the store's defective preparation mark and clears it only when --confirmar is given. The
 * option becomes the interface's answer to the question that LimpaMarcaDefeituosa asks. Each
 * outcome of that call maps to one exit status and to stdout or the message stream.
 */
#include "cli/comandos.h"
#include "book/registros/marcapreparacao.h"
#include "cli/sessao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include <cstdio>
#include <optional>

// The store's mark when its period is missing or reversed (every preparation
// refuses it): shown, and cleared only with --confirmar.
int ComandoLimparMarca(const Argumentos &args)
{
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    const QString confirmar = QStringLiteral("--confirmar");
    // Without --confirmar the question is answered no, which is what produces the Cancelada
    // outcome.
    s.ui.confirmaTudo = args.tem(confirmar);
    s.ui.opcaoQueConfirma = confirmar;
    ResultadoLimpezaMarca r;
    std::optional<MarcaPreparacao> marca;
    if (!ExecutaComando(s.ui, [&] {
            r = LimpaMarcaDefeituosa(*s.dm, s.ui);
            // The mark is read again only on cancellation, so its description can head the refusal
            // message.
            if (r.situacao == LimpezaMarca::Cancelada)
                marca = UltimaPreparacao(*s.dm);
        }))
        return SaidaFalha;
    switch (r.situacao) {
    case LimpezaMarca::Limpa:
        std::printf("%s\n", r.texto.toUtf8().constData());
        return SaidaOk;
    case LimpezaMarca::Cancelada:
        // With no mark found, only the instruction to confirm is shown.
        s.ui.mostraMensagem((marca ? TextoMarcaDefeituosa(*marca) + QLatin1Char(' ') : QString())
                            + QStringLiteral("A marca não foi limpa: confirme com livro limpar-marca --confirmar."));
        return SaidaComFalhas;
    case LimpezaMarca::SemDefeito:
        std::printf("%s\n", r.texto.toUtf8().constData());
        return SaidaOk;
    case LimpezaMarca::OutraEstacao:
        s.ui.mostraMensagem(r.texto);
        // A mark that belongs to another station is reported with status 3, as for a failure
        // outside the book.
        return SaidaFalha;
    }
    // Reached only for a situation that the switch does not list.
    return SaidaFalha;
}
