/*
 * Parses the command line against the subcommand table. The first argument is the subcommand
 * unless it starts with "--". Each argument after it must be a help switch, an option declared
 * with a value (written "--x=v" or "--x v") or a declared switch. The first error stops parsing,
 * and its text is left in `erro` alongside whatever had been read up to that point.
 */
#include "cli/argumentos.h"
#include "cli/subcomandos.h"

Argumentos LeArgumentos(const QStringList &args)
{
    Argumentos a;
    int i = 0;
    // A first argument beginning with "--" leaves the subcommand empty, so `livro --help` reaches
    // the general help.
    if (i < args.size() && !args[i].startsWith(QLatin1String("--")))
        a.subcomando = args[i++];
    const SubcomandoLivro *subcomando = SubcomandoDoLivro(a.subcomando);
    // An empty subcommand is not an error. With no table entry behind it, only the help switches
    // are accepted below.
    if (!a.subcomando.isEmpty() && !subcomando) {
        a.erro = QStringLiteral("Subcomando desconhecido: %1").arg(a.subcomando);
        return a;
    }
    QStringList comValor, semValor;
    // Options declared with an empty value placeholder are switches; all the others take a value.
    if (subcomando)
        for (const OpcaoDoSubcomando &o : subcomando->opcoes)
            (o.valor.isEmpty() ? semValor : comValor) << o.nome;
    for (; i < args.size(); ++i) {
        QString opcao = args[i];
        QString valor;
        bool temValor = false;
        // Only arguments starting with "--" that have text before an '=' are split, and the split
        // is at the first '='. For example, "--pdf=a=b.pdf" gives the value "a=b.pdf".
        if (const qsizetype igual = opcao.indexOf(QLatin1Char('=')); igual > 0 && opcao.startsWith(QLatin1String("--"))) {
            valor = opcao.mid(igual + 1);
            opcao = opcao.left(igual);
            temValor = true;
        }
        // The help switches are accepted with any subcommand or none, and any "=value" after them
        // is ignored.
        if (opcao == QLatin1String("--help") || opcao == QLatin1String("-h") || opcao == QLatin1String("--ajuda")) {
            a.ajuda = true;
        } else if (comValor.contains(opcao)) {
            if (!temValor) {
                if (i + 1 >= args.size()) {
                    a.erro = QStringLiteral("Falta o valor de %1.").arg(opcao);
                    return a;
                }
                // The next argument is taken as the value whatever it looks like, so "--pdf
                // --help" reads "--help" as the file name.
                valor = args[++i];
            }
            // If an option is repeated, the last value wins, because QHash::insert replaces an
            // existing key.
            a.valores.insert(opcao, valor);
        } else if (semValor.contains(opcao) && !temValor) {
            a.sinais << opcao;
        } else {
            // The error quotes the argument as typed, including any "=value".
            a.erro = QStringLiteral("Opção desconhecida: %1").arg(args[i]);
            return a;
        }
    }
    return a;
}
