/*
 * Reads the store's DADOSGER row once into LivroDaLoja and checks its first number and folha count
 * against the configured ranges. configurado and defeitos judge what was read. DadosGerDoLivro
 * reopens DM.DadosGer on that saved row without a second query, and closes it only if it opened
 * it.
 */
#include "book/registros/livroloja.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/textos.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QStringList>

bool LivroDaLoja::configurado() const
{
    // An out-of-range NUMEROINICIAL fails here twice over: numeroInicial was forced to 0 and the
    // flag is set.
    return temLinha && !codigo.isEmpty() && numeroInicial > 0 && !numeroInvalido && !folhasInvalidas;
}

QString LivroDaLoja::defeitos() const
{
    QStringList l;
    if (numeroInvalido)
        l << QStringLiteral("O primeiro número do livro gravado (NUMEROINICIAL, o \"Nº Últ. Fórm.\" mais 1) é %1, "
                            "fora da faixa de 1 a %2.")
                 .arg(numeroGravado)
                 .arg(kNumeroMaximo);
    if (folhasInvalidas)
        l << QStringLiteral("A quantidade de folhas do livro (QDEFOLHAS) é %1, fora da faixa de 0 a %2.")
                 .arg(folhasGravadas)
                 .arg(kFolhasDoLivroMaximo);
    // Each defect becomes one line, joined by carriage returns; with no defect the result is an
    // empty string.
    return l.join(QLatin1Char('\r'));
}

QVariant LivroDaLoja::valor(const QString &coluna) const
{
    // Case-insensitive linear search of the result's column names; the first match wins.
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return linha.value(i);
    return QVariant();
}

LivroDaLoja LeLivroDaLoja(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(ComandoDadosGerDaLoja(), {CnpjLoja});
    LivroDaLoja l;
    if (r.linhas.isEmpty())
        return l;
    l.temLinha = true;
    l.linha = r.linhas.first();
    l.colunas = r.colunas;
    const QList<QVariant> c{l.valor(QStringLiteral("CODIGOLIVRO")), l.valor(QStringLiteral("NUMEROINICIAL")),
                            l.valor(QStringLiteral("QDEFOLHAS"))};
    l.codigo = TiraEspacos(Corta(c[0].toString(), 3));
    // An absent column keeps the defaults (0, not invalid). A stored value that toLongLong cannot
    // read is flagged, and its stored text is kept for the message.
    if (c[1].isValid()) {
        bool ok = false;
        const qint64 n = c[1].toLongLong(&ok);
        l.numeroInvalido = !ok || n < 1 || n > kNumeroMaximo;
        l.numeroGravado = c[1].toString();
        l.numeroInicial = l.numeroInvalido ? 0 : n;
    }
    if (c[2].isValid()) {
        bool ok = false;
        const qint64 f = c[2].toLongLong(&ok);
        l.folhasInvalidas = !ok || f < 0 || f > kFolhasDoLivroMaximo;
        l.folhasGravadas = c[2].toString();
        l.folhas = l.folhasInvalidas ? 0 : int(f);
    }
    return l;
}

DadosGerDoLivro::DadosGerDoLivro(TDM &dm, const LivroDaLoja &livro) : m_dm(dm)
{
    ClientDataSet &dados = dm.DadosGer;
    // While the configuration panel edits or inserts, nothing is touched and m_aberto stays false,
    // so the destructor leaves the panel's row open.
    if (dados.State() == EstadoDataSet::Edicao || dados.State() == EstadoDataSet::Insercao)
        return;
    dados.Close();
    QList<QByteArray> linhas;
    if (livro.temLinha)
        linhas << dados.LinhaGuardada(livro.linha, dados.OrigemDasColunas(livro.colunas));
    dados.AbreComLinhasGuardadas(ComandoDadosGerDaLoja(), {CnpjLoja}, linhas);
    m_aberto = true;
}

DadosGerDoLivro::~DadosGerDoLivro()
{
    if (m_aberto)
        m_dm.DadosGer.Close();
}
