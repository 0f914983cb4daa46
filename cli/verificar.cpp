#include "cli/comandos.h"
#include "book/relatorios/relatorioverificacao.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include <cstdio>
#include <optional>

// The book check: the whole volume, and the store's lines and the period's
// formulas. The period's ends are optional; what is missing comes from the
// store's last preparation or, without one, from the lines' first and last date.
int ComandoVerificar(const Argumentos &args)
{
    std::optional<QDate> inicio, fim;
    for (const auto &[opcao, data] : {std::pair{QStringLiteral("--inicio"), &inicio}, std::pair{QStringLiteral("--fim"), &fim}}) {
        if (!args.tem(opcao))
            continue;
        QDate d;
        if (!LeData(args, opcao, d))
            return SaidaUso;
        *data = d;
    }
    if (inicio && fim && *inicio > *fim) {
        std::fputs("livro: --inicio depois de --fim.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    RelatorioVerificacao relatorio;
    if (!ExecutaComando(s.ui, [&] { relatorio = RelatorioDoLivro(*s.dm, inicio, fim, QDate::currentDate()); }))
        return SaidaFalha;
    std::fputs(relatorio.texto().toUtf8().constData(), stdout);
    return relatorio.limpo() ? SaidaOk : SaidaComFalhas;
}
