#include "reports/nomearquivo.h"
#include "config/erros.h"
#include "config/globais.h"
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

// The book code, or both ends when the lines come from more than one book.
QString Codigos(const QVariant &menor, const QVariant &maior)
{
    const QString a = ParteDoNome(menor.toString()), b = ParteDoNome(maior.toString());
    return a == b || b.isEmpty() ? a : a + QLatin1Char('_') + b;
}
}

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
