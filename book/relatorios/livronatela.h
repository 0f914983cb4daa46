#pragma once
// The book as last assembled, shown again ("Mostrar na Tela") on the folhas it
// was printed on: those of the recorded printout its lines are, or the book's
// next folhas. Pages past the volume's folhas are refused before any output.
#include <QString>

class TDM;
class TRM;
class InterfaceUsuario;

// What a report command did.
enum class ResultadoRelatorio {
    Apresentado,  // shown, printed or written
    SemRelatorio, // the report project has no such report: nothing shown, nothing said
    Recusado,     // not shown, and the user was told why
};

// Every report command names where its report goes: `arquivoPdf` empty is
// the preview (the window, which prints or saves from it); a name is a PDF
// file the core writes through the report module (the command line). A
// refusal writes nothing.

// The book query must have been run. Shows nothing (and says why) when the
// pages do not fit the volume.
ResultadoRelatorio ImprimeLivroComFolhas(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QString &relatorio,
                                         const QString &arquivoPdf = QString());

// The period's book assembled again for the store's book and shown (the
// window's Monta_Livros_por_Periodo_FB), under the preparations' lock (held
// elsewhere: nothing is done, and the user is told): nothing is numbered or
// recorded.
struct ResumoPreparacao;
class QDate;
void MontaEMostraLivro(TDM &dm, TRM &rm, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                       ResumoPreparacao &resumo);

// Why the terms may not be printed (a folha count no book has); empty when
// they may.
struct LivroDaLoja;
QString RecusaDosTermos(const LivroDaLoja &livro);
