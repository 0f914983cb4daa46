#include "reports/nomearquivo.h"
#include "config/erros.h"
#include "config/globais.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"

#include <QDate>
#include <QStringList>

namespace {
// A piece of a file name: blanks and the characters file systems refuse become "_".
QString ParteDoNome(const QString &texto)
{
    QString parte;
    for (QChar c : texto.trimmed())
        parte += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
    return parte;
}

// The period of the book's lines: a month ("2026-11") or its first and last days.
QString Periodo(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return QString();
    if (inicio.year() == fim.year() && inicio.month() == fim.month())
        return inicio.toString(QStringLiteral("yyyy-MM"));
    return inicio.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_a_") + fim.toString(QStringLiteral("yyyy-MM-dd"));
}

// The period a printout was asked for: a whole month as the month.
QString PeriodoPedido(const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid() && fim.isValid() && inicio.day() == 1 && fim == inicio.addMonths(1).addDays(-1))
        return inicio.toString(QStringLiteral("yyyy-MM"));
    if (inicio.isValid() && fim.isValid())
        return inicio.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_a_") + fim.toString(QStringLiteral("yyyy-MM-dd"));
    return QString();
}

// The book code, or both ends when the lines come from more than one book.
QString Codigos(const QVariant &menor, const QVariant &maior)
{
    const QString a = ParteDoNome(menor.toString()), b = ParteDoNome(maior.toString());
    return a == b || b.isEmpty() ? a : a + QLatin1Char('_') + b;
}
}

namespace {
// The recorded printout whose book and numbers the store's lines are, as
// named by NomeArquivoImpressao; empty when none is (or cannot be read).
QString NomeDaImpressaoDasLinhas(TDM &dm, const QVariant &codigo)
{
    if (!codigo.isValid())
        return QString();
    try {
        GaranteTabelasProprias(dm.sqlcon1);
        const ResultadoConsulta e = dm.sqlcon1.consulta(
            QStringLiteral("select first 1 PERIODOINICIAL, PERIODOFINAL, FOLHAINICIAL, FOLHAFINAL from RMG_EMISSOES "
                           "where LOJA = ? and CODLIVRO = ? and NUMEROINICIAL = (select min(NUMERO) from LIVROSC where "
                           "LOJA = ?) and NUMEROFINAL = (select max(NUMERO) from LIVROSC where LOJA = ?) order by ID desc"),
            ValoresSql{CnpjLoja, codigo, CnpjLoja, CnpjLoja});
        if (e.linhas.isEmpty())
            return QString();
        const QList<QVariant> &x = e.linhas.first();
        return NomeArquivoImpressao(codigo.toString(), x.value(0).toDate(), x.value(1).toDate(), x.value(2).toInt(),
                                    x.value(3).toInt());
    } catch (const EErro &) {
        return QString();
    }
}
} // namespace

QString NomeArquivoRelatorio(TDM &dm, const QString &relatorio)
{
    const bool livro = relatorio.startsWith(QLatin1String("rpt_Livro"));
    QString nome = relatorio;
    if (nome.startsWith(QLatin1String("rpt_")))
        nome.remove(0, 4);
    if (nome == QLatin1String("LivroRMG"))
        nome = QStringLiteral("Livro"); // the general book is the book
    QStringList partes{ParteDoNome(nome.isEmpty() ? QStringLiteral("Relatorio") : nome)};
    // Bound as a value: the CNPJ goes as it is, quotes and all.
    const QString &loja = CnpjLoja;
    // The proposal is a convenience: when the data cannot be read, the
    // report's name alone.
    try {
        if (livro) {
            const ResultadoConsulta r = dm.sqlcon1.consulta(
                QStringLiteral("select min(CODLIVRO), max(CODLIVRO), min(DATA), max(DATA) from LIVROSC where LOJA = ?"),
                ValoresSql{loja});
            if (!r.linhas.isEmpty()) {
                const QList<QVariant> &l = r.linhas.first();
                // The lines of one recorded printout (its book and numbers): named as it.
                if (nome == QLatin1String("Livro") && l.value(0).isValid() && l.value(0) == l.value(1))
                    if (const QString impressao = NomeDaImpressaoDasLinhas(dm, l.value(0)); !impressao.isEmpty())
                        return impressao;
                partes << Codigos(l.value(0), l.value(1)) << Periodo(l.value(2).toDate(), l.value(3).toDate());
            }
        } else {
            const ResultadoConsulta r = dm.sqlcon1.consulta(
                QStringLiteral("select min(CODIGOLIVRO), max(CODIGOLIVRO) from DADOSGER where CGC = ?"), ValoresSql{loja});
            if (!r.linhas.isEmpty())
                partes << Codigos(r.linhas.first().value(0), r.linhas.first().value(1));
        }
    } catch (const EErro &) {
    }
    partes.removeAll(QString());
    return partes.join(QLatin1Char('-')) + QStringLiteral(".pdf");
}

QString NomeArquivoImpressao(const QString &codigo, const QDate &inicio, const QDate &fim, int primeiraFolha,
                             int ultimaFolha, bool segundaVia)
{
    QStringList partes{QStringLiteral("Livro"), ParteDoNome(codigo), PeriodoPedido(inicio, fim)};
    if (primeiraFolha > 0)
        partes << (primeiraFolha == ultimaFolha || ultimaFolha <= 0
                       ? QStringLiteral("folha-%1").arg(primeiraFolha)
                       : QStringLiteral("folhas-%1_a_%2").arg(primeiraFolha).arg(ultimaFolha));
    if (segundaVia)
        partes << QStringLiteral("segunda-via");
    partes.removeAll(QString());
    return partes.join(QLatin1Char('-')) + QStringLiteral(".pdf");
}
