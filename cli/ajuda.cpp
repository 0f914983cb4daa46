#include "cli/ajuda.h"

QString TextoAjuda(const QString &subcomando)
{
    const QString login = QStringLiteral(
        "\nIdentificação:\n"
        "  --usuario NOME       usuário do sistema (a senha é pedida no terminal, sem eco,\n"
        "                       ou lida da variável de ambiente LIVRO_SENHA)\n"
        "  Com o arquivo SaltaLiv.db na pasta do sistema, não há identificação.\n");
    if (subcomando == QLatin1String("preparar"))
        return QStringLiteral(
                   "Uso: livro preparar --inicio DD/MM/AAAA --fim DD/MM/AAAA [--renumerar] [--recomecar-folha N]\n"
                   "                     --pdf ARQUIVO --usuario NOME\n\n"
                   "Prepara o Livro de Receituário Médico Geral do período, como a tela \"Período\" do programa:\n"
                   "guarda o período, apaga os componentes sem nome e as linhas do livro da loja, numera as\n"
                   "fórmulas do período no livro atual (mantendo os números já dados, ou renumerando com\n"
                   "--renumerar), monta o livro e grava o relatório do livro no arquivo PDF indicado.\n\n"
                   "  --inicio DD/MM/AAAA  primeiro dia do período\n"
                   "  --fim DD/MM/AAAA     último dia do período\n"
                   "  --renumerar          apaga os números das fórmulas do laboratório da loja e numera de novo\n"
                   "  --recomecar-folha N  imprime o período a partir da folha N do livro; as impressões já\n"
                   "                       registradas a partir dessa folha são substituídas (para um período\n"
                   "                       anterior à última impressão do livro, que sem isso é recusado)\n"
                   "  --pdf ARQUIVO        arquivo PDF do livro\n\n"
                   "As folhas continuam as da impressão anterior do mesmo livro. Quando as páginas do período\n"
                   "passam da quantidade de folhas do livro, nada é impresso e a saída é 1.\n")
               + login;
    if (subcomando == QLatin1String("mostrar"))
        return QStringLiteral("Uso: livro mostrar --pdf ARQUIVO --usuario NOME\n\n"
                              "Grava no arquivo PDF o livro como foi montado pela última vez (sem montar de novo).\n")
               + login;
    if (subcomando == QLatin1String("termo-abertura"))
        return QStringLiteral("Uso: livro termo-abertura --pdf ARQUIVO --usuario NOME\n\n"
                              "Grava no arquivo PDF o Termo de Abertura do livro, com os dados da loja.\n")
               + login;
    if (subcomando == QLatin1String("termo-encerramento"))
        return QStringLiteral("Uso: livro termo-encerramento --pdf ARQUIVO --usuario NOME\n\n"
                              "Grava no arquivo PDF o Termo de Encerramento do livro.\n")
               + login;
    if (subcomando == QLatin1String("configurar"))
        return QStringLiteral("Uso: livro configurar [--livro CODIGO] [--ultima-formula N] [--proxima-folha N]\n"
                              "                       --usuario NOME\n\n"
                              "Mostra o código do livro da loja, o número da próxima fórmula e a próxima folha.\n"
                              "Com as opções, altera-os como a tela \"Configuração do Livro\":\n"
                              "  --livro CODIGO       código do livro atual (até 3 caracteres)\n"
                              "  --ultima-formula N   número da última fórmula do livro anterior\n"
                              "                       (o livro novo começa em N + 1)\n"
                              "  --proxima-folha N    folha em que começa a próxima impressão do livro (um livro\n"
                              "                       começado em papel ou em outro sistema); só para a frente das\n"
                              "                       folhas já impressas\n")
               + login;
    if (subcomando == QLatin1String("verificar"))
        return QStringLiteral(
                   "Uso: livro verificar [--inicio DD/MM/AAAA] [--fim DD/MM/AAAA] --usuario NOME\n\n"
                   "Confere o volume inteiro do livro da loja (todas as suas impressões registradas), o livro\n"
                   "montado e as fórmulas do período, e lista numa tabela:\n"
                   "  - números dados a fórmulas que nenhuma impressão registrada traz;\n"
                   "  - números que estão em duas impressões, e números entre duas impressões que nenhuma traz;\n"
                   "  - impressões registradas sem linhas, e registros de impressão com defeito;\n"
                   "  - números que faltam na sequência do livro montado;\n"
                   "  - números dados a mais de uma fórmula do período;\n"
                   "  - números já dados a fórmulas de datas anteriores (o \"Nº Últ. Fórm.\" não foi avançado);\n"
                   "  - fórmulas numeradas no livro sem linha no livro montado;\n"
                   "  - fórmulas do laboratório da loja que entram no livro e ainda não têm número;\n"
                   "  - linhas sem nome do paciente, sem prescritor ou sem número do conselho.\n"
                   "Diz também as folhas usadas do livro, a data do primeiro registro e até quando o livro deve\n"
                   "ser apresentado à autoridade sanitária (vencido, quando passou), e lista folhas sem impressão\n"
                   "e folhas dadas a duas impressões.\n"
                   "Nada é alterado. Sai com 0 quando não há problema e com 1 quando algum é listado.\n\n"
                   "  --inicio DD/MM/AAAA  primeiro dia do período (sem ele: a primeira data das linhas do livro)\n"
                   "  --fim DD/MM/AAAA     último dia do período (sem ele: a última data das linhas do livro)\n")
               + login;
    if (subcomando == QLatin1String("emissoes"))
        return QStringLiteral("Uso: livro emissoes [--livro CODIGO] --usuario NOME\n\n"
                              "Lista as impressões registradas do livro da loja: livro, período, datas das linhas,\n"
                              "folhas, números, páginas, quando e por quem.\n"
                              "  --livro CODIGO       só as impressões deste código de livro\n")
               + login;
    if (subcomando == QLatin1String("reimprimir"))
        return QStringLiteral(
                   "Uso: livro reimprimir [--livro CODIGO] (--folha N | --folha-inicial A [--folha-final B])\n"
                   "                      [--mesmo-assim] --pdf ARQUIVO --usuario NOME\n\n"
                   "Grava no arquivo PDF a segunda via de uma impressão registrada do livro (papel preso, folha\n"
                   "perdida): as mesmas folhas, números e linhas da primeira vez. O banco de dados fica como\n"
                   "estava e a segunda via não é registrada como nova impressão.\n"
                   "  --livro CODIGO       código do livro (sem ele: o livro atual da loja)\n"
                   "  --folha N            a impressão inteira que tem a folha N\n"
                   "  --folha-inicial A    primeira folha a imprimir de novo\n"
                   "  --folha-final B      última folha (sem ela: a última da impressão da folha A)\n"
                   "  --mesmo-assim        imprime mesmo quando os dados de hoje não dão as folhas da impressão\n"
                   "                       original (um pedido mudou desde então); sem ela, nada é impresso\n"
                   "  --pdf ARQUIVO        arquivo PDF da segunda via\n\n"
                   "Sai com 1 quando nada foi impresso (folhas diferentes, impressão não encontrada).\n")
               + login;
    return QStringLiteral(
        "Uso: livro SUBCOMANDO [opções]\n\n"
        "Livro de Registro de Receituário Médico Geral, pela linha de comando.\n\n"
        "Subcomandos:\n"
        "  preparar             prepara o livro de um período e grava-o em PDF\n"
        "  mostrar              grava em PDF o livro como foi montado pela última vez\n"
        "  termo-abertura       grava em PDF o Termo de Abertura\n"
        "  termo-encerramento   grava em PDF o Termo de Encerramento\n"
        "  configurar           mostra ou altera o código do livro, o número da última fórmula e a próxima folha\n"
        "  verificar            confere o volume do livro, o livro montado e as fórmulas do período\n"
        "  emissoes             lista as impressões registradas do livro (períodos e folhas)\n"
        "  reimprimir           grava em PDF a segunda via de uma impressão registrada do livro\n\n"
        "Use \"livro SUBCOMANDO --help\" para as opções de cada um.\n\n"
        "Saída: 0 feito; 1 feito, com falhas informadas; 2 uso incorreto ou data inválida;\n"
        "3 falha na configuração, no banco de dados ou na identificação.\n");
}
