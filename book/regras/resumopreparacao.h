#pragma once
// What a preparation did, told to the pharmacist at its end: the window shows
// it, `livro preparar` writes it to standard error.
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

struct ResumoPreparacao {
    bool concluida = false;      // the run reached its end (orders found, no stop)
    bool farmaciaDeMinas = false; // item lines instead of numbered formulas
    QString codigoLivro;
    QString conteudoLivro; // which formulas the book took, as the settings file gave it


    int formulasNumeradas = 0;
    qint64 primeiroNumeroDado = 0, ultimoNumeroDado = 0;
    int pedidosSemEndereco = 0; // passed over by the complete-address rule
    int numeradasPorOutro = 0;  // numbered by another program meanwhile: they kept that number

    int linhasGravadas = 0;
    qint64 primeiroNumeroLivro = 0, ultimoNumeroLivro = 0;
    int linhasRecusadas = 0;
    int linhasSemPrescricao = 0;    // numbered formulas without components: the line has no prescription
    int clientesNaoEncontrados = 0; // not exactly one customer: the order's address was used
    int consultasRecusadas = 0;     // look-ups the database refused (ErrosLivro.txt)
    int marcasRecusadas = 0;        // components whose booked mark the database refused

    int problemas = -1; // found by the book's check after the run; -1: not checked

    int primeiraFolha = 0, ultimaFolha = 0; // of this printout; 0: not printed
    bool dispostoNaPrevia = false; // the book printed is the layout of the lines worked out before the first write
    bool livroRecusado = false; // the lines are written, but the book was refused its folhas (full, earlier period)
    QString folhas; // the book's folhas used, of how many, and when it is due
    QString proximaFolha; // which folha the next printout starts at, and why
    QString arquivoGravado; // the PDF file the book was written to; empty: shown, or not written
    // How long each step took, in order (seconds): the benchmark prints them.
    QList<QPair<QString, double>> tempos;

    // Something the run met was left undone (a line, a mark or a look-up
    // refused): the pharmacist was told, and a front end says so in its result.
    bool comFalhas() const { return linhasRecusadas > 0 || consultasRecusadas > 0 || marcasRecusadas > 0; }

    void numeroDado(qint64 numero);
    void linhaGravada(qint64 numero);

    QString texto() const;
};
