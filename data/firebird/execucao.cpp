// Running statements: a direct write, a selection walked row by row, an apply
// run of a dataset's changes.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include <ibase.h>
#include <QElapsedTimer>
#include <algorithm>

using namespace Firebird;

LinhasAlteradas ConexaoFirebird::executa(const QString &sql, const ValoresSql &valores)
{
    conecta();
    ++d->execucoes;
    ++d->enviados;
    if (d->registro)
        d->registro->append(sql);
    d->ultimaEscrita = nullptr;
    const QByteArray texto = ParaWin1252(sql);
    QElapsedTimer relogio;
    for (int tentativa = 0;; ++tentativa) {
        relogio.start();
        StatusDaChamada st(d->master);
        ITransaction *tr = nullptr;
        bool novo = true;
        try {
            tr = d->transacaoParaEscrever(st, esperaBloqueio());
            ComandoPreparado *c = d->prepara(st, tr, texto, novo);
            const MensagemEntrada &m = d->mensagem(st, *c, valores);
            QByteArray entrada = d->preenche(st, tr, m, valores);
            QByteArray saida(int(c->tamSaida), '\0');
            c->stmt->execute(&st, tr, m.meta, entrada.data(), c->infoSaida.isEmpty() ? nullptr : c->saida,
                             c->infoSaida.isEmpty() ? nullptr : saida.data());
            // Committed by the engine as it ended; its count is asked for only when read.
            d->ultimaEscrita = c;
            return LinhasAlteradas(this, d->execucoes);
        } catch (const FbException &e) {
            const CausaErro causa = causaDaEscrita(e.getStatus(), relogio.elapsed(), esperaBloqueio());
            d->descartaAposRecusa();
            if (d->repeteObsoleto(e, texto, novo, tentativa))
                continue;
            throw d->erroDoComando(e, sql, causa);
        }
    }
}

void ConexaoFirebird::percorre(const QString &sql, const ValoresSql &valores,
                               const std::function<void(const QList<ColunaResultado> &)> &colunas,
                               const std::function<void(const QList<QVariant> &)> &porLinha)
{
    conecta();
    ++d->execucoes;
    ++d->enviados;
    if (d->registro)
        d->registro->append(sql);
    // The writes' transaction is held only while writes follow each other: a
    // selection ends it (its statements are committed already), so that a
    // connection between runs holds no transaction open.
    d->encerraEscrita();
    const QByteArray texto = ParaWin1252(sql);
    for (int tentativa = 0;; ++tentativa) {
        StatusDaChamada st(d->master);
        ITransaction *tr = nullptr;
        IResultSet *cursor = nullptr;
        bool novo = true;
        bool entregou = false;
        bool propria = false;
        try {
            // The monitoring tables are a snapshot taken once per
            // transaction: a statement that reads them runs in its own, in a
            // rehearsal too. Other selections of a rehearsal run in its
            // transaction, which sees its own writes.
            propria = texto.contains("MON$");
            tr = propria    ? d->inicia(st, false, esperaBloqueio())
                 : d->ensaio ? d->ensaio
                             : d->transacaoDeLeitura(st, esperaBloqueio());
            ComandoPreparado *c = d->prepara(st, tr, texto, novo);
            const MensagemEntrada &m = d->mensagem(st, *c, valores);
            QByteArray entrada = d->preenche(st, tr, m, valores);
            QByteArray buffer(int(c->tamSaida), '\0');
            unsigned char *b = reinterpret_cast<unsigned char *>(buffer.data());
            QList<QVariant> linha;
            if (c->temCursor) {
                cursor = c->stmt->openCursor(&st, tr, m.meta, entrada.data(), c->saida, 0);
                entregou = true;
                if (colunas)
                    colunas(c->colunas);
                while (cursor->fetchNext(&st, b) == IStatus::RESULT_OK) {
                    d->leLinha(st, tr, *c, b, linha);
                    porLinha(linha);
                }
                cursor->close(&st);
                cursor = nullptr;
            } else {
                // A statement without a cursor (EXECUTE PROCEDURE, ... RETURNING): one row.
                c->stmt->execute(&st, tr, m.meta, entrada.data(), c->saida, b);
                entregou = true;
                if (colunas)
                    colunas(c->colunas);
                if (!c->infoSaida.isEmpty()) {
                    d->leLinha(st, tr, *c, b, linha);
                    porLinha(linha);
                }
            }
            if (propria)
                tr->commit(&st);
            return;
        } catch (const FbException &e) {
            d->descarta(cursor, propria ? tr : nullptr);
            if (!propria)
                d->descartaLeitura();
            // Rows already handed on are not handed again.
            if (!entregou && d->repeteObsoleto(e, texto, novo, tentativa))
                continue;
            throw d->erroDoComando(e, sql, causaDe(e.getStatus()));
        } catch (...) {
            d->descarta(cursor, propria ? tr : nullptr);
            if (!propria)
                d->descartaLeitura();
            throw;
        }
    }
}

ResultadoConsulta ConexaoFirebird::consulta(const QString &sql, const ValoresSql &valores)
{
    ResultadoConsulta res;
    percorre(
        sql, valores, [&](const QList<ColunaResultado> &c) { res.colunas = c; },
        [&](const QList<QVariant> &l) { res.linhas.append(l); });
    return res;
}

void ConexaoFirebird::aplica(QList<ComandoAplicacao> &comandos)
{
    if (comandos.isEmpty())
        return;
    conecta();
    ++d->execucoes;
    d->enviados += quint64(comandos.size());
    if (d->registro)
        for (const ComandoAplicacao &c : std::as_const(comandos))
            d->registro->append(c.sql);
    StatusDaChamada st(d->master);
    bool recusada = false;
    try {
        // Each change is committed by the engine as its statement ends, as
        // the direct writes are; a refused one leaves the others in place.
        ITransaction *tr = d->transacaoParaEscrever(st, esperaBloqueio());
        for (ComandoAplicacao &c : comandos) {
            const QByteArray texto = c.sqlBanco.isEmpty() ? ParaWin1252(c.sql) : c.sqlBanco;
            c.retorno.clear();
            for (int tentativa = 0;; ++tentativa) {
                bool novo = true;
                QElapsedTimer relogio;
                relogio.start();
                try {
                    ComandoPreparado *cmd = d->prepara(st, tr, texto, novo);
                    const MensagemEntrada &m = d->mensagem(st, *cmd, c.valores);
                    QByteArray entrada = d->preenche(st, tr, m, c.valores);
                    QByteArray saida(int(cmd->tamSaida), '\0');
                    const bool retorna = !cmd->infoSaida.isEmpty();
                    cmd->stmt->execute(&st, tr, m.meta, entrada.data(), retorna ? cmd->saida : nullptr,
                                       retorna ? saida.data() : nullptr);
                    // A write that brings its row back found it when the row
                    // came back (its columns include the key, never NULL):
                    // no round trip of its own to ask for the count.
                    if (retorna)
                        d->leLinha(st, tr, *cmd, reinterpret_cast<const unsigned char *>(saida.constData()),
                                   c.retorno);
                    const bool achou = retorna ? std::any_of(c.retorno.cbegin(), c.retorno.cend(),
                                                             [](const QVariant &v) { return !v.isNull(); })
                                               : cmd->stmt->getAffectedRecords(&st) == 1;
                    if (c.exigeUmaLinha && !achou) {
                        c.retorno.clear();
                        c.aceito = false;
                        c.erro = QStringLiteral("Record not found or changed by another user");
                        c.causa = CausaErro::Outra;
                    } else {
                        c.aceito = true;
                    }
                    break;
                } catch (const FbException &e) {
                    if (d->repeteObsoleto(e, texto, novo, tentativa))
                        continue;
                    const EFirebirdError falha =
                        d->erroDoComando(e, c.sql, causaDaEscrita(e.getStatus(), relogio.elapsed(), esperaBloqueio()));
                    c.aceito = false;
                    c.erro = falha.mensagem();
                    c.causa = falha.causa();
                    recusada = true;
                    break;
                }
            }
        }
        if (recusada)
            d->descartaAposRecusa();
    } catch (const FbException &e) {
        d->descartaAposRecusa();
        for (ComandoAplicacao &c : comandos)
            c.aceito = false;
        d->lanca(e);
    }
}

int ConexaoFirebird::linhasDaExecucao(quint64 execucao)
{
    if (!d->anexo || execucao != d->execucoes || !d->ultimaEscrita)
        throw EFirebirdError(QStringLiteral("The count of changed rows was not read before the next statement"));
    StatusDaChamada st(d->master);
    try {
        return int(d->ultimaEscrita->stmt->getAffectedRecords(&st));
    } catch (const FbException &e) {
        d->lanca(e);
    }
}

LinhasAlteradas::operator int() const { return m_conexao->linhasDaExecucao(m_execucao); }
