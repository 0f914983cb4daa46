#pragma once
// The store's book as its DADOSGER row gives it (CGC = CnpjLoja): the code of
// the current book, the number the pharmacist set for its first formula and
// its folhas, and the whole row. A command reads it once (a preparation once
// before its lock and once under it) and hands it to its steps: the checks,
// the report's header, the record of the printout and the end's check.
#include "data/firebird.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class TDM;

struct LivroDaLoja {
    bool temLinha = false;
    QString codigo;          // CODIGOLIVRO, without blanks at the ends
    qint64 numeroInicial = 0; // NUMEROINICIAL; 0 when empty
    int folhas = 0;          // QDEFOLHAS; 0 when empty: no limit
    bool folhasInvalidas = false;  // QDEFOLHAS negative or past the range a book may have
    bool numeroInvalido = false;   // NUMEROINICIAL outside the range of numbers
    QString folhasGravadas, numeroGravado; // QDEFOLHAS and NUMEROINICIAL as stored, to name them
    // The row as read, its columns in CamposDadosGer's order; empty without a row.
    QList<QVariant> linha;
    QList<ColunaResultado> colunas;

    // A column of the row as stored (invalid without a row or such a column).
    QVariant valor(const QString &coluna) const;

    // The stored values out of range, each named with its value; empty when none.
    QString defeitos() const;

    // A code and a first number (and a sane folha count): else the run would
    // number formulas that no book line can hold, or print a limit no book has.
    bool configurado() const;
};

// One statement (ComandoDadosGerDaLoja, the CNPJ bound).
LivroDaLoja LeLivroDaLoja(TDM &dm);

// DM.DadosGer opened on the row `livro` holds, as the store's selection
// opens it, for the report's header without reading the row again; closed
// when the returned guard goes. A row being edited (the configuration
// panel's) is left as it is.
class DadosGerDoLivro {
public:
    DadosGerDoLivro(TDM &dm, const LivroDaLoja &livro);
    ~DadosGerDoLivro();
    DadosGerDoLivro(const DadosGerDoLivro &) = delete;
    DadosGerDoLivro &operator=(const DadosGerDoLivro &) = delete;

private:
    TDM &m_dm;
    bool m_aberto = false;
};
