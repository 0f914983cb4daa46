// The change log and its way back to the table: the pending rows sent as
// INSERT and UPDATE statements by the resolver, the refusals kept, and the
// re-read that follows.
#include "data/clientdataset.h"
#include "data/linhacompacta.h"
#include "config/erros.h"
#include "config/textos.h"
#include <algorithm>

int ClientDataSet::ChangeCount() const
{
    garanteLido();
    return int(m_pendentes.size());
}

// A value as the statement binds it: a decimal as text with exactly its
// scale's digits (the database converts it exactly, as it did the literal),
// a BLOB as its bytes.
QVariant ClientDataSet::valorParaBanco(const QVariant &v, const DefCampo &d) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (d.tipo == TipoCampo::Decimal && d.escala >= 0)
        return QString::number(v.toDouble(), 'f', d.escala);
    if (d.tipo == TipoCampo::Blob)
        return v.toByteArray();
    return v;
}

// The columns that find a row again: the key, or without one every column
// but the BLOBs.
const QList<int> &ClientDataSet::colunasDaCondicao(bool usaChave) const
{
    if (m_colunasDaCondicao.isEmpty())
        for (int i = 0; i < m_declarados.size(); ++i)
            if (usaChave ? m_indicesChave.contains(i) : m_declarados[i].tipo != TipoCampo::Blob)
                m_colunasDaCondicao << i;
    return m_colunasDaCondicao;
}

// The columns a write brings back: every declared one but the BLOBs, which
// keep the values the cache holds.
QString ClientDataSet::listaRetorno() const
{
    if (m_listaRetorno.isEmpty()) {
        QStringList nomes;
        for (const DefCampo &d : m_declarados)
            if (d.tipo != TipoCampo::Blob)
                nomes << d.nome;
        m_listaRetorno = nomes.join(QStringLiteral(", "));
    }
    return m_listaRetorno;
}

// A new row: its non-NULL columns.
ComandoAplicacao ClientDataSet::comandoInsercao(const Linha &l, const QString &retorno) const
{
    ComandoAplicacao c;
    const QList<QVariant> valores = DescompactaLinha(l.valores, m_declarados);
    QStringList nomes, marcadores;
    for (int k = 0; k < m_declarados.size(); ++k) {
        if (!valores[k].isValid() || valores[k].isNull())
            continue;
        nomes << m_declarados[k].nome;
        marcadores << QStringLiteral("?");
        c.valores << valorParaBanco(valores[k], m_declarados[k]);
    }
    c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(m_resolvedor.tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")))
            + retorno;
    return c;
}

// A changed row: compared as stored, only the changed columns are converted.
// The statement depends only on which columns changed and which of the row's
// finding columns are NULL: made once for each such form. False when nothing
// changed.
bool ClientDataSet::comandoAtualizacao(const Linha &l, bool usaChave, const QString &retorno, ComandoAplicacao &c)
{
    QByteArray forma(m_declarados.size(), '-');
    for (int k = 0; k < m_declarados.size(); ++k) {
        if (!MesmoValorCompacto(l.valores, l.originais, k, m_declarados)) {
            forma[k] = 'S';
            c.valores << valorParaBanco(ValorCompacto(l.valores, k, m_declarados), m_declarados[k]);
        }
    }
    if (!forma.contains('S'))
        return false;
    const QList<int> &condicao = colunasDaCondicao(usaChave);
    c.valores.reserve(c.valores.size() + condicao.size());
    forma.append('|');
    for (int k : condicao) {
        const QVariant v = ValorCompacto(l.originais, k, m_declarados);
        const bool nulo = !v.isValid() || v.isNull();
        forma.append(nulo ? 'N' : '=');
        if (!nulo)
            c.valores << valorParaBanco(v, m_declarados[k]);
    }
    auto comando = m_comandosAtualizacao.constFind(forma);
    if (comando == m_comandosAtualizacao.constEnd()) {
        QStringList atribuicoes, partes;
        for (int k = 0; k < m_declarados.size(); ++k)
            if (forma[k] == 'S')
                atribuicoes << m_declarados[k].nome + QStringLiteral(" = ?");
        for (int j = 0; j < condicao.size(); ++j)
            partes << m_declarados[condicao[j]].nome
                          + (forma[m_declarados.size() + 1 + j] == 'N' ? QStringLiteral(" IS NULL")
                                                                       : QStringLiteral(" = ?"));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(m_resolvedor.tabela, atribuicoes.join(QStringLiteral(", ")),
                                     partes.join(QStringLiteral(" AND ")))
                            + retorno;
        comando = m_comandosAtualizacao.insert(forma, {sql, ParaWin1252(sql)});
    }
    c.sql = comando->first;
    c.sqlBanco = comando->second;
    c.exigeUmaLinha = true;
    return true;
}

// The row as the database now holds it (defaults, triggers, fixed-length
// blanks), BLOBs as they were.
QByteArray ClientDataSet::comRetorno(const QByteArray &valores, const QList<QVariant> &retorno) const
{
    QList<QVariant> novos(m_declarados.size());
    QList<bool> substituir(m_declarados.size(), false);
    int r = 0;
    for (int k = 0; k < m_declarados.size() && r < retorno.size(); ++k) {
        const DefCampo &d = m_declarados[k];
        if (d.tipo == TipoCampo::Blob)
            continue;
        novos[k] = converte(retorno[r++], d.tipo, d.tamanho);
        substituir[k] = true;
    }
    return SubstituiNaLinha(valores, novos, substituir, m_declarados);
}

void ClientDataSet::TomaRetornoNaLinhaAtual(const QList<QVariant> &retorno)
{
    exigeAtivo();
    garanteLido();
    if (m_atual < 0 || m_atual >= m_linhas.size() || m_estado != EstadoDataSet::Navegacao)
        throw EDatabaseError(QStringLiteral("%1: no current row to update").arg(m_nome));
    tomaRetorno(m_atual, retorno);
}

void ClientDataSet::tomaRetorno(int linha, const QList<QVariant> &retorno)
{
    Linha &l = m_linhas[linha];
    l.valores = comRetorno(l.valores, retorno);
    if (!l.originais.isEmpty())
        l.originais = comRetorno(l.originais, retorno);
    m_alteradaDesdeAbertura = true;
    emit mudou();
}

// What the database did with each statement: the accepted rows as it holds
// them, the first refusal's reason kept. Returns how many were refused.
int ClientDataSet::tomaAplicados(const QList<ComandoAplicacao> &comandos, const QList<int> &linhas, bool retorna)
{
    int recusados = 0;
    for (int j = 0; j < comandos.size(); ++j) {
        Linha &l = m_linhas[linhas[j]];
        const ComandoAplicacao &c = comandos[j];
        if (c.aceito) {
            if (retorna && c.retorno.size() > 0)
                l.valores = comRetorno(l.valores, c.retorno);
            l.situacao = Situacao::Inalterada;
            l.originais.clear();
        } else {
            ++recusados;
            if (m_motivoRecusa.isEmpty()) {
                m_motivoRecusa = c.erro;
                m_causaRecusa = c.causa;
            }
        }
    }
    return recusados;
}

int ClientDataSet::ApplyUpdates()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    m_motivoRecusa.clear();
    m_causaRecusa = CausaErro::Outra;
    if (m_resolvedor.somenteLeitura)
        return 0;
    // Keyed rows come back with their writes; rows matched by every column are
    // re-read with the whole selection afterwards.
    const bool retorna = !m_indicesChave.isEmpty();
    if (retorna && m_clausulaRetorno.isEmpty())
        m_clausulaRetorno = QStringLiteral(" RETURNING ") + listaRetorno();
    const QString retorno = retorna ? m_clausulaRetorno : QString();
    QList<ComandoAplicacao> comandos;
    QList<int> linhasDosComandos;
    // Only the pending rows are looked at, in the order of the rows: a post on
    // a large selection (a year's orders, a book's lines) costs no more.
    std::sort(m_pendentes.begin(), m_pendentes.end());
    for (int i : std::as_const(m_pendentes)) {
        Linha &l = m_linhas[i];
        ComandoAplicacao c;
        if (l.situacao == Situacao::Inserida) {
            c = comandoInsercao(l, retorno);
        } else if (m_resolvedor.somenteInsercao) {
            continue;
        } else if (!comandoAtualizacao(l, retorna, retorno, c)) {
            l.situacao = Situacao::Inalterada; // changed back to what was read
            l.originais.clear();
            continue;
        }
        comandos.append(c);
        linhasDosComandos.append(i);
    }
    m_conexao.aplica(comandos);
    const int recusados = tomaAplicados(comandos, linhasDosComandos, retorna);
    m_pendentes.removeIf([this](int i) { return m_linhas[i].situacao == Situacao::Inalterada; });
    emit mudou();
    return recusados;
}

void ClientDataSet::posicionaPorChave(const QList<QVariant> &chaveAnterior, int posicaoAnterior)
{
    m_atual = -1;
    if (!chaveAnterior.isEmpty())
        for (int i = 0; i < m_linhas.size(); ++i)
            if (valoresChave(i) == chaveAnterior) {
                m_atual = i;
                break;
            }
    if (m_atual < 0 && !m_linhas.isEmpty())
        m_atual = qBound(0, posicaoAnterior, int(m_linhas.size()) - 1);
}

QList<QVariant> ClientDataSet::valoresChave(int linha) const
{
    QList<QVariant> chave;
    if (linha < 0 || linha >= m_linhas.size())
        return chave;
    for (int k : m_indicesChave)
        chave.append(valorNaLinha(linha, k));
    return chave;
}

void ClientDataSet::Refresh()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    if (ChangeCount() > 0)
        throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data"));
    const QList<QVariant> chave = m_indicesChave.isEmpty() ? QList<QVariant>() : valoresChave(m_atual);
    const int posicao = m_atual;
    const bool eof = m_eof;
    m_linhas = leLinhas(false);
    m_pendentes.clear();
    m_alteradaDesdeAbertura = true;
    posicionaPorChave(chave, posicao);
    m_eof = m_linhas.isEmpty() || (eof && m_atual == m_linhas.size() - 1);
    emit mudou();
}

void ClientDataSet::RefreshAposAplicar()
{
    exigeAtivo();
    garanteLido();
    finalizaPendente();
    if (ChangeCount() > 0) {
        // The refusal's own text, then the database's reason for the first
        // change it refused (a lock, a concurrent update, a key, a trigger).
        if (!m_motivoRecusa.isEmpty())
            throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data\r") + m_motivoRecusa,
                                 m_causaRecusa);
        throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data"));
    }
    if (m_indicesChave.isEmpty() || m_resolvedor.tabela.isEmpty())
        Refresh();
}
