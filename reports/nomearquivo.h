#pragma once
// The name proposed for a report saved to a file: the report and the book it
// belongs to. The book: "Livro-<book code>-<period of its lines>.pdf", for
// example "Livro-001-2026-11.pdf"; the terms: "TermoAbertura-<book code>.pdf".
#include <QString>

class TDM;

// `relatorio` is the report's name ("rpt_LivroRMG"). The book's code and period
// come from the store's LIVROSC lines, the terms' code from its DADOSGER row.
// Without them (no lines, no row, no database) the name says what it can.
QString NomeArquivoRelatorio(TDM &dm, const QString &relatorio);
