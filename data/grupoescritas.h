#pragma once
// The writes of many rows sent to the database as one statement: an EXECUTE
// BLOCK of one fixed shape, prepared once per connection, that reads its rows
// from one text parameter and writes them in the order they came, each as the
// dataset's own statement would (the same rows, values and order, so a
// trigger of another program sees the same sequence). The engine commits the
// block as one statement: a group is written whole or not at all, and a
// refusal of any of its rows leaves none of them.
//
// Over a network each statement is a round trip; a group is one, whatever it
// holds, so a month's marks and book lines cost a few dozen of them.
//
// The block writes what a book's preparation writes: the booked marks of
// orders, formulas and components, a formula's number or clear (the number
// only while the formula has none), and new book lines. Any other change is
// not taken (aceita() says so) and goes by itself.
#include "config/erros.h"
#include "data/firebird.h"
#include <QByteArray>
#include <QList>
#include <QString>

// One row's write as a group sends it.
struct EscritaDeLinha {
    QString tabela;
    bool insercao = false;
    ValoresSql chave;   // update: the key's values as read, in the table's key order
    QStringList colunas; // the columns written (an insertion: those not NULL)
    ValoresSql valores;  // their values, as the database takes them
    // Update of PEDIFORM: only while the formula has no number (CODLIVRO is
    // null): a formula numbered meanwhile by another program is not written
    // over, and the group is refused.
    bool soSemNumero = false;
};

struct ResultadoGrupo {
    bool aceito = false;
    // The writes whose rows the database holds otherwise than written (a
    // trigger, a default): their rows are to be read again.
    QList<int> alteradas;
    QString erro; // why the database refused the group
    CausaErro causa = CausaErro::Outra;
    // A lock past the timeout: the place of the write that waited for it (-1: not known).
    int escritaRecusada = -1;
};

class GrupoDeEscritas {
public:
    explicit GrupoDeEscritas(ConexaoFirebird &conexao) : m_conexao(conexao) {}

    // Whether this write can go in a group: its table, its columns and its
    // values are among those the block writes.
    bool aceita(const EscritaDeLinha &escrita);
    // Appends a write accepted by aceita().
    void acrescenta(const EscritaDeLinha &escrita);

    bool vazio() const { return m_escritas.isEmpty(); }
    const QList<EscritaDeLinha> &escritas() const { return m_escritas; }
    // The size of the block's parameter so far (bytes).
    qsizetype tamanho() const { return m_dados.size(); }
    // Past this a caller sends what it has at its next whole unit (an order).
    static constexpr qsizetype kLimiarEnvio = 24000;
    // What one block takes at most; a larger group is refused unsent.
    static constexpr qsizetype kCapacidade = 32000;

    // Sends the writes as one statement and empties the group. A refusal
    // (the database's, a formula numbered meanwhile, a group too large)
    // leaves the database as it was; an error that ends any run (the
    // connection, a cancel) is raised.
    ResultadoGrupo envia();
    void descarta();

    // Whether new book lines can go in a group: the table gives no column a
    // default (an insertion alone leaves a NULL column out, a group's sends
    // it). Asked of the database once.
    bool aceitaInsercoes();

    // Groups sent by this process so far (for measurements).
    static quint64 enviados();

    // The block's text: one shape, whatever the group holds.
    static const QString &textoDoBloco();
    // An insertion of the group as the statement it is alone, bringing back
    // the columns `retorno` names: a group refused is written line by line.
    static ComandoAplicacao comandoSozinho(const EscritaDeLinha &insercao, const QString &retorno);

private:

    ConexaoFirebird &m_conexao;
    QList<EscritaDeLinha> m_escritas;
    QByteArray m_dados;
    int m_insercoesAceitas = -1; // -1: not asked yet
};
