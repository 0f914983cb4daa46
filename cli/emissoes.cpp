/*
 * Lists the store's book printouts as a table. The --livro code is checked before any session is
 * opened. The printouts are read inside ExecutaComando, and only when that read succeeds is the
 * store's CNPJ printed, followed by the table.
 */
#include "cli/comandos.h"
#include "book/registros/emissoes.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include "data/login.h"
#include "data/udm.h"
#include <cstdio>

// The record of the store's book printouts, as a table.
int ComandoEmissoes(const Argumentos &args)
{
    // A --livro that does not read ends with status 2 before any connection is made.
    if (!LeCodigoLivro(args, QStringLiteral("--livro")))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    QList<EmissaoLivro> emissoes;
    // The code is trimmed before the look-up; if the read fails, nothing is printed and the status
    // is 3.
    if (!ExecutaComando(s.ui, [&] { emissoes = EmissoesDaLoja(*s.dm, args.valor(QStringLiteral("--livro")).trimmed()); }))
        return SaidaFalha;
    std::printf("Loja: %s\n\n", FormataCnpj(CnpjLoja).toUtf8().constData());
    std::fputs(TabelaEmissoes(emissoes).toUtf8().constData(), stdout);
    return SaidaOk;
}
