// "Verificar Livro": the book check over the store's assembled book, the
// period being that of the last preparation (as `livro verificar` without
// dates), with the book content the check used.
#include "app/utombario.h"
#include "book/emissoes.h"
#include "book/situacaolivro.h"
#include "book/regraslivro.h"
#include "book/verificacao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"

void TFormLivros::VerificarLivro1Click()
{
    const QList<ProblemaLivro> problemas = VerificaLivro(*DM, std::nullopt, std::nullopt);
    const QString conteudo = DescricaoConteudoLivro() + QLatin1Char('\n');
    if (problemas.isEmpty())
        ui().mostraMensagem(conteudo + TabelaProblemas(problemas).trimmed());
    else
        ui().mostraTabela(QStringLiteral("Verificar Livro: %1 problema(s) encontrado(s)").arg(problemas.size()),
                          conteudo + TabelaProblemas(problemas));
}

// "Emissões do Livro": the record of the store's book printouts.
void TFormLivros::EmissoesLivro1Click()
{
    ui().mostraTabela(QStringLiteral("Emissões do Livro"), TabelaEmissoes(EmissoesDaLoja(*DM)));
}
