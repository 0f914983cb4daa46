#pragma once
// The report commands, shared by the window's menu and the command-line
// front end: the book as last assembled, the opening and the closing term.
// Each goes where it is told (the preview, or a PDF file: book/relatorios/livronatela.h)
// and says what it did; the front ends choose the words and the exit status.
#include "book/relatorios/livronatela.h"

class TDM;
class TRM;

// "Mostrar na Tela": reads the store's lines again from LIVROSC (the book query)
// and executes the book report of the programme in use, under the store's header.
ResultadoRelatorio MostraLivroNaTela(TDM &dm, TRM &rm, const QString &arquivoPdf = QString());
// "Termo de Abertura": saves a pending edit of the general data first, then the
// opening term over the store's DADOSGER row.
ResultadoRelatorio ImprimeTermoAbertura(TDM &dm, TRM &rm, const QString &arquivoPdf = QString());
// "Termo de Encerramento": the same steps, then the closing term over the
// store's DADOSGER row (the store's term only, never another store's).
ResultadoRelatorio ImprimeTermoEncerramento(TDM &dm, TRM &rm, const QString &arquivoPdf = QString());
