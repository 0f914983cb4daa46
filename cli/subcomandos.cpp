/*
 * Holds the one static table of subcommands, built on first use and kept for the rest of the
 * program. It also finds an entry by name and runs it. Each entry ties a name to its options, its
 * help texts and the function that runs it, so adding a subcommand here also gives it parsing and
 * help. Dispatch looks the name up, calls the entry's function and then checks for a pending stop.
 * An unknown name never reaches a session: it ends with the usage status.
 */
#include "cli/subcomandos.h"
#include "cli/comandos.h"
#include "cli/interrupcao.h"
#include "cli/sessao.h"

namespace {
// Every subcommand logs in; the help explains it once, after the options.
const OpcaoDoSubcomando kUsuario{kOpcaoUsuario, QStringLiteral("NOME"), true, QString()};

// Each report subcommand uses this to describe its PDF in its own words. The option is always
// required and always takes ARQUIVO.
OpcaoDoSubcomando Pdf(const QString &ajuda) { return {QStringLiteral("--pdf"), QStringLiteral("ARQUIVO"), true, ajuda}; }

// Optional versions of --inicio and --fim, used only by verificar. preparar declares its own
// required pair with shorter help lines in its table entry.
const OpcaoDoSubcomando kInicioOpcional{QStringLiteral("--inicio"), QStringLiteral("DD/MM/AAAA"), false,
                                        QStringLiteral("primeiro dia do período (sem ele: a primeira data das linhas "
                                                       "do livro)")};
// Like kInicioOpcional: not written as required in the usage line, and its help says where the
// missing end comes from.
const OpcaoDoSubcomando kFimOpcional{QStringLiteral("--fim"), QStringLiteral("DD/MM/AAAA"), false,
                                     QStringLiteral("último dia do período (sem ele: a última data das linhas do "
                                                    "livro)")};
} // namespace

// Every options list in the table ends with kUsuario. It has an empty help, so it is written
// without brackets in the usage line but left out of the option list, and the help explains it
// once afterwards.
const QList<SubcomandoLivro> &SubcomandosDoLivro()
{
    // A function-local static, built on the first call and never rebuilt. Entries are listed in
    // the order the help shows them. Each entry's last field is the function that runs it, and
    // must be a function taking the parsed arguments and returning the exit status.
    static const QList<SubcomandoLivro> tabela{
        {QStringLiteral("preparar"),
         QStringLiteral("prepara o livro de um período e grava-o em PDF"),
         {{QStringLiteral("--inicio"), QStringLiteral("DD/MM/AAAA"), true, QStringLiteral("primeiro dia do período")},
          {QStringLiteral("--fim"), QStringLiteral("DD/MM/AAAA"), true, QStringLiteral("último dia do período")},
          {QStringLiteral("--renumerar"), QString(), false,
           QStringLiteral("apaga os números das fórmulas do laboratório da loja e numera de novo")},
          {QStringLiteral("--recomecar-folha"), QStringLiteral("N"), false,
           QStringLiteral("imprime o período a partir da folha N do livro; as impressões já\n"
                          "registradas a partir dessa folha são substituídas (para um período\n"
                          "anterior à última impressão do livro, que sem isso é recusado)")},
          Pdf(QStringLiteral("arquivo PDF do livro")), kUsuario},
         QStringLiteral("Prepara o Livro de Receituário Médico Geral do período, como a tela \"Período\" do programa:\n"
                        "guarda o período, apaga os componentes sem nome e as linhas do livro da loja, numera as\n"
                        "fórmulas do período no livro atual (mantendo os números já dados, ou renumerando com\n"
                        "--renumerar), monta o livro e grava o relatório do livro no arquivo PDF indicado."),
         QStringLiteral("As folhas continuam as da impressão anterior do mesmo livro. Quando as páginas do período\n"
                        "passam da quantidade de folhas do livro, nada é impresso e a saída é 1."),
         &ComandoPreparar},
        {QStringLiteral("mostrar"),
         QStringLiteral("grava em PDF o livro como foi montado pela última vez"),
         {Pdf(QStringLiteral("arquivo PDF do livro")), kUsuario},
         QStringLiteral("Grava no arquivo PDF o livro como foi montado pela última vez (sem montar de novo)."),
         QString(),
         &ComandoMostrar},
        {QStringLiteral("termo-abertura"),
         QStringLiteral("grava em PDF o Termo de Abertura"),
         {Pdf(QStringLiteral("arquivo PDF do termo")), kUsuario},
         QStringLiteral("Grava no arquivo PDF o Termo de Abertura do livro, com os dados da loja."),
         QString(),
         &ComandoTermoAbertura},
        {QStringLiteral("termo-encerramento"),
         QStringLiteral("grava em PDF o Termo de Encerramento"),
         {Pdf(QStringLiteral("arquivo PDF do termo")), kUsuario},
         QStringLiteral("Grava no arquivo PDF o Termo de Encerramento do livro."),
         QString(),
         &ComandoTermoEncerramento},
        {QStringLiteral("configurar"),
         QStringLiteral("mostra ou altera o código do livro, o número da última fórmula e a próxima folha"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("código do livro atual (até 3 caracteres)")},
          {QStringLiteral("--ultima-formula"), QStringLiteral("N"), false,
           QStringLiteral("número da última fórmula do livro anterior\n(o livro novo começa em N + 1)")},
          {QStringLiteral("--proxima-folha"), QStringLiteral("N"), false,
           QStringLiteral("folha em que começa a próxima impressão do livro (um livro\n"
                          "começado em papel ou em outro sistema); só para a frente das\n"
                          "folhas já impressas")},
          kUsuario},
         QStringLiteral("Mostra o código do livro da loja, o número da próxima fórmula e a próxima folha.\n"
                        "Com as opções, altera-os como a tela \"Configuração do Livro\":"),
         QString(),
         &ComandoConfigurar},
        {QStringLiteral("verificar"),
         QStringLiteral("confere o volume do livro, o livro montado e as fórmulas do período"),
         {kInicioOpcional, kFimOpcional, kUsuario},
         QStringLiteral("Confere o volume inteiro do livro da loja (todas as suas impressões registradas), o livro\n"
                        "montado e as fórmulas do período, e lista numa tabela:\n"
                        "  - números dados a fórmulas que nenhuma impressão registrada traz;\n"
                        "  - números que estão em duas impressões, e números entre duas impressões que nenhuma traz;\n"
                        "  - impressões registradas sem linhas, e registros de impressão com defeito;\n"
                        "  - números que faltam na sequência do livro montado;\n"
                        "  - números dados a mais de uma fórmula do período;\n"
                        "  - números já dados a fórmulas de datas anteriores (o \"Nº Últ. Fórm.\" não foi avançado);\n"
                        "  - fórmulas numeradas no livro sem linha no livro montado;\n"
                        "  - fórmulas do laboratório da loja que entram no livro e ainda não têm número;\n"
                        "  - linhas sem nome do paciente, sem prescritor ou sem número do conselho;\n"
                        "  - valores fora da faixa, cada um com o seu valor e o que fazer: números de fórmulas do\n"
                        "    livro (de 1 a 2147483646), o \"Nº Últ. Fórm.\", a quantidade de folhas e a próxima folha;\n"
                        "  - a marca de preparação da loja sem período ou com o período invertido.\n"
                        "Diz também as folhas usadas do livro, a data do primeiro registro e até quando o livro deve\n"
                        "ser apresentado à autoridade sanitária (vencido, quando passou), e lista folhas sem impressão\n"
                        "e folhas dadas a duas impressões.\n"
                        "Nada é alterado. Sai com 0 quando não há problema e com 1 quando algum é listado."),
         QString(),
         &ComandoVerificar},
        {QStringLiteral("limpar-marca"),
         QStringLiteral("limpa a marca de preparação da loja quando está com defeito"),
         {{QStringLiteral("--confirmar"), QString(), false,
           QStringLiteral("limpa a marca; sem ela, a marca é mostrada e nada muda")},
          kUsuario},
         QStringLiteral("A marca de preparação da loja (RMG_PREPARACAO) com o período nulo ou invertido recusa\n"
                        "toda preparação. Este comando mostra a marca e, com --confirmar, limpa-a; o livro e as\n"
                        "fórmulas não mudam. Depois, prepare o período de novo."),
         QStringLiteral("Sai com 0 quando a marca foi limpa ou não tem defeito, e com 1 quando não foi confirmada."),
         &ComandoLimparMarca},
        {QStringLiteral("emissoes"),
         QStringLiteral("lista as impressões registradas do livro (períodos e folhas)"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("só as impressões deste código de livro")},
          kUsuario},
         QStringLiteral("Lista as impressões registradas do livro da loja: livro, período, datas das linhas,\n"
                        "folhas, números, páginas, quando e por quem."),
         QString(),
         &ComandoEmissoes},
        {QStringLiteral("reimprimir"),
         QStringLiteral("grava em PDF a segunda via de uma impressão registrada do livro"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("código do livro (sem ele: o livro atual da loja)")},
          {QStringLiteral("--folha"), QStringLiteral("N"), false, QStringLiteral("a impressão inteira que tem a folha N")},
          {QStringLiteral("--folha-inicial"), QStringLiteral("A"), false,
           QStringLiteral("primeira folha a imprimir de novo")},
          {QStringLiteral("--folha-final"), QStringLiteral("B"), false,
           QStringLiteral("última folha (sem ela: a última da impressão da folha A)")},
          {QStringLiteral("--mesmo-assim"), QString(), false,
           QStringLiteral("imprime mesmo quando os dados de hoje não dão as folhas da impressão\n"
                          "original (um pedido mudou desde então); sem ela, nada é impresso")},
          Pdf(QStringLiteral("arquivo PDF da segunda via")), kUsuario},
         QStringLiteral("Grava no arquivo PDF a segunda via de uma impressão registrada do livro (papel preso, folha\n"
                        "perdida): as mesmas folhas, números e linhas da primeira vez. O banco de dados fica como\n"
                        "estava e a segunda via não é registrada como nova impressão."),
         QStringLiteral("Sai com 1 quando nada foi impresso (folhas diferentes, impressão não encontrada)."),
         &ComandoReimprimir},
    };
    // The reference stays valid for the whole run, so the pointers handed out by SubcomandoDoLivro
    // never dangle.
    return tabela;
}

// A linear, case-sensitive search by exact name over the table. For example, "mostrar" finds its
// entry and "Mostrar" finds nothing. If two entries shared a name, the first in table order would
// win.
const SubcomandoLivro *SubcomandoDoLivro(const QString &nome)
{
    // The loop walks the static table by reference, so the returned address points into it and is
    // not a copy.
    for (const SubcomandoLivro &s : SubcomandosDoLivro())
        if (s.nome == nome)
            return &s;
    // Also the result for an empty name, since no entry has one; main prints help before ever
    // calling with an empty subcommand.
    return nullptr;
}

int ExecutaSubcomando(const Argumentos &args)
{
    // A report is written to a temporary file that replaces the named one only
    // once complete: a stop while drawing abandons it and leaves an earlier
    // file as it was, so there is nothing to remove here.
    const SubcomandoLivro *subcomando = SubcomandoDoLivro(args.subcomando);
    // An unknown name ends with SaidaUso without opening a session. A known one returns whatever
    // status its own function chose.
    const int saida = subcomando ? subcomando->executa(args) : SaidaUso;
    // Runs whatever the subcommand returned, failures included, so a pending stop is noticed
    // however the command ended.
    VerificaInterrupcao(); // a stop that came after the last check point
    return saida;
}
