/*
 * Gathers a preparation's counts and number ranges while the run goes on, then turns them into the
 * summary lines. numeroDado and linhaGravada are called once per formula numbered and per line
 * written; texto reads the fields afterwards and leaves out the lines that do not apply to the
 * Farmácia de Minas book, to an unchecked run or to one not printed.
 */
#include "book/regras/resumopreparacao.h"
#include <QStringList>

namespace {
QString Faixa(int quantos, qint64 primeiro, qint64 ultimo)
{
    // With nothing counted the range fields are still 0, so only the count is shown: "0" rather
    // than "0 (nº 0 a 0)".
    if (quantos == 0)
        return QString::number(quantos);
    return QStringLiteral("%1 (nº %2 a %3)").arg(quantos).arg(primeiro).arg(ultimo);
}
} // namespace

void ResumoPreparacao::numeroDado(qint64 numero)
{
    // The post-increment tests the count before this call: the first number opens the range and
    // each later one replaces its end, so the range is first and latest given, not lowest and
    // highest.
    if (formulasNumeradas++ == 0)
        primeiroNumeroDado = numero;
    ultimoNumeroDado = numero;
}

void ResumoPreparacao::linhaGravada(qint64 numero)
{
    // Lines may be written out of number order, so this range keeps the minimum and maximum: 12,
    // 10, 15 give "3 (nº 10 a 15)".
    if (linhasGravadas++ == 0) {
        primeiroNumeroLivro = ultimoNumeroLivro = numero;
        return;
    }
    primeiroNumeroLivro = qMin(primeiroNumeroLivro, numero);
    ultimoNumeroLivro = qMax(ultimoNumeroLivro, numero);
}

QString ResumoPreparacao::texto() const
{
    QStringList l;
    l << QStringLiteral("Preparação do livro %1 concluída.").arg(codigoLivro);
    if (livroRecusado)
        l << QStringLiteral("O livro NÃO foi impresso nem registrado nas folhas: veja a mensagem anterior.");
    if (!farmaciaDeMinas && !conteudoLivro.isEmpty())
        l << conteudoLivro;
    if (!farmaciaDeMinas)
        l << QStringLiteral("Fórmulas numeradas nesta preparação: ")
                 + Faixa(formulasNumeradas, primeiroNumeroDado, ultimoNumeroDado);
    if (numeradasPorOutro > 0)
        l << QStringLiteral("Fórmulas numeradas por outro programa durante a preparação (ficaram com aquele número): %1")
                 .arg(numeradasPorOutro);
    l << QStringLiteral("Linhas gravadas no livro: ") + Faixa(linhasGravadas, primeiroNumeroLivro, ultimoNumeroLivro);
    l << QStringLiteral("Pedidos deixados de fora por endereço incompleto: %1").arg(pedidosSemEndereco);
    l << QStringLiteral("Linhas recusadas: %1").arg(linhasRecusadas);
    if (linhasSemPrescricao > 0)
        l << QStringLiteral("Linhas sem prescrição (fórmula numerada sem componentes): %1").arg(linhasSemPrescricao);
    if (!farmaciaDeMinas) {
        l << QStringLiteral("Clientes não encontrados (usado o endereço do pedido): %1").arg(clientesNaoEncontrados);
        l << QStringLiteral("Consultas de cliente recusadas (ErrosLivro.txt): %1").arg(consultasRecusadas);
    }
    // Folhas 5 to 8 are reported as 4 pages.
    if (primeiraFolha > 0)
        l << QStringLiteral("Folhas desta impressão: %1 a %2 (%3 página(s)).")
                 .arg(primeiraFolha)
                 .arg(ultimaFolha)
                 .arg(ultimaFolha - primeiraFolha + 1);
    if (!proximaFolha.isEmpty())
        l << proximaFolha;
    if (!folhas.isEmpty())
        l << folhas;
    // -1 leaves the check's line out; 0 or more reports its outcome.
    if (problemas >= 0)
        l << (problemas == 0 ? QStringLiteral("Verificação do livro: nenhum problema encontrado.")
                             : QStringLiteral("Verificação do livro: %1 problema(s) encontrado(s); veja Livro > "
                                              "Verificar Livro (na linha de comando, livro verificar).")
                                   .arg(problemas));
    return l.join(QLatin1Char('\n'));
}
