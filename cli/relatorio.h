#pragma once
// What the report subcommands (mostrar, the two terms) share: the --pdf file
// checked, the session opened, the report asked of the core with the file as
// its destination, and the exit status from what the core did.
#include "book/relatorios/livronatela.h"
#include <QString>
#include <functional>

struct Argumentos;
class TDM;
class TRM;

// What a report command did, and whether the book it showed was said to be
// incomplete.
struct FeitoDoRelatorio {
    ResultadoRelatorio resultado = ResultadoRelatorio::SemRelatorio;
    bool livroIncompleto = false;
};

// `comando` gets the PDF file to write.
int Relatorio(const Argumentos &args, const std::function<FeitoDoRelatorio(TDM &, TRM &, const QString &)> &comando);
