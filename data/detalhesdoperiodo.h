#pragma once
// The details of a period's orders (formulas, components, items) read in one
// selection per table and handed to the navigation hooks, instead of one
// selection per order and per formula. The rows of one order or formula are
// those its own selection gives, in the same order: the storage order of the
// rows, as a selection through the table's key also delivers them.
#include "data/firebird.h"
#include <QDate>
#include <QHash>

class LinhasDoPeriodo {
public:
    // `campos` of `tabela` for the orders dated from `inicio` to `fim`,
    // grouped by the values of the key columns `chave` (ESTACAO, NPEDIDO, ...).
    LinhasDoPeriodo(ConexaoFirebird &conexao, const QString &tabela, const QString &campos, const QStringList &chave,
                    const QDate &inicio, const QDate &fim);

    const QList<ColunaResultado> &colunas() const { return m_colunas; }
    // The rows whose key columns hold these values (numbers as integers).
    const QList<QList<QVariant>> &linhas(const QList<QVariant> &chave) const;

private:
    static QString textoChave(const QList<QVariant> &valores);
    QList<ColunaResultado> m_colunas;
    QHash<QString, QList<QList<QVariant>>> m_grupos;
};
