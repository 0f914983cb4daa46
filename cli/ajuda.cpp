/*
 * Builds the help text of `livro` from the subcommand table. A known subcommand name gives its
 * usage line wrapped at a fixed width, its description, the aligned option list, its notes and the
 * identification note. Any other name, including an empty one, gives the list of every subcommand
 * with its summary, followed by the exit statuses.
 */
#include "cli/ajuda.h"
#include "cli/subcomandos.h"
#include <QStringList>

namespace {
// The option list's columns: the option and its value, then what it does.
constexpr int kColunaDaAjuda = 23;
// This is the width a usage line may reach before it breaks. A single option wider than the space
// left still stays on a line by itself, because a break is only taken after the line's first part.
constexpr int kLarguraDoUso = 100;

// This text is appended to every subcommand's help. The --usuario option carries no help text of
// its own, so it is explained here once instead of in each option list.
const QString kIdentificacao = QStringLiteral(
    "\nIdentificação:\n"
    "  --usuario NOME       usuário do sistema (a senha é pedida no terminal, sem eco,\n"
    "                       ou lida da variável de ambiente LIVRO_SENHA)\n"
    "  Com o arquivo SaltaLiv.db na pasta do sistema, não há identificação.\n");

// An option with a value reads as "--inicio DD/MM/AAAA"; a switch reads as just its name,
// "--renumerar".
QString ComValor(const OpcaoDoSubcomando &o)
{
    return o.valor.isEmpty() ? o.nome : o.nome + QLatin1Char(' ') + o.valor;
}

// "Uso: livro preparar --inicio DD/MM/AAAA ... [--renumerar]", broken before
// the width with the options aligned.
QString LinhaDeUso(const SubcomandoLivro &s)
{
    // Continuation lines are indented with spaces to the width of this prefix, so wrapped options
    // line up under the first one.
    const QString inicio = QStringLiteral("Uso: livro %1 ").arg(s.nome);
    QString uso = inicio, linha = inicio;
    for (const OpcaoDoSubcomando &o : s.opcoes) {
        const QString parte = o.obrigatoria ? ComValor(o) : QLatin1Char('[') + ComValor(o) + QLatin1Char(']');
        // `linha` tracks only the current physical line, while `uso` accumulates the whole text.
        // For example, with the prefix "Uso: livro preparar " of 20 characters, a line already 90
        // long and a next part of 15 gives 105 > 100, so a break is taken first.
        if (linha.size() > inicio.size() && linha.size() + parte.size() > kLarguraDoUso) {
            // Trimming drops the trailing space before the newline is added.
            uso = uso.trimmed() + QLatin1Char('\n') + QString(inicio.size(), QLatin1Char(' '));
            linha = QString(inicio.size(), QLatin1Char(' '));
        }
        uso += parte + QLatin1Char(' ');
        linha += parte + QLatin1Char(' ');
    }
    return uso.trimmed() + QLatin1Char('\n');
}

QString ListaDeOpcoes(const SubcomandoLivro &s)
{
    QString lista;
    for (const OpcaoDoSubcomando &o : s.opcoes) {
        // Options without help text, such as --usuario, are left out of this list but still appear
        // in the usage line.
        if (o.ajuda.isEmpty())
            continue;
        const QStringList linhas = o.ajuda.split(QLatin1Char('\n'));
        // A negative field width left-aligns the option in 20 characters after two spaces. With
        // the space that follows, the help text starts at column 23, the same indent the
        // continuation lines use.
        lista += QStringLiteral("  %1").arg(ComValor(o), -(kColunaDaAjuda - 3)) + QLatin1Char(' ') + linhas.first()
                 + QLatin1Char('\n');
        // Each later line of a multi-line help is indented by the full column, so it aligns under
        // the first line's help text.
        for (const QString &l : linhas.mid(1))
            lista += QString(kColunaDaAjuda, QLatin1Char(' ')) + l + QLatin1Char('\n');
    }
    return lista;
}
} // namespace

QString TextoAjuda(const QString &subcomando)
{
    if (const SubcomandoLivro *s = SubcomandoDoLivro(subcomando)) {
        QString texto = LinhaDeUso(*s) + QLatin1Char('\n') + s->texto + QLatin1Char('\n');
        // The blank line and the list are added only when at least one option has help text.
        if (const QString opcoes = ListaDeOpcoes(*s); !opcoes.isEmpty())
            texto += QLatin1Char('\n') + opcoes;
        if (!s->notas.isEmpty())
            texto += QLatin1Char('\n') + s->notas + QLatin1Char('\n');
        return texto + kIdentificacao;
    }
    QString lista;
    // The general list uses the same column as the option list, so summaries align the way option
    // help does.
    for (const SubcomandoLivro &s : SubcomandosDoLivro())
        lista += QStringLiteral("  %1").arg(s.nome, -(kColunaDaAjuda - 3)) + QLatin1Char(' ') + s.resumo + QLatin1Char('\n');
    return QStringLiteral("Uso: livro SUBCOMANDO [opções]\n\n"
                          "Livro de Registro de Receituário Médico Geral, pela linha de comando.\n\n"
                          "Subcomandos:\n")
           + lista
           + QStringLiteral("\nUse \"livro SUBCOMANDO --help\" para as opções de cada um.\n\n"
                            "Saída: 0 feito; 1 feito, com falhas informadas; 2 uso incorreto ou data inválida;\n"
                            "3 falha na configuração, no banco de dados ou na identificação.\n");
}
