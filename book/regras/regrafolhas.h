#pragma once
// The rule of a bound volume's folhas, a pure function of the book, its
// printouts and the period: a book code names one volume, and every printed
// period of that code fills its next folhas, in order.
//
// Against the book's latest printout (the one that ends furthest into the
// volume):
//   - no printout yet, or a period that begins after the latest one ends:
//     the next folhas;
//   - a period that begins on the day the latest one began: printed again on
//     the latest's folhas, and it replaces that printout;
//   - anything else (a period that begins before the latest one ends) is
//     refused before anything is deleted, unless the pharmacist starts the
//     folhas again at a folha N: every printout from folha N on is then
//     replaced by this one. N may not fall inside a printout (only on its
//     first folha or after its last).
// The pages of a printout must also fit the folhas the volume has left.
#include "book/registros/emissoes.h"
#include <QDate>
#include <QList>
#include <optional>
#include <vector>

enum class MotivoFolhas {
    Nenhum,
    PeriodoAnterior,  // begins before the latest printout ends: restart the folhas to print it
    RecomecoNoMeio,   // the restart folha falls inside a printout
    RegistroDefeituoso, // a record of the book cannot be trusted
};

struct DecisaoFolhas {
    MotivoFolhas motivo = MotivoFolhas::Nenhum;
    int primeiraFolha = 0;
    // The printouts from this folha on are replaced (0: none).
    int substituiDesde = 0;
    // The first number of the earliest printout replaced (0: none).
    qint64 primeiroNumeroSubstituido = 0;
    // The printout the refusal is about.
    std::optional<EmissaoLivro> emissao;
    // The folha to offer when the period comes before the latest printout.
    int folhaSugerida = 0;
    QString texto; // why, in Portuguese; empty when it may go on

    bool recusada() const { return motivo != MotivoFolhas::Nenhum; }
};

// `proximaFolha`: the book's next folha (ProximaFolha); `recomeco` > 0: the
// pharmacist starts the folhas again at that folha.
DecisaoFolhas DecideFolhas(const QString &codigo, const QList<EmissaoLivro> &emissoes, int proximaFolha,
                           const QDate &inicio, const QDate &fim, int recomeco);

// The latest printout of a book: the one that ends furthest into the volume.
std::optional<EmissaoLivro> UltimaEmissao(const QList<EmissaoLivro> &emissoes);

// The folhas a printout may reach: the volume's, or without a limit (0) the
// last folha any book has.
int LimiteDeFolhas(int folhasDoLivro);

// The fit of a laid-out printout in a volume of `folhasDoLivro` folhas (0: no
// limit but the last folha, 999999) starting at `primeiraFolha`: the last date whose lines all end on a
// page that still has a folha, given each line's date and the page it ends
// on. `cabe` is true when every page has a folha.
struct EncaixeFolhas {
    bool cabe = true;
    int folhasLivres = 0;
    QDate ultimaDataQueCabe; // invalid when not even the first date fits
};
EncaixeFolhas EncaixaFolhas(int folhasDoLivro, int primeiraFolha, int paginas, const std::vector<QDate> &dataDaLinha,
                            const std::vector<int> &paginaDaLinha);
