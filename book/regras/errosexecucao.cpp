/*
 * Tells which errors end a run and builds the error naming a locked order, with the database's
 * text after it.
 */
#include "book/regras/errosexecucao.h"
#include "data/causaerro.h"

bool EncerraExecucao(const EErro &erro)
{
    // A lock timeout or a stop ends the run outright; any other cause ends it only when
    // FalhaForaDosDados says so.
    return erro.causa() == CausaErro::EsperaDeBloqueioEsgotada || erro.causa() == CausaErro::OperacaoCancelada
           || FalhaForaDosDados(erro.causa());
}

EFirebirdError PedidoBloqueado(const QString &estacao, const QString &npedido, const EErro &erro)
{
    return EFirebirdError(QStringLiteral("O pedido %1.%2 está bloqueado por outro programa e não pôde ser gravado; a "
                                         "preparação foi interrompida.\r%3")
                              .arg(estacao, npedido, erro.mensagem()));
}
