/*
 * Checks single command-line options before any session opens. Each function writes its own
 * refusal to standard error and returns false, so callers only turn false into an exit status. An
 * optional option that is absent counts as accepted and leaves the caller's variable as it was.
 */
#include "cli/opcoes.h"
#include "book/registros/gravacaolivro.h"
#include "cli/argumentos.h"
#include "config/arquivocompartilhado.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include <QDir>
#include <cstdio>

// A missing date is a refusal here, unlike the absent folha or book code below. TentaStrToDate
// decides which DD/MM/AAAA texts are accepted.
bool LeData(const Argumentos &args, const QString &opcao, QDate &data)
{
    if (!args.tem(opcao)) {
        std::fprintf(stderr, "livro: falta %s DD/MM/AAAA.\n", opcao.toUtf8().constData());
        return false;
    }
    if (!TentaStrToDate(args.valor(opcao), data)) {
        std::fprintf(stderr, "livro: data inválida em %s: \"%s\" (use DD/MM/AAAA).\n", opcao.toUtf8().constData(),
                     args.valor(opcao).toUtf8().constData());
        return false;
    }
    return true;
}

bool LeFolha(const Argumentos &args, const QString &opcao, int &folha)
{
    // Absent: `folha` keeps what the caller put in it. This is why callers start it at 0 and read
    // 0 as "not given".
    if (!args.tem(opcao))
        return true;
    if (!TentaStrToInt(args.valor(opcao), folha) || !FolhaNoLimite(folha)) {
        std::fprintf(stderr, "livro: %s deve ser um número de folha de %d a %d: \"%s\".\n",
                     opcao.toUtf8().constData(), kFolhaMinima, kFolhaMaxima, args.valor(opcao).toUtf8().constData());
        return false;
    }
    return true;
}

bool ExigePdf(const Argumentos &args)
{
    const QString pdf = args.valor(QStringLiteral("--pdf"));
    // A --pdf given with an empty value is refused just like a missing one.
    if (pdf.isEmpty()) {
        std::fputs("livro: informe o arquivo com --pdf ARQUIVO.\n", stderr);
        return false;
    }
    // Checked as it is typed: a name that can take no PDF (a FIFO, a device,
    // a folder, a folder that takes no new file) refuses the command before
    // anything is prepared or recorded.
    if (const QString motivo = VerificaGravacao(pdf); !motivo.isEmpty()) {
        std::fprintf(stderr, "livro: --pdf %s\n", ComCaminho(pdf, motivo).toUtf8().constData());
        return false;
    }
    return true;
}

void InformaPdf(const QString &arquivo)
{
    std::printf("Relatório gravado em %s\n", QDir::toNativeSeparators(arquivo).toUtf8().constData());
}

bool LeCodigoLivro(const Argumentos &args, const QString &opcao)
{
    if (!args.tem(opcao))
        return true;
    // Only checks the code. It is not handed back, so callers read the option's value again.
    if (const ResultadoGravacaoLivro r = ConfereCodigoLivro(args.valor(opcao)); r.recusada()) {
        std::fprintf(stderr, "livro: %s: %s\n", opcao.toUtf8().constData(), r.texto.toUtf8().constData());
        return false;
    }
    return true;
}
