#pragma once
// The mark a preparation leaves for its store (table RMG_PREPARACAO): who
// started it, on what period, and whether it wrote every line of the book. A
// run that stopped midway (a lost connection, a kill, a signal) leaves the
// mark unfinished, and the book is shown as incomplete until a preparation
// of the store ends.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class TDM;
class InterfaceUsuario;

struct MarcaPreparacao {
    QString loja, codigoLivro, estacao, usuario;
    QDate inicio, fim;
    QDateTime iniciada;
    QDateTime concluida; // invalid: the preparation did not end

    // What is wrong with the stored row (its period missing or reversed);
    // empty when it is sound. Such a mark stops every preparation of the
    // store until the pharmacist clears it (LimpaMarcaDefeituosa).
    QString defeito;

    bool terminou() const { return concluida.isValid(); }
};

// Written and committed right after the preparation's lock is taken, before
// anything is stored or deleted: the store's row, unfinished.
void MarcaInicioDaPreparacao(TDM &dm, const QString &codigoLivro, const QDate &inicio, const QDate &fim);
// Every line of the book is written: the store's row is finished.
void MarcaConclusaoDaPreparacao(TDM &dm);
// The store's row put back as it was before a preparation that failed before
// changing anything (`anterior` empty: the store had none).
void RestauraMarca(TDM &dm, const std::optional<MarcaPreparacao> &anterior);

// The store's last preparation (CnpjLoja); nothing when the store never prepared.
std::optional<MarcaPreparacao> UltimaPreparacao(TDM &dm);
// The most recent preparation of any store that has not ended, preferring
// another station's: who holds the lock, when a start is refused.
std::optional<MarcaPreparacao> PreparacaoEmCurso(TDM &dm);

// "A marca de preparação desta loja ... está com defeito: ..." naming the mark.
QString TextoMarcaDefeituosa(const MarcaPreparacao &marca);

// Clears the store's mark when it is defective, under the preparation's
// lock: the mark as it is now, after the pharmacist confirmed the one named
// by `marca`.
enum class LimpezaMarca { Limpa, SemDefeito, Cancelada, OutraEstacao };
struct ResultadoLimpezaMarca {
    LimpezaMarca situacao = LimpezaMarca::Limpa;
    QString texto; // what happened, in Portuguese
};
// Asks `ui` to confirm, naming the mark, and clears it; nothing is written
// without the yes.
ResultadoLimpezaMarca LimpaMarcaDefeituosa(TDM &dm, InterfaceUsuario &ui);

// "O livro desta loja está incompleto: ..." for an unfinished mark.
QString TextoLivroIncompleto(const MarcaPreparacao &marca);
// Before the book is shown: when the store's last preparation did not end,
// says so in a warning box and returns true.
bool AvisaSeLivroIncompleto(TDM &dm, InterfaceUsuario &ui);
