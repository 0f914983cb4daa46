#pragma once
// Waiting on the database where a person waits: rows that another station
// holds make a write wait until they are free or the lock wait runs out.
#include <QObject>
#include <QString>

class ConexaoFirebird;
class QLabel;
class TFormLivros;

// How long the configuration panel's save waits for the store's row before
// it says that another station is changing it. The preparation run keeps the
// connection's own lock wait.
constexpr int kEsperaPainelConfigSegundos = 5;

// The line shown while the window waits.
inline const QString kTextoEsperaOutraEstacao =
    QStringLiteral("Aguarde... Se outra estação estiver usando estes dados, o sistema espera que ela termine.");

// While it lives: the busy cursor and a line at the bottom of the window,
// painted at once (nothing else is painted until the database answers). It
// ends when destroyed, when encerra() is called, or as soon as a dialog (a
// message, a preview) comes up.
class AvisoEspera : public QObject {
public:
    explicit AvisoEspera(TFormLivros &janela, const QString &texto = kTextoEsperaOutraEstacao);
    ~AvisoEspera() override;
    void encerra();
    // The line, made once per window (object name "LinhaEspera").
    static QLabel *linha(TFormLivros &janela);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    TFormLivros &m_janela;
    bool m_ativo = false;
};

// A connection's lock wait limited to `segundos` while it lives, then back to
// what it was.
class EsperaBloqueioLimitada {
public:
    EsperaBloqueioLimitada(ConexaoFirebird &conexao, int segundos);
    ~EsperaBloqueioLimitada();
    EsperaBloqueioLimitada(const EsperaBloqueioLimitada &) = delete;
    EsperaBloqueioLimitada &operator=(const EsperaBloqueioLimitada &) = delete;

private:
    ConexaoFirebird &m_conexao;
    int m_anterior;
    bool m_seguiaPadrao;
};
