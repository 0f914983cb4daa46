#pragma once
// The book check as the pharmacist reads it, the same in the window and in
// `livro verificar`: the store, the book content, the period checked, the
// problems table, the volume's folhas (used, first record, due date) and the
// gaps and overlaps of the printouts' folhas.
#include "book/registros/verificacao.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDM;

struct RelatorioVerificacao {
    QString loja;     // "Loja: 11.222.333/0001-44"
    QString conteudo; // which formulas the book takes
    QString periodo;  // "Período: 01/11/2026 a 30/11/2026", or why there is none
    QList<ProblemaLivro> problemas;
    QString folhas;      // folhas used, first record, due date
    QStringList lacunas; // gaps and overlaps of the printouts' folhas

    // Nothing found: neither a problem nor a gap or overlap.
    bool limpo() const { return problemas.isEmpty() && lacunas.isEmpty(); }
    int achados() const { return int(problemas.size() + lacunas.size()); }
    // Every section, in order, as plain text.
    QString texto() const;
};

// Checks the store's book (VerificaLivro over the period, the missing ends
// taken as it takes them) and gathers the sections.
RelatorioVerificacao RelatorioDoLivro(TDM &dm, std::optional<QDate> inicio, std::optional<QDate> fim,
                                      const QDate &hoje);
