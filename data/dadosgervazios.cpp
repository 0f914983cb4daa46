#include "data/dadosgervazios.h"
#include "data/clientdataset.h"
#include "data/firebird.h"

#include <QStringList>

bool DadosGerTemDados(ClientDataSet &dadosGer)
{
    for (int i = 0; i < dadosGer.FieldCount(); ++i) {
        const Campo &c = dadosGer.Fields(i);
        // Decides whether a DADOSGER row holds data, and deletes the rows of one CNPJ that hold
        // none. DadosGerTemDados looks only at the current row of a dataset already loaded,
        // skipping CGC and CODIGOLIVRO. ApagaDadosGerVazios reads the table's columns from the
        // system tables and builds a single DELETE whose conditions require every column but CGC
        // to be empty, with the CNPJ as its one parameter.
        if (c.FieldName() == QLatin1String("CGC") || c.FieldName() == QLatin1String("CODIGOLIVRO") || c.IsNull())
            continue;
        const bool texto = c.tipo() == TipoCampo::Texto || c.tipo() == TipoCampo::TextoFixo;
        // Any non-null value that is not text counts as data, even a zero; text counts only when
        // it has a character other than blanks.
        if (!texto || !c.AsString().trimmed().isEmpty())
            return true;
    }
    return false;
}

int ApagaDadosGerVazios(ConexaoFirebird &conexao, const QString &cnpj)
{
    // The columns as the database has them: another program's column with a
    // value keeps the row as well.
    const ResultadoConsulta colunas = conexao.consulta(
        QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf "
                       "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "where rf.RDB$RELATION_NAME = 'DADOSGER' order by rf.RDB$FIELD_POSITION"));
    QStringList vazias{QStringLiteral("CGC = ?")};
    for (const QList<QVariant> &l : colunas.linhas) {
        const QString nome = l.value(0).toString();
        if (nome == QLatin1String("CGC"))
            continue;
        // Each name is quoted, with embedded quotes doubled, so it is matched exactly as the
        // system table stores it.
        const QString coluna = QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                               + QLatin1Char('"');
        // CHAR, VARCHAR, CSTRING: blanks compare equal to the empty text.
        const int tipo = l.value(1).toInt();
        vazias << (tipo == 14 || tipo == 37 || tipo == 40 ? QStringLiteral("coalesce(%1, '') = ''").arg(coluna)
                                                          : QStringLiteral("%1 is null").arg(coluna));
    }
    // The conditions are joined with AND; if CGC were the table's only column, every row of that
    // CNPJ would be deleted.
    return conexao.executa(QStringLiteral("DELETE FROM DADOSGER WHERE ") + vazias.join(QStringLiteral(" AND ")),
                           ValoresSql{cnpj});
}
