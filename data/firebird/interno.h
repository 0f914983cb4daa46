#pragma once
// What the files of data/firebird/ share and nobody else sees: the
// connection's private state, the kept statements and the layouts of their
// messages, and the helpers that turn the client library's status into the
// system's errors.
#include "data/firebird.h"
#include <QHash>
#include <QSet>
#include <QMutex>
#include <firebird/Interface.h>

// ------------------------------------------------------------ the status of a call

// A status of the client library for one call, disposed when the call ends
// as the library's own examples do (a status never disposed is memory lost on
// every statement). Errors raise Firebird::FbException, which keeps a copy.
class StatusDaChamada : public Firebird::ThrowStatusWrapper {
public:
    explicit StatusDaChamada(Firebird::IMaster *master) : ThrowStatusWrapper(master->getStatus()) {}
    ~StatusDaChamada() { dispose(); }
    StatusDaChamada(const StatusDaChamada &) = delete;
    StatusDaChamada &operator=(const StatusDaChamada &) = delete;
};

// ------------------------------------------------------------ errors (errosbanco.cpp)

// The client library's own text for a status vector.
QString textoStatus(Firebird::IMaster *m, Firebird::IStatus *status);
// The cause the program acts on (a lock, a cancel, a conflict; otherwise Outra).
CausaErro causaDe(Firebird::IStatus *status);
// The same for a write that waited `msEsperados` for a lock of at most
// `esperaSegundos`: a conflict after the whole wait is the lock's time-out.
CausaErro causaDaEscrita(Firebird::IStatus *status, qint64 msEsperados, int esperaSegundos);
// A kept statement that the engine no longer runs (the tables it names were
// changed by another program): prepared again once.
bool comandoObsoleto(Firebird::IStatus *status);

// ------------------------------------------------------------ messages (mensagens.cpp)

TipoCampo tipoDe(unsigned tipoSql, int escala);

// A value's shape in an input message: the type sent, and for a text its
// capacity (so that a few messages serve every length).
struct Forma {
    char tipo; // N null, T text, I integer, D double, d date, t time, s timestamp, B blob
    unsigned capacidade = 0;
};
Forma formaDe(const QVariant &v, unsigned tipoDescrito);

struct MensagemEntrada {
    Firebird::IMessageMetadata *meta = nullptr;
    QList<unsigned> offsets, nulos;
    QList<Forma> formas;
    unsigned tamanho = 0;
};

struct InfoSaida {
    unsigned tipo, tam, offset, nulo;
    int escala;
};

// ------------------------------------------------------------ statements (comandos.cpp)

// A statement prepared once and kept: its described parameters and columns,
// and one input message layout per shape of values it was given.
struct ComandoPreparado {
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *entrada = nullptr;
    Firebird::IMessageMetadata *saida = nullptr;
    unsigned nEntrada = 0;
    QList<unsigned> tiposEntrada, charsetsEntrada, subtiposEntrada;
    QList<InfoSaida> infoSaida;
    QList<ColunaResultado> colunas;
    unsigned tamSaida = 0;
    bool temCursor = false;
    QHash<QByteArray, MensagemEntrada> mensagens;
    // The shape last used and its layout: a walk sends one shape after another.
    QByteArray ultimaAssinatura;
    MensagemEntrada ultimaMensagem;

    void libera(Firebird::IMaster *master);
};

// ------------------------------------------------------------ the connection's state

struct ConexaoFirebird::Privado {
    Firebird::IMaster *master = nullptr;
    Firebird::IAttachment *anexo = nullptr;
    QMutex travaAnexo; // the attachment's life against a cancel from another thread

    // Prepared statements by text, the most recently used last.
    static constexpr int kMaximoComandos = 256;
    QHash<QByteArray, ComandoPreparado *> comandos;
    QList<QByteArray> usoRecente;
    Firebird::ITransaction *retida = nullptr; // executaRetendo's open transaction

    // Every statement run counts here; the last direct write, whose changed
    // rows may still be asked for.
    quint64 execucoes = 0;
    quint64 enviados = 0; // statements sent, one per statement of an apply run
    QStringList *registro = nullptr; // registraComandos()
    ComandoPreparado *ultimaEscrita = nullptr;

    // Selections share one read-only read-committed transaction: each
    // statement in it sees what was committed when it runs, exactly as a
    // transaction of its own would, and the engine keeps such a transaction
    // pre-committed, so it holds nothing back. Renewed now and then, dropped on
    // any error.
    Firebird::ITransaction *leitura = nullptr;
    int usosLeitura = 0;
    static constexpr int kUsosPorLeitura = 2000;

    // Writes run in one held transaction started with isc_tpb_autocommit: the
    // engine commits every statement when it ends (what it changed is seen by
    // others and stays if the program dies the moment after), in one round
    // trip. Started again when the lock wait changes and now and then, ended by
    // the next selection, dropped on any error (a refused statement's own
    // changes are undone by the engine).
    Firebird::ITransaction *escrita = nullptr;
    int esperaEscrita = -1;
    int usosEscrita = 0;
    static constexpr int kUsosPorEscrita = 2000;

    // A rehearsal's one transaction (iniciaEnsaio): while it is open every
    // statement but executaRetendo's runs in it, and nothing is committed.
    Firebird::ITransaction *ensaio = nullptr;

    QSet<QString> conferidos; // marcaConferido's names, until the connection detaches

    // errosbanco.cpp
    QString erro(const Firebird::FbException &e) const;
    // The one helper that throws: the database's error as the system's, with its cause.
    [[noreturn]] void lanca(const Firebird::FbException &e) const;
    // The one helper that retries: true when the failed statement was a kept
    // one (`novo` false) that the engine no longer runs, on the first try; it
    // is forgotten, so the next try prepares it again.
    bool repeteObsoleto(const Firebird::FbException &e, const QByteArray &texto, bool novo, int tentativa);
    // A statement's failure as the system's error: `causa` and the engine's
    // text, except a column the engine does not know in a table of the
    // program's own that the statement names, which is said in Portuguese
    // (CausaErro::ColunaPerdida): the table lost a column it was created with.
    EFirebirdError erroDoComando(const Firebird::FbException &e, const QString &sql, CausaErro causa) const;

    // transacoes.cpp
    void encerra(Firebird::ITransaction *&tr) const; // commits and forgets it
    void descarta(Firebird::IResultSet *cursor, Firebird::ITransaction *tr) const;
    Firebird::ITransaction *transacaoDeLeitura(Firebird::ThrowStatusWrapper &st, int espera);
    void encerraLeitura();
    void descartaLeitura();
    Firebird::ITransaction *transacaoDeEscrita(Firebird::ThrowStatusWrapper &st, int espera);
    void encerraEscrita();
    void descartaEscrita();
    Firebird::ITransaction *inicia(Firebird::ThrowStatusWrapper &st, bool escrita, int espera);
    // The transaction of a write (the rehearsal's while one is open), and its
    // end after a refused statement: the held write transaction is dropped,
    // the rehearsal's kept (the engine undid the statement alone).
    Firebird::ITransaction *transacaoParaEscrever(Firebird::ThrowStatusWrapper &st, int espera);
    void descartaAposRecusa();

    // comandos.cpp
    void liberaComandos();
    void esquece(const QByteArray &texto);
    // The kept statement for a text, prepared now if needed.
    ComandoPreparado *prepara(Firebird::ThrowStatusWrapper &st, Firebird::ITransaction *tr, const QByteArray &texto,
                              bool &novo);

    // mensagens.cpp
    MensagemEntrada &mensagem(Firebird::ThrowStatusWrapper &st, ComandoPreparado &c, const ValoresSql &valores);
    QByteArray preenche(Firebird::ThrowStatusWrapper &st, Firebird::ITransaction *tr, const MensagemEntrada &m,
                        const ValoresSql &valores);
    QByteArray leBlob(Firebird::ThrowStatusWrapper &st, Firebird::ITransaction *tr, ISC_QUAD *id);
    // One fetched row, column by column as described.
    void leLinha(Firebird::ThrowStatusWrapper &st, Firebird::ITransaction *tr, const ComandoPreparado &c,
                 const unsigned char *b, QList<QVariant> &linha);
};
