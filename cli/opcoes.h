#pragma once
// The options of `livro` checked as they are typed, before a session opens:
// a date, a folha, a book code, the PDF file. A refusal is written to
// standard error and the subcommand ends with exit status 2.
#include <QDate>
#include <QString>

struct Argumentos;

// The date given with `opcao` (DD/MM/AAAA); false when missing or unreadable.
bool LeData(const Argumentos &args, const QString &opcao, QDate &data);
// A folha number given with an option, in the range a folha may take; true
// when the option is absent.
bool LeFolha(const Argumentos &args, const QString &opcao, int &folha);
// A book code given with an option: its length and characters, before
// anything is read (naming the limit otherwise); true when absent.
bool LeCodigoLivro(const Argumentos &args, const QString &opcao);
// The --pdf file, given and able to take a PDF.
bool ExigePdf(const Argumentos &args);
// "Relatório gravado em ...", on standard output.
void InformaPdf(const QString &arquivo);
