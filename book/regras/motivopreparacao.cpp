/*
 * Holds the texts of the start's refusals and gives each preparation reason its meaning: whether
 * it stopped before any write and where its cause lies. ResultadoPreparacao takes recusada from
 * that table and shows its text, in a warning box when it has a caption, with the detail after it.
 */
#include "book/regras/motivopreparacao.h"
#include "config/interfaceusuario.h"
#include <stdexcept>

const QString kMsgPeriodoInvertido =
    QStringLiteral("A Data Final é anterior à Data Inicial. Corrija o período e tente novamente.");
const QString kMsgLivroNaoConfigurado = QStringLiteral(
    "O livro desta loja não está configurado: nada foi feito.\rPreencha os campos \"Livro\" e \"Nº Últ. Fórm.\" na "
    "tela ARQUIVO/CONFIGURAÇÃO DO LIVRO e prepare o livro novamente.");
const QString kMsgOutraEstacaoPreparando = QStringLiteral("Outra estação está preparando um livro neste momento");
const QString kTituloSemPedidos = QStringLiteral("Tombario: Não há pedidos neste período!!!");
const QString kMsgSemPedidos =
    QStringLiteral("Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral");

SentidoMotivo SentidoDoMotivo(MotivoPreparacao motivo)
{
    using M = MotivoPreparacao;
    switch (motivo) {
    case M::Concluida:
        return {false, OrigemMotivo::Nenhuma};
    case M::PeriodoInvertido:
        return {true, OrigemMotivo::Digitado};
    case M::LivroNaoConfigurado:
    case M::RegistroDefeituoso:
    case M::ValorForaDaFaixa:
    case M::MarcaDefeituosa:
    case M::OutraEstacao:
        return {true, OrigemMotivo::Guardado};
    case M::SemPedidos:
    case M::PeriodoAnterior:
    case M::RecomecoNoMeio:
    case M::PreparacaoInacabada:
    case M::LivroCheio:
    case M::NumerosJaDados:
    case M::NumerosEsgotados:
        return {true, OrigemMotivo::Livro};
    // These stop the run after it has written something, so they are not refusals, although the
    // run did not complete.
    case M::LimpezaRecusada:
    case M::NumeracaoEsgotada:
    case M::SemLinhas:
    case M::ClientesNaoAchados:
    case M::FolhasRecusadas:
        return {false, OrigemMotivo::Livro};
    }
    // Only a value outside the enumeration (a corrupted one) comes here.
    throw std::invalid_argument("MotivoPreparacao sem sentido");
}

// Read from the table, so whether a reason is a refusal is decided in one place.
bool ResultadoPreparacao::recusada() const { return SentidoDoMotivo(motivo).recusada; }

void ResultadoPreparacao::mostra(InterfaceUsuario &ui, const QString &complemento) const
{
    // The complement is joined with a carriage return, the separator the messages already use
    // inside their texts.
    const QString t = complemento.isEmpty() ? texto : texto + QStringLiteral("\r") + complemento;
    if (titulo.isEmpty())
        ui.mostraMensagem(t);
    else
        ui.mostraAviso(titulo, t);
    // The detail is a plain message of its own, shown only when it is set.
    if (!detalhe.isEmpty())
        ui.mostraMensagem(detalhe);
}
