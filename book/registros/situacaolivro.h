#pragma once
// How far the volume is: folhas used, its first record, when it is due at the
// sanitary authority (three months after its first record, or at once when it
// is full) and whether that date has passed; the gaps and overlaps of its
// folhas; the values of the closing term.
#include "book/registros/emissoes.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDM;
struct LivroDaLoja;

struct SituacaoFolhas {
    QString codigo;
    int folhasDoLivro = 0; // 0: no limit
    int folhasUsadas = 0;  // the last folha given
    int proximaFolha = 1;
    QDate primeiroRegistro, ultimoRegistro; // first and last date the printouts cover
    QDate vencimento;                        // invalid while nothing is printed
    bool completo = false;
    bool vencido = false;
    QString texto() const;
};
SituacaoFolhas SituacaoDoLivro(TDM &dm, const QDate &hoje);
// The same for the store's book as the caller read it.
SituacaoFolhas SituacaoDoLivro(TDM &dm, const LivroDaLoja &livro, const QDate &hoje);
SituacaoFolhas SituacaoDoLivro(const QString &codigo, int folhasDoLivro, int proximaFolha,
                               const QList<EmissaoLivro> &emissoes, const QDate &hoje);

// Folhas no printout was given between two printouts, and folhas given twice.
QStringList LacunasESobreposicoes(const QList<EmissaoLivro> &emissoes);

// The closing term's values: the folhas used (1 to the last folha given) and
// the first and last date of the book's printouts.
QHash<QString, QVariant> ValoresDoTermo(TDM &dm, const LivroDaLoja &livro);
