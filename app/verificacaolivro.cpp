// "Verificar Livro": the book check of the whole volume and of the store's
// assembled book, the period being that of the last preparation (as `livro
// verificar` without dates), with every section the command prints.
#include "app/dialogoemissoes.h"
#include "app/utombario.h"
#include "book/relatorios/relatorioverificacao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <QDate>

void TFormLivros::VerificarLivro1Click()
{
    const RelatorioVerificacao relatorio = RelatorioDoLivro(*DM, std::nullopt, std::nullopt, QDate::currentDate());
    ui().mostraTabela(relatorio.limpo()
                          ? QStringLiteral("Verificar Livro: nenhum problema encontrado")
                          : QStringLiteral("Verificar Livro: %1 problema(s) encontrado(s)").arg(relatorio.achados()),
                      relatorio.texto());
}

// "Emissões do Livro": the store's printouts, and the second copy of one.
void TFormLivros::EmissoesLivro1Click()
{
    DialogoEmissoes dialogo(*DM, *RM, ui(), this);
    dialogo.exec();
}
