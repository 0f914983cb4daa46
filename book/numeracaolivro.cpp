#include "book/numeracaolivro.h"
#include "config/globais.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"

qint64 MaiorNumeroDoLivro(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const QString livro = codigo.trimmed();
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select (select max(NUMEROFINAL) from RMG_EMISSOES where LOJA = ? and CODLIVRO = ?), "
                       "(select max(CODLIVRO) from PEDIFORM where LIVRO = ?) from RDB$DATABASE"),
        {CnpjLoja, livro, livro});
    qint64 maior = 0;
    if (!r.linhas.isEmpty())
        for (const QVariant &v : r.linhas.first())
            if (!v.isNull())
                maior = std::max(maior, v.toLongLong());
    return maior;
}

qint64 ProximoNumeroDoLivro(TDM &dm, const QString &codigo)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL from DADOSGER where CGC = ?"), {CnpjLoja});
    qint64 inicial = 0;
    if (!r.linhas.isEmpty() && r.linhas.first().value(0).toString().trimmed() == codigo.trimmed())
        inicial = r.linhas.first().value(1).toLongLong();
    return ProximoNumero(inicial, MaiorNumeroDoLivro(dm, codigo));
}
