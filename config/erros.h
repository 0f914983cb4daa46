#pragma once
// Exception types of the system. Each carries the message the user reads and
// the class name that some messages quote ("Classe    : ...").
#include <QString>
#include <QByteArray>
#include <exception>

enum class Alheio;

// Where a database error came from, for the callers that act on it (name the
// locked order, stop quietly after a cancel, end a run that cannot go on) and
// for the sentence that tells the pharmacist what to check (ExplicaErroBanco,
// config/causaerro.h).
enum class CausaErro {
    Outra,
    EsperaDeBloqueioEsgotada, // a row stayed locked by another transaction past the lock timeout
    ConflitoDeAtualizacao,    // another transaction changed or deleted the row meanwhile
    OperacaoCancelada,        // the statement was abandoned from another thread
    ServidorSemResposta,      // no connection could be made: wrong address, server down, network
    ConexaoPerdida,           // the connection to the server went away (server stopped, network)
    AcessoRecusado,           // the server refused the database user or password
    BancoInacessivel,         // the database file cannot be opened (missing, permissions, not a database)
    DiscoDoBanco,             // the database's disk refused a write or a read (full, file too large, I/O)
    BancoEmUso,               // the local database is open in another program (embedded engine)
    FalhaInternaDoBanco,      // the engine's own failure (damaged database, internal error)
    DadosRecusados,           // the row's own data was refused (key, required column, size, trigger)
    ColunaPerdida,            // a table of the program's own (RMG_) lacks a column the program declares for it
};

class EErro : public std::exception {
public:
    explicit EErro(QString mensagem, CausaErro causa = CausaErro::Outra)
        : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()), m_causa(causa)
    {
    }
    const QString &mensagem() const { return m_mensagem; }
    virtual QString classe() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_utf8.constData(); }
    CausaErro causa() const { return m_causa; }
    bool esperaDeBloqueioEsgotada() const { return m_causa == CausaErro::EsperaDeBloqueioEsgotada; }

private:
    QString m_mensagem;
    QByteArray m_utf8;
    CausaErro m_causa;
};

#define RMG_DECLARA_ERRO(Nome)                                             \
    class Nome : public EErro {                                            \
    public:                                                                \
        using EErro::EErro;                                                \
        QString classe() const override { return QStringLiteral(#Nome); }  \
    };

RMG_DECLARA_ERRO(EConvertError)     // text that is not a number or a date
RMG_DECLARA_ERRO(EInOutError)       // a file that cannot be read or written
RMG_DECLARA_ERRO(EDatabaseError)    // the datasets' own errors
RMG_DECLARA_ERRO(EFirebirdError)    // errors reported by the Firebird client library
RMG_DECLARA_ERRO(EReportError)      // the report engine

// The general error report's record: appends the message, with date and time,
// to the error log under the platform root. Failures to write it are ignored.
void RegistraErro(const QString &classe, const QString &mensagem);

// Path of that log ("c:\torvenia\ErrosReceituario.log" mapped locally).
QString CaminhoLogErros();

// What the log says, in place of the earlier lines, when the file at its name
// was not the program's own (Alheio, config/arquivocompartilhado.h) and was
// replaced without being read.
QString AvisoLogAlheio(Alheio alheio);
