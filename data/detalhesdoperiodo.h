#pragma once
// The details of a period's orders (formulas, components, items) read in one
// selection per table and handed to the navigation hooks, instead of one
// selection per order and per formula. The rows of one order or formula are
// those its own selection gives, in the same order: the storage order of the
// rows, as a selection through the table's key also delivers them.
//
// The rows wait, in the form their dataset keeps them, in memory while they
// are few (a busy month's), past that in a private temporary file (created
// new, never through a link at its name, removed with the object): a year's
// details cost the process no more memory than where each group lies.
#include "data/firebird.h"
#include <QDate>
#include <QHash>
#include <QTemporaryFile>

class ClientDataSet;

// The memory the rows of one reading of a period may take, shared by its
// tables (formulas, components, items): two busy months fit; a year's rows
// go to the file.
struct MemoriaDoPeriodo {
    static constexpr qint64 kPadrao = 40 * 1024 * 1024;
    qint64 livre = kPadrao;
};

class LinhasDoPeriodo {
public:
    // `campos` of `tabela` for the orders dated from `inicio` to `fim`,
    // grouped by the values of the key columns `chave` (ESTACAO, NPEDIDO, ...),
    // kept as `destino` keeps its rows. `alemDaChave`: a further condition on
    // the table's rows (alias "d"), rows that fail it left out.
    LinhasDoPeriodo(ConexaoFirebird &conexao, const QString &tabela, const QString &campos, const QStringList &chave,
                    const QDate &inicio, const QDate &fim, ClientDataSet &destino, MemoriaDoPeriodo &memoria,
                    const QString &alemDaChave = QString());
    ~LinhasDoPeriodo();

    // The rows whose key columns hold these values (numbers as integers); an
    // order or formula of the period without rows has none.
    QList<QByteArray> linhas(const QList<QVariant> &chave);
    // The group's rows from now on: as the database holds them after a walk
    // wrote some of them.
    void substitui(const QList<QVariant> &chave, const QList<QByteArray> &linhas);
    // The same for a preview: kept beside the rows read, served instead of
    // them until DescartaPrevia, which leaves the rows as they were read.
    void substituiNaPrevia(const QList<QVariant> &chave, const QList<QByteArray> &linhas);
    void descartaPrevia() { m_previa.clear(); }
    // The rows kept beside become the rows (a group of writes the database took).
    void confirmaPrevia();

private:
    struct Trecho {
        qint64 posicao = 0;
        qint32 tamanho = 0;
    };
    static QString textoChave(const QList<QVariant> &valores);
    void substituiTexto(const QString &chave, const QList<QByteArray> &linhas);
    [[noreturn]] void falhaArquivo() const;
    QList<QByteArray> le(const Trecho &t);
    void grava(const QString &chave, const QByteArray &bloco);
    QByteArray leBytes(qint64 posicao, qsizetype tamanho);
    void escreve(qint64 posicao, const QByteArray &bytes);

    MemoriaDoPeriodo &m_memoriaLivre;
    QByteArray m_memoria; // the rows while they fit in memory
    qint64 m_reservado = 0; // the room taken from m_memoriaLivre for them
    bool m_emArquivo = false;
    QTemporaryFile m_arquivo;
    qint64 m_fim = 0;
    QHash<QString, Trecho> m_grupos;
    QHash<QString, QList<QByteArray>> m_previa;
};
