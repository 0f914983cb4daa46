// The Portuguese sentences of database errors, one for each cause.
#include "config/causaerro.h"

// Each cause with a sentence has its own case returning a fixed text; a cause without a case, or
// one listed at the end, reaches the empty return below, and callers such as ExplicaErroBanco take
// that emptiness to mean there is nothing to add.
QString FraseDaCausa(CausaErro causa)
{
    switch (causa) {
    case CausaErro::ServidorSemResposta:
        return QStringLiteral("O servidor do banco de dados não respondeu: confira o endereço do servidor (IP DO "
                              "SERVIDOR CENTRAL) no TORVENIA.INI, se o servidor está ligado com o Firebird em "
                              "execução e se a rede chega até ele.");
    case CausaErro::ConexaoPerdida:
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida: confira se o servidor está "
                              "ligado com o Firebird em execução e se a rede chega até ele, e repita a operação.");
    case CausaErro::AcessoRecusado:
        return QStringLiteral("O servidor recusou o usuário e a senha com que o programa entra no banco de dados: "
                              "confira a senha do usuário SYSDBA no servidor indicado no TORVENIA.INI.");
    case CausaErro::BancoInacessivel:
        return QStringLiteral("O arquivo do banco de dados não pôde ser aberto: confira o servidor indicado no "
                              "TORVENIA.INI, se o arquivo do banco existe nele e se o Firebird pode abri-lo.");
    case CausaErro::DiscoDoBanco:
        return QStringLiteral("O banco de dados não conseguiu gravar ou ler no disco: confira o espaço livre no "
                              "disco onde está o arquivo do banco de dados.");
    case CausaErro::BancoEmUso:
        return QStringLiteral("O banco de dados local está aberto por outro programa desta estação: feche o outro "
                              "programa e tente de novo.");
    case CausaErro::FalhaInternaDoBanco:
        return QStringLiteral("O Firebird encontrou uma falha no próprio banco de dados: confira o registro do "
                              "servidor (firebird.log) e a integridade do arquivo do banco antes de continuar.");
    case CausaErro::EsperaDeBloqueioEsgotada:
        return QStringLiteral("Outra estação ou outro programa está alterando o mesmo registro e não o liberou a "
                              "tempo: confira se outra estação está gravando estes dados e tente de novo.");
    case CausaErro::ConflitoDeAtualizacao:
        return QStringLiteral("Outra estação ou outro programa alterou o mesmo registro ao mesmo tempo: confira a "
                              "outra estação e tente de novo.");
    case CausaErro::DadosRecusados:
        return QStringLiteral("O banco de dados recusou a gravação por causa dos dados do registro: confira os "
                              "valores informados.");
    // A cancelled statement and Outra also get no sentence, so ExplicaErroBanco passes their
    // message through unchanged.
    case CausaErro::ColunaPerdida: // the data layer names the table and the column (FraseDaColunaPerdida)
    case CausaErro::OperacaoCancelada:
    case CausaErro::Outra: break;
    }
    return QString();
}

QString ExplicaErroBanco(const EErro &erro)
{
    const QString frase = FraseDaCausa(erro.causa());
    // The prefix test means explaining an already explained error returns it as it is: for
    // DiscoDoBanco with message M, the first call gives sentence, CR, M, and a message equal to
    // that result comes back whole instead of gaining the sentence twice.
    if (frase.isEmpty() || erro.mensagem().startsWith(frase))
        return erro.mensagem();
    return frase + QLatin1Char('\r') + erro.mensagem();
}

// The lock timeout, the update conflict, the cancel, the refused data and Outra fall to the
// default and give false: they concern one row or one statement, not the database as a whole.
bool FalhaForaDosDados(CausaErro causa)
{
    switch (causa) {
    case CausaErro::ServidorSemResposta:
    case CausaErro::ConexaoPerdida:
    case CausaErro::AcessoRecusado:
    case CausaErro::BancoInacessivel:
    case CausaErro::DiscoDoBanco:
    case CausaErro::BancoEmUso:
    case CausaErro::FalhaInternaDoBanco:
    // A lost column counts with the connection failures because the table itself is short, so no
    // other row would fare better.
    case CausaErro::ColunaPerdida: return true;
    default: return false;
    }
}

QString FraseDaColunaPerdida(const QString &tabela, const QString &coluna)
{
    // The two-argument arg replaces every %1 and every %2 in one pass, so a table or column name
    // that itself holds "%2" is not substituted again.
    return QStringLiteral("A tabela %1 do programa perdeu a coluna %2: restaure o banco de dados de uma cópia de "
                          "segurança ou recrie a tabela %1 com a coluna %2 (as tabelas do programa começam por RMG_ "
                          "e não são usadas pelos outros programas da farmácia).")
        .arg(tabela, coluna);
}
