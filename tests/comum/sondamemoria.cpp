/*
 * Measures how much the process's resident memory grows across a loop of statements on one
 * connection, after a warm-up run of the same loop.
 */
#include "comum/sondamemoria.h"
#include <QFile>
#include <unistd.h>

qint64 MemoriaResidenteKiB()
{
    // statm: total and resident pages.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    // The second field counts resident pages: 5000 pages of 4096 bytes give 5000 * 4 = 20000 KiB.
    // A missing field gives 0.
    return campos.size() > 1 ? campos[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void RodaComandos(ConexaoFirebird &conexao, int vezes)
{
    // Inserts the probe row only when it is absent, so repeated calls reuse the same row.
    if (conexao.consulta(QStringLiteral("select count(*) from LIVROSC where LOJA = 'SONDA'")).linhas[0][0].toInt() == 0)
        conexao.executa(QStringLiteral("insert into LIVROSC (LOJA, CODLIVRO, NUMERO) values ('SONDA', '001', 1)"));
    for (int i = 0; i < vezes; ++i) {
        // Even iterations select by a number cycling from 0 to 6; odd ones update row 1 with the
        // iteration number as text.
        if (i % 2 == 0)
            conexao.consulta(QStringLiteral("select NOMECLIENTE from LIVROSC where LOJA = 'SONDA' and NUMERO = ?"), {i % 7});
        else
            conexao.executa(QStringLiteral("update LIVROSC set NOMECLIENTE = ? where LOJA = 'SONDA' and NUMERO = 1"),
                            {QString::number(i)});
    }
}

Crescimento CrescimentoDeMemoria(ConexaoFirebird &conexao, int vezes)
{
    // The warm-up runs at least 2000 statements, or a tenth of vezes when that is larger: vezes
    // 50000 gives 5000.
    RodaComandos(conexao, qMax(2000, vezes / 10));
    Crescimento c;
    c.antesKiB = MemoriaResidenteKiB();
    RodaComandos(conexao, vezes);
    c.depoisKiB = MemoriaResidenteKiB();
    return c;
}
