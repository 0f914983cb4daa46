#include "data/detalhesdoperiodo.h"
#include "config/erros.h"

LinhasDoPeriodo::LinhasDoPeriodo(ConexaoFirebird &conexao, const QString &tabela, const QString &campos,
                                 const QStringList &chave, const QDate &inicio, const QDate &fim)
{
    // Through the orders' dates, then the table's key: the rows of each order
    // come as its own selection by key brings them. The left join keeps the
    // orders the outer stream (the table is never scanned whole); an order
    // without rows gives one row of NULLs, left out.
    QStringList qualificados;
    for (const QString &c : campos.split(QStringLiteral(", ")))
        qualificados << QStringLiteral("d.") + c.trimmed();
    const QString sql = QStringLiteral("select ") + qualificados.join(QStringLiteral(", ")) + QStringLiteral(" from PEDIDOS p left join ")
                        + tabela
                        + QStringLiteral(" d on d.ESTACAO = p.ESTACAO and d.NPEDIDO = p.NPEDIDO where p.DATAPEDIDO between ? and ?");
    QList<int> indices;
    conexao.percorre(
        sql, {inicio, fim},
        [&](const QList<ColunaResultado> &colunas) {
            m_colunas = colunas;
            for (const QString &k : chave) {
                int achou = -1;
                for (int j = 0; j < colunas.size(); ++j)
                    if (colunas[j].nome.compare(k, Qt::CaseInsensitive) == 0)
                        achou = j;
                if (achou < 0)
                    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(k));
                indices << achou;
            }
        },
        [&](const QList<QVariant> &linha) {
            QList<QVariant> valores;
            for (int i : indices)
                valores << linha[i];
            if (valores.first().isNull())
                return;
            m_grupos[textoChave(valores)].append(linha);
        });
}

QString LinhasDoPeriodo::textoChave(const QList<QVariant> &valores)
{
    QString t;
    for (const QVariant &v : valores) {
        const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                            || v.typeId() == QMetaType::Double;
        QString texto = numero ? QString::number(v.toLongLong()) : v.toString();
        while (texto.endsWith(QLatin1Char(' '))) // the database's equality ignores trailing blanks
            texto.chop(1);
        t += texto + QChar(0x1f);
    }
    return t;
}

const QList<QList<QVariant>> &LinhasDoPeriodo::linhas(const QList<QVariant> &chave) const
{
    static const QList<QList<QVariant>> nenhuma;
    const auto it = m_grupos.constFind(textoChave(chave));
    return it == m_grupos.constEnd() ? nenhuma : *it;
}
