#pragma once
// A connection to a Firebird database through the client library's OO API:
// WIN1252, dialect 3, role. Every transaction is read committed (record
// version) and waits for a locked row up to the connection's lock wait,
// except the held lock transaction. A connection keeps at most these open:
// - one write transaction started with autocommit, held while writes follow
//   each other: the engine commits every direct write and every statement of
//   an apply run as it ends, in one round trip; a selection ends it;
// - one read-only transaction shared by the selections, which the engine
//   keeps pre-committed, so it holds nothing back; renewed now and then;
// - the no-wait transaction of executaRetendo, open until liberaRetida(),
//   that holds the locks of the rows it changed (the preparation's lock);
// - during a rehearsal (iniciaEnsaio), one write transaction, never committed,
//   in which every statement but executaRetendo's runs, rolled back at its end.
// Each call takes a status of the client library and disposes of it. Every
// distinct statement text is prepared once per connection and kept; its values
// go as parameters ('?' markers), texts in Windows-1252.
#include "config/erros.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// The kinds of value the system stores. A NULL is an invalid QVariant; the
// others hold QString (text), int (integer), double (double and decimal),
// QDate, QTime, QDateTime or QByteArray (BLOB).
enum class TipoCampo { Texto, TextoFixo, Inteiro, Decimal, Duplo, Data, Hora, DataHora, Blob };

struct ColunaResultado {
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 0; // characters of a text column
    int escala = 0;  // digits after the point of a decimal
};

struct ResultadoConsulta {
    QList<ColunaResultado> colunas;
    QList<QList<QVariant>> linhas;
};

// The values bound to a statement's '?' markers, in order. QString goes as
// Windows-1252 text, int/qlonglong as integers, double, QDate, QTime,
// QDateTime, QByteArray (raw bytes: a BLOB where the statement takes one);
// an invalid QVariant is NULL. The database converts each to the type the
// statement expects, as it does with a literal.
using ValoresSql = QList<QVariant>;

// A statement of an apply run and what became of it.
struct ComandoAplicacao {
    QString sql;
    ValoresSql valores;
    bool exigeUmaLinha = false; // an UPDATE/DELETE that must find its row
    bool aceito = false;
    QString erro;
    CausaErro causa = CausaErro::Outra;
    QList<QVariant> retorno; // the row a RETURNING clause gave back, when accepted
    QByteArray sqlBanco;     // `sql` as the database reads it, when the caller keeps it converted
};

// How long a write waits for a row that another transaction holds before the
// database gives up with its lock time-out error.
constexpr int kEsperaBloqueioSegundos = 30;

class ConexaoFirebird;

// The rows a direct write changed. The server is asked only when the number
// is read, in a round trip of its own, so a write whose count nobody reads
// costs one round trip; it must be read before the connection runs another
// statement, after which reading it fails.
class LinhasAlteradas {
public:
    operator int() const;

private:
    friend class ConexaoFirebird;
    LinhasAlteradas(ConexaoFirebird *conexao, quint64 execucao) : m_conexao(conexao), m_execucao(execucao) {}
    ConexaoFirebird *m_conexao;
    quint64 m_execucao;
};

class ConexaoFirebird {
public:
    explicit ConexaoFirebird(QString nome);
    ~ConexaoFirebird();
    ConexaoFirebird(const ConexaoFirebird &) = delete;
    ConexaoFirebird &operator=(const ConexaoFirebird &) = delete;

    const QString &nome() const { return m_nome; }

    // The connection's parameter list; keys match whatever their letter case
    // ("DataBase" replaces a stored "Database").
    void defineParametro(const QString &chave, const QString &valor);
    QString parametro(const QString &chave) const;
    QStringList parametros() const; // "Key=Value" lines

    // Name of the client library ("gds32.dll" or the one the location file names).
    QString bibliotecaCliente() const { return m_biblioteca; }
    void defineBibliotecaCliente(const QString &nome) { m_biblioteca = nome; }

    void conecta();
    void desconecta();
    bool conectada() const;

    // Executes one statement, committed by the engine as it ends (as in a
    // transaction of its own; in a rehearsal, not committed); returns the rows it changed.
    LinhasAlteradas executa(const QString &sql, const ValoresSql &valores = {});
    // Runs a SELECT and fetches every row: it sees what was committed when it
    // runs (in a rehearsal, the rehearsal's own writes as well).
    ResultadoConsulta consulta(const QString &sql, const ValoresSql &valores = {});
    // The same, handing each row to `porLinha` as it is fetched (nothing is
    // kept); `colunas` is called once, before the first row.
    void percorre(const QString &sql, const ValoresSql &valores,
                  const std::function<void(const QList<ColunaResultado> &)> &colunas,
                  const std::function<void(const QList<QVariant> &)> &porLinha);
    // Sends an apply run, each statement committed by the engine as it ends
    // (in a rehearsal, not committed): a statement the database refuses (or
    // that finds no row when it must) is marked and the others go on. A
    // column lost by a table of the program's own is CausaErro::ColunaPerdida.
    void aplica(QList<ComandoAplicacao> &comandos);

    // Seconds a write of this connection waits for a locked row (0: fails at
    // once); by default the process-wide value below.
    void defineEsperaBloqueio(int segundos) { m_esperaBloqueio = segundos; }
    int esperaBloqueio() const;
    // Process-wide default, kEsperaBloqueioSegundos unless changed (tests).
    static void defineEsperaBloqueioPadrao(int segundos);
    static int esperaBloqueioPadrao();

    // Abandons the statement this connection is running now, from another
    // thread (a signal-watching thread, for example): the running call fails
    // with the database's "operation was cancelled" (CausaErro::OperacaoCancelada).
    // Safe at any time; does nothing when the connection is not attached.
    void cancelaOperacao();
    // Every connection alive in the process, under a lock: none is destroyed
    // while `f` runs. Returns how many there were.
    static int paraCadaConexao(const std::function<void(ConexaoFirebird &)> &f);
    // cancelaOperacao() on every live connection; returns how many.
    static int cancelaTodasAsOperacoes();

    // Statements sent on this connection so far (each of an apply run
    // counted), and those prepared and kept by it (for measurements).
    quint64 comandosEnviados() const;
    int comandosPreparados() const;
    // While `registro` is set, the text of every statement sent on this
    // connection is appended to it, in order (a measurement of one command's
    // round trips); null stops it.
    void registraComandos(QStringList *registro);

    // What a caller checked once about the attached database (that the
    // program's own tables exist, for one), by a name of its choosing;
    // forgotten when the connection detaches, since it may attach elsewhere.
    bool conferido(const QString &oQue) const;
    void marcaConferido(const QString &oQue);

    // Executes one statement in a transaction that does not wait for another's
    // lock and stays open, holding the locks of the rows it changed, until
    // liberaRetida() or the end of the connection (a process that dies loses
    // its connection, so its locks go with it). One such transaction at a
    // time. Returns the rows changed; a conflict raises the database's error.
    int executaRetendo(const QString &sql);
    // Rolls the held transaction back; nothing when none is held.
    void liberaRetida();
    bool retendo() const;

    // A rehearsal: from iniciaEnsaio() to desfazEnsaio() every statement of
    // this connection (executa, consulta, percorre, aplica) runs in one
    // read-committed write transaction that waits for locks up to the
    // connection's lock wait and is never committed. The connection's own
    // selections see what the rehearsal wrote, no other connection does, and
    // desfazEnsaio() rolls all of it back; a connection that is lost or killed
    // leaves nothing either (the engine rolls the transaction back). A
    // statement refused inside a rehearsal is undone alone and the rehearsal
    // goes on. The held transaction of executaRetendo is not part of it. One
    // rehearsal at a time; disconnecting undoes it.
    void iniciaEnsaio();
    void desfazEnsaio(); // nothing when no rehearsal is open
    bool emEnsaio() const;

    // Where a database string goes: "host:path" to that server unchanged; an
    // empty host or a plain path to the embedded engine with the path mapped
    // under the platform root.
    static QString destinoBanco(const QString &banco);

    // Creates an empty database (WIN1252) at a database string; for set-up and tests.
    static void criaBanco(const QString &banco, const QString &usuario, const QString &senha);

private:
    friend class LinhasAlteradas;
    int linhasDaExecucao(quint64 execucao);
    struct Privado;
    QString m_nome;
    QList<QPair<QString, QString>> m_parametros;
    QString m_biblioteca = QStringLiteral("gds32.dll");
    int m_esperaBloqueio = -1; // -1: the process-wide default
    std::unique_ptr<Privado> d;
};

// A rehearsal for a scope: started by the constructor, undone by the destructor
// however the scope ends (an exception included).
class EnsaioConexao {
public:
    explicit EnsaioConexao(ConexaoFirebird &conexao) : m_conexao(conexao) { m_conexao.iniciaEnsaio(); }
    ~EnsaioConexao()
    {
        try {
            m_conexao.desfazEnsaio();
        } catch (...) {
        }
    }
    EnsaioConexao(const EnsaioConexao &) = delete;
    EnsaioConexao &operator=(const EnsaioConexao &) = delete;

private:
    ConexaoFirebird &m_conexao;
};

// Writes each value into a statement's '?' markers with LiteralSql (texts
// quoted, their quotes doubled): the statement as it reads for the user.
// Markers inside quoted text are left alone.
QString TextoComValores(const QString &sql, const ValoresSql &valores);

// Formats a value as an SQL literal: quoted text with doubled quotes, numbers
// with a point, dates 'yyyy-mm-dd', NULL. A decimal with its scale given is
// written with exactly that many digits, so that it equals the stored value.
QString LiteralSql(const QVariant &valor, TipoCampo tipo, int escala = -1);
