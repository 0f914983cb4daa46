#include "data/detalhesdoperiodo.h"
#include "config/erros.h"
#include "data/clientdataset.h"
#include <QDir>
#include <QtEndian>
#include <cstring>
#include <utility>

namespace {
// Room left after each row of a group for what a walk writes into it (a mark
// of one letter, a book code and a number take 2, 4 and 4 bytes).
constexpr qsizetype kFolgaPorLinha = 16;

// A group in the file: the number of rows, then each row's length and bytes.
QByteArray Bloco(const QList<QByteArray> &linhas)
{
    qsizetype tamanho = 4;
    for (const QByteArray &l : linhas)
        tamanho += 4 + l.size();
    QByteArray b;
    b.reserve(tamanho);
    const auto poe = [&b](quint32 v) { b.append(reinterpret_cast<const char *>(&v), sizeof v); };
    poe(quint32(linhas.size()));
    for (const QByteArray &l : linhas) {
        poe(quint32(l.size()));
        b.append(l);
    }
    return b;
}

QList<QByteArray> Linhas(const QByteArray &bloco)
{
    const char *p = bloco.constData();
    const auto tira = [&p] {
        quint32 v;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    };
    QList<QByteArray> linhas;
    const quint32 n = tira();
    linhas.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        const quint32 tam = tira();
        linhas.append(QByteArray(p, tam));
        p += tam;
    }
    return linhas;
}
} // namespace

LinhasDoPeriodo::LinhasDoPeriodo(ConexaoFirebird &conexao, const QString &tabela, const QString &campos,
                                 const QStringList &chave, const QDate &inicio, const QDate &fim,
                                 ClientDataSet &destino, MemoriaDoPeriodo &memoria, const QString &alemDaChave)
    : m_memoriaLivre(memoria), m_arquivo(QDir::tempPath() + QStringLiteral("/receituario-periodo-XXXXXX"))
{
    // Through the orders' dates, then the table's key: the rows of each order
    // come as its own selection by key brings them, one order after another.
    // The left join keeps the orders the outer stream (the table is never
    // scanned whole); an order without rows gives one row of NULLs, left out.
    QStringList qualificados;
    for (const QString &c : campos.split(QStringLiteral(", ")))
        qualificados << QStringLiteral("d.") + c.trimmed();
    const QString sql = QStringLiteral("select ") + qualificados.join(QStringLiteral(", ")) + QStringLiteral(" from PEDIDOS p left join ")
                        + tabela
                        + QStringLiteral(" d on d.ESTACAO = p.ESTACAO and d.NPEDIDO = p.NPEDIDO")
                        + (alemDaChave.isEmpty() ? QString() : QStringLiteral(" and (") + alemDaChave + QLatin1Char(')'))
                        + QStringLiteral(" where p.DATAPEDIDO between ? and ?");
    QList<int> indices, origem;
    QString grupo;
    QList<QByteArray> doGrupo;
    const auto fechaGrupo = [&] {
        if (doGrupo.isEmpty())
            return;
        // A group met again further on (not the engine's way): its rows join those kept.
        QList<QByteArray> todas = m_grupos.contains(grupo) ? le(m_grupos.value(grupo)) : QList<QByteArray>();
        todas += doGrupo;
        grava(grupo, Bloco(todas));
        doGrupo.clear();
    };
    conexao.percorre(
        sql, {inicio, fim},
        [&](const QList<ColunaResultado> &colunas) {
            origem = destino.OrigemDasColunas(colunas);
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
            const QString k = textoChave(valores);
            if (k != grupo) {
                fechaGrupo();
                grupo = k;
            }
            doGrupo.append(destino.LinhaGuardada(linha, origem));
        });
    fechaGrupo();
}

LinhasDoPeriodo::~LinhasDoPeriodo() { m_memoriaLivre.livre += m_reservado; }

void LinhasDoPeriodo::falhaArquivo() const
{
    throw EInOutError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_arquivo.fileName()), m_arquivo.errorString()));
}

QByteArray LinhasDoPeriodo::leBytes(qint64 posicao, qsizetype tamanho)
{
    if (!m_emArquivo)
        return m_memoria.mid(posicao, tamanho);
    if (!m_arquivo.seek(posicao))
        falhaArquivo();
    const QByteArray bytes = m_arquivo.read(tamanho);
    if (bytes.size() != tamanho)
        falhaArquivo();
    return bytes;
}

void LinhasDoPeriodo::escreve(qint64 posicao, const QByteArray &bytes)
{
    const qint64 precisa = posicao + bytes.size();
    if (!m_emArquivo && precisa > m_reservado) {
        // Room grows by doubling, taken from what the period may still use.
        const qint64 novo = qMax(precisa, qMin(2 * m_reservado, m_reservado + m_memoriaLivre.livre));
        if (novo - m_reservado <= m_memoriaLivre.livre) {
            m_memoriaLivre.livre -= novo - m_reservado;
            m_reservado = novo;
            m_memoria.reserve(novo);
        } else {
            // Past what memory keeps: everything so far goes to the file, and
            // from now on the file holds the rows.
            if (!m_arquivo.open() || m_arquivo.write(m_memoria) != m_memoria.size())
                falhaArquivo();
            m_memoria = QByteArray();
            m_memoriaLivre.livre += m_reservado;
            m_reservado = 0;
            m_emArquivo = true;
        }
    }
    if (m_emArquivo) {
        if (!m_arquivo.seek(posicao) || m_arquivo.write(bytes) != bytes.size())
            falhaArquivo();
        return;
    }
    if (posicao == m_memoria.size())
        m_memoria.append(bytes);
    else
        m_memoria.replace(posicao, bytes.size(), bytes);
}

QList<QByteArray> LinhasDoPeriodo::le(const Trecho &t) { return Linhas(leBytes(t.posicao, t.tamanho)); }

void LinhasDoPeriodo::grava(const QString &chave, const QByteArray &bloco)
{
    // Appended with room for the marks and numbers a walk writes into its
    // rows (a few bytes a row), so that the rows written back usually fit in
    // place; the parse of a block ignores what follows its rows.
    const qsizetype linhas = bloco.isEmpty() ? 0 : qsizetype(qFromUnaligned<quint32>(bloco.constData()));
    escreve(m_fim, bloco + QByteArray(linhas * kFolgaPorLinha, '\0'));
    const qsizetype tamanho = bloco.size() + linhas * kFolgaPorLinha;
    m_grupos.insert(chave, {m_fim, qint32(tamanho)});
    m_fim += tamanho;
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

QList<QByteArray> LinhasDoPeriodo::linhas(const QList<QVariant> &chave)
{
    const QString k = textoChave(chave);
    if (!m_previa.isEmpty())
        if (const auto p = m_previa.constFind(k); p != m_previa.constEnd())
            return *p;
    const auto it = m_grupos.constFind(k);
    return it == m_grupos.constEnd() ? QList<QByteArray>() : le(*it);
}

void LinhasDoPeriodo::substituiNaPrevia(const QList<QVariant> &chave, const QList<QByteArray> &linhas)
{
    m_previa.insert(textoChave(chave), linhas);
}

void LinhasDoPeriodo::substitui(const QList<QVariant> &chave, const QList<QByteArray> &linhas)
{
    substituiTexto(textoChave(chave), linhas);
}

void LinhasDoPeriodo::confirmaPrevia()
{
    const QHash<QString, QList<QByteArray>> previa = std::exchange(m_previa, {});
    for (auto it = previa.cbegin(); it != previa.cend(); ++it)
        substituiTexto(it.key(), it.value());
}

void LinhasDoPeriodo::substituiTexto(const QString &k, const QList<QByteArray> &linhas)
{
    if (linhas.isEmpty() && !m_grupos.contains(k))
        return;
    const QByteArray bloco = Bloco(linhas);
    if (const auto it = m_grupos.constFind(k); it != m_grupos.constEnd() && bloco.size() <= it->tamanho) {
        // It fits where the group lies (a mark or a number taken into its rows): in place.
        if (leBytes(it->posicao, bloco.size()) != bloco)
            escreve(it->posicao, bloco);
        return;
    }
    grava(k, bloco);
}
