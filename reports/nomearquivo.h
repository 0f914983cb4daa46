#pragma once
// The name proposed for a report saved to a file: the report and the book it
// belongs to. The book: "Livro-<book code>-<period of its lines>.pdf", for
// example "Livro-001-2026-11.pdf"; the terms: "TermoAbertura-<book code>.pdf".
#include <QDate>
#include <QString>

class TDM;

// `relatorio` is the report's name ("rpt_LivroRMG"). The book's code and period
// come from the store's LIVROSC lines, the terms' code from its DADOSGER row.
// Lines that a recorded printout gave are named as that printout
// (NomeArquivoImpressao). Without them (no lines, no row, no database) the
// name says what it can.
QString NomeArquivoRelatorio(TDM &dm, const QString &relatorio);

// A printout of the book, told apart from the others: the code, the period
// asked (a whole month as "2026-11"), its folhas, and "segunda-via" for a
// second copy, as in "Livro-001-2026-11-01_a_2026-11-15-folhas-1_a_20.pdf".
QString NomeArquivoImpressao(const QString &codigo, const QDate &inicio, const QDate &fim, int primeiraFolha,
                             int ultimaFolha, bool segundaVia = false);
