#pragma once
// The book assembly's look-ups of customers and purchased lots, answered from
// one read of each table per assembly instead of one statement per formula and
// per component (the customer look-up has no index to use). The answers are
// those the statements would give: the database's upper-casing of the name,
// its equality (trailing blanks do not count), then the assembly's own exact
// comparisons.
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

class TDM;

struct ClienteAchado {
    QString nome, fone, endereco, complemento, cidade, estado; // as the dataset reads them
};

class ConsultasDaMontagem {
public:
    explicit ConsultasDaMontagem(TDM &dm) : m_dm(dm) {}

    // The customers that "Select CamposClientes from CLIENTES where
    // (UPPER(NOME) = UPPER(<name>) and FONE = <phone>)" selects: how many, and
    // the first of them. Both names are upper-cased by the database, accented
    // letters too, so that "José D'Ávila" finds its own row. The database's error when CLIENTES cannot be
    // read (a look-up that fails), at every call.
    int clientes(const QString &nome, const QString &fone, ClienteAchado &primeiro);

    // The first purchase that "Select CamposCompras from COMPRAS where
    // COMPONENTE = .. and FORNECEDOR = .. and LOTE = .." selects, when its three
    // columns equal the component's exactly: its manufacture and expiry dates
    // (an empty one an invalid date). False when there is none.
    bool compra(const QString &componente, const QString &fornecedor, const QString &lote, QDate &fabricacao,
                QDate &validade);

private:
    struct Candidatos {
        int quantos = 0;
        ClienteAchado primeiro;
    };
    struct Compra {
        QString componente, fornecedor, lote;
        QDate fabricacao, validade;
    };
    void leClientes();
    // The database's UPPER, asked once with the customers; a name as it gives it.
    void leMaiusculas();
    QString maiusculasDoBanco(const QString &nome) const;
    void leCompras();

    TDM &m_dm;
    std::optional<QHash<QString, Candidatos>> m_clientes;
    std::optional<QString> m_erroClientes;
    QHash<QChar, QChar> m_maiusculas; // the database's UPPER, character by character
    std::optional<QHash<QString, Compra>> m_compras;
};

// The key under which the database finds a text equal: trailing blanks do not count.
QString ChaveIgualdadeSql(const QString &texto);
