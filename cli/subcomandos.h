#pragma once
// The one table of the subcommands of `livro`: each one's options, what runs
// it, and its help. The parser, the dispatch and the help all read it.
#include <QList>
#include <QString>

struct Argumentos;

struct OpcaoDoSubcomando {
    QString nome;        // "--inicio"
    QString valor;       // what it takes, as the help writes it ("DD/MM/AAAA"); empty: a switch
    bool obrigatoria;    // written without brackets in the usage line
    QString ajuda;       // its lines in the help's option list; empty: not listed
};

struct SubcomandoLivro {
    QString nome;                    // "preparar"
    QString resumo;                  // its line in the program's help
    QList<OpcaoDoSubcomando> opcoes; // in the order the usage line shows them; --usuario comes last
    QString texto;                   // the help between the usage line and the options
    QString notas;                   // the help after the options (may be empty)
    int (*executa)(const Argumentos &);
};

// Every subcommand, in the order the help lists them.
const QList<SubcomandoLivro> &SubcomandosDoLivro();
// The subcommand named `nome`, or none.
const SubcomandoLivro *SubcomandoDoLivro(const QString &nome);
