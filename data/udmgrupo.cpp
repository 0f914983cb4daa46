// The main data module's writes in groups: the hooks' changes and the run's
// numbers taken into the group, the group sent, and the rows brought in line
// with what the database took (or given back as they were).
#include "data/udm.h"
#include "config/erros.h"
#include "data/tabelas.h"
#include <utility>

void TDM::AgrupaEscritas(GrupoDeEscritas *grupo)
{
    if (m_grupo && !m_grupo->vazio())
        throw EDatabaseError(QStringLiteral("A group of writes was left unsent"));
    m_grupo = grupo;
    m_origens.clear();
}

void TDM::AbandonaGrupo() noexcept
{
    m_origens.clear();
    if (m_grupo)
        m_grupo->descarta();
    m_grupo = nullptr;
}

void TDM::DesfazGrupo()
{
    cdsPediform.Close();
    desfazGrupo();
}

bool TDM::agrupa(ClientDataSet &ds)
{
    const QList<ClientDataSet::MudancaPendente> mudancas = ds.MudancasPendentes();
    for (const ClientDataSet::MudancaPendente &m : mudancas)
        if (!m_grupo->aceita(m.escrita)) {
            if (m_grupo->vazio())
                return false;
            // The group's writes go first: this walk is done again without
            // a group, the rows given back as they were.
            for (const ClientDataSet::MudancaPendente &n : mudancas)
                m_origens.append({&ds, n.linha, n.antes});
            ds.AceitaSemGravar();
            throw GrupoRecusado{};
        }
    for (const ClientDataSet::MudancaPendente &m : mudancas) {
        m_grupo->acrescenta(m.escrita);
        m_origens.append({&ds, m.linha, m.antes});
    }
    ds.AceitaSemGravar();
    return true;
}

void TDM::AgrupaNumeracao(const EscritaDeLinha &escrita, const QList<QPair<QString, QVariant>> &valores)
{
    if (!m_grupo->aceita(escrita)) // a number or a book code a group cannot carry
        throw GrupoRecusado{};
    m_grupo->acrescenta(escrita);
    m_origens.append({&cdsPediform, cdsPediform.RecNo() - 1, {}});
    cdsPediform.AtualizaLinhaAtual(valores);
}

ResultadoGrupo TDM::EnviaGrupo()
{
    if (!m_grupo)
        return {true, {}, {}, CausaErro::Outra};
    // The formulas served now go back to the period's rows first: the group
    // holds all of their writes.
    cdsPediform.Close();
    const QList<EscritaDeLinha> escritas = m_grupo->escritas();
    ResultadoGrupo r;
    try {
        r = m_grupo->envia();
    } catch (...) {
        desfazGrupo();
        throw;
    }
    if (!r.aceito) {
        desfazGrupo();
        return r;
    }
    if (PeriodoServido *s = servidos().get())
        for (LinhasDoPeriodo *l : {s->formulas.get(), s->componentes.get()})
            if (l)
                l->confirmaPrevia();
    const QList<OrigemDaEscrita> origens = std::exchange(m_origens, {});
    // The rows a trigger (or a default) changed, read again table by table.
    QHash<ClientDataSet *, QList<ValoresSql>> relidas;
    for (int i : std::as_const(r.alteradas)) {
        if (i < 0 || i >= escritas.size())
            continue;
        const EscritaDeLinha &e = escritas[i];
        ValoresSql chave = e.chave;
        if (e.insercao)
            for (const QString &k : Tabela(e.tabela).chave)
                chave << e.valores.value(e.colunas.indexOf(k));
        QList<ValoresSql> &chaves = relidas[origens[i].ds];
        if (!chaves.contains(chave))
            chaves << chave;
    }
    for (auto it = relidas.cbegin(); it != relidas.cend(); ++it)
        releLinhas(*it.key(), it.value());
    return r;
}

// Rows of `ds`'s table read again by key, a few dozen a statement of one
// shape (the last key repeated to fill it), and taken into the dataset's rows
// and the period's.
void TDM::releLinhas(ClientDataSet &ds, const QList<ValoresSql> &chaves)
{
    constexpr int kPorLeitura = 50;
    const QString tabela = ds.TabelaDoResolvedor();
    const QStringList colunasChave = Tabela(tabela).chave;
    const QStringList retorno = ds.ListaRetorno().split(QStringLiteral(", "));
    QStringList uma;
    QList<int> posicoes;
    for (const QString &k : colunasChave) {
        uma << k + QStringLiteral(" = ?");
        posicoes << int(retorno.indexOf(k));
    }
    const QString condicao = QLatin1Char('(') + uma.join(QStringLiteral(" and ")) + QLatin1Char(')');
    const QString sql = QStringLiteral("select ") + ds.ListaRetorno() + QStringLiteral(" from ") + tabela
                        + QStringLiteral(" where ") + QStringList(kPorLeitura, condicao).join(QStringLiteral(" or "));
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += kPorLeitura) {
        ValoresSql valores;
        for (int j = 0; j < kPorLeitura; ++j)
            valores += chaves[qMin(inicio + j, chaves.size() - 1)];
        sqlcon1.percorre(sql, valores, nullptr, [&](const QList<QVariant> &linha) {
            ValoresSql chave;
            for (int p : std::as_const(posicoes))
                chave << linha.value(p);
            tomaRelida(ds, chave, linha);
        });
    }
}

void TDM::tomaRelida(ClientDataSet &ds, const ValoresSql &chave, const QList<QVariant> &retorno)
{
    if (ds.Active())
        ds.TomaRetornoPorChave(chave, retorno);
    PeriodoServido *s = servidos().get();
    LinhasDoPeriodo *periodo = !s                     ? nullptr
                               : &ds == &cdsPediform ? s->formulas.get()
                               : &ds == &cdsCompedid ? s->componentes.get()
                                                      : nullptr;
    if (!periodo)
        return;
    const ValoresSql grupo = chave.mid(0, &ds == &cdsPediform ? 2 : 3);
    QList<QByteArray> linhas = periodo->linhas(grupo);
    for (QByteArray &l : linhas)
        if (ds.ChaveDaLinhaGuardada(l) == chave)
            l = ds.LinhaComRetorno(l, retorno);
    periodo->substitui(grupo, linhas);
}

// The group refused: the orders' rows as they were before it, and the rows
// served to the walk as they were read.
void TDM::desfazGrupo()
{
    for (qsizetype i = m_origens.size() - 1; i >= 0; --i) {
        const OrigemDaEscrita &o = m_origens[i];
        if (o.ds == &cdsPedidos && !o.antes.isEmpty() && cdsPedidos.Active())
            cdsPedidos.RepoeLinha(o.linha, o.antes);
    }
    m_origens.clear();
    if (m_grupo)
        m_grupo->descarta();
    if (PeriodoServido *s = servidos().get())
        for (LinhasDoPeriodo *l : {s->formulas.get(), s->componentes.get()})
            if (l)
                l->descartaPrevia();
}
