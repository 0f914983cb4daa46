#pragma once
// One preparation at a time in the whole database, whatever the store: the
// lock is an update of RMG_TRAVA's one row held uncommitted by a transaction
// that does not wait, so a run killed midway loses its connection and the lock
// with it. Its holder says who it is in RMG_DETENTOR, under its own
// transaction's number, written as soon as the lock is taken: a station
// refused the lock is told the engine's number of the transaction that holds
// it and names exactly that holder, never a dead run's.
#include <QDateTime>
#include <QString>
#include <optional>

class TDM;

struct DetentorTrava {
    QString loja, estacao, usuario;
    QDateTime desde;
    qint64 transacao = 0;
    bool identificado = false; // false: the holder never said who it is
    QString texto() const;     // " (estação 02, usuário ANA, loja ..., desde ...)"
};

class TravaPreparacao {
public:
    explicit TravaPreparacao(TDM &dm) : m_dm(dm) {}
    ~TravaPreparacao();
    TravaPreparacao(const TravaPreparacao &) = delete;
    TravaPreparacao &operator=(const TravaPreparacao &) = delete;

    // Takes the lock: nothing when taken, else who holds it.
    std::optional<DetentorTrava> toma();
    // Lets other stations prepare again (nothing when not held).
    void libera();
    bool tomada() const { return m_tomada; }

private:
    TDM &m_dm;
    bool m_tomada = false;
    qint64 m_transacao = 0;
};
