/*
 * Holds the texts the preparation shows when it refuses to run, the rule for which motivos count
 * as a refusal, and how a result is shown (text, optional complement, title and detail).
 */
#include "book/motivopreparacao.h"
#include "config/interfaceusuario.h"

const QString kMsgPeriodoInvertido =
    QStringLiteral("A Data Final é anterior à Data Inicial. Corrija o período e tente novamente.");
const QString kMsgLivroNaoConfigurado = QStringLiteral(
    "O livro desta loja não está configurado: nada foi feito.\rPreencha os campos \"Livro\" e \"Nº Últ. Fórm.\" na "
    "tela ARQUIVO/CONFIGURAÇÃO DO LIVRO e prepare o livro novamente.");
const QString kMsgOutraEstacaoPreparando = QStringLiteral("Outra estação está preparando um livro neste momento");
const QString kTituloSemPedidos = QStringLiteral("Tombario: Não há pedidos neste período!!!");
const QString kMsgSemPedidos =
    QStringLiteral("Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral");

bool ResultadoPreparacao::recusada() const
{
    // Any motivo not listed here gives false, so a new refusal must be added to this list to count
    // as one.
    switch (motivo) {
    case MotivoPreparacao::PeriodoInvertido:
    case MotivoPreparacao::LivroNaoConfigurado:
    case MotivoPreparacao::SemPedidos:
    case MotivoPreparacao::RegistroDefeituoso:
    case MotivoPreparacao::PeriodoAnterior:
    case MotivoPreparacao::RecomecoNoMeio:
    case MotivoPreparacao::OutraEstacao:
    case MotivoPreparacao::PreparacaoInacabada:
    case MotivoPreparacao::LivroCheio:
    case MotivoPreparacao::ValorForaDaFaixa:
    case MotivoPreparacao::MarcaDefeituosa:
    case MotivoPreparacao::NumerosJaDados:
    case MotivoPreparacao::NumerosEsgotados:
        return true;
    default:
        return false;
    }
}

void ResultadoPreparacao::mostra(InterfaceUsuario &ui, const QString &complemento) const
{
    // The complement goes on its own line after the text. An empty complement adds no separator.
    const QString t = complemento.isEmpty() ? texto : texto + QStringLiteral("\r") + complemento;
    // Without a title the text is a plain message; with one it is a warning box under that title.
    if (titulo.isEmpty())
        ui.mostraMensagem(t);
    else
        ui.mostraAviso(titulo, t);
    // The detail comes afterwards, as a separate message.
    if (!detalhe.isEmpty())
        ui.mostraMensagem(detalhe);
}
