// The report commands of the menu: the book as last assembled, the opening and
// closing terms (shared with the command line), and the printer set-up.
#include "app/utombario.h"
#include "book/relatorios/comandosrelatorio.h"
#include "book/registros/marcapreparacao.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "reports/urm.h"

void TFormLivros::MostrarnaTela1Click()
{
    AvisaSeLivroIncompleto(*DM, ui()); // a preparation that did not end: said before the book is shown
    MostraLivroNaTela(*DM, *RM);
}
void TFormLivros::ermoAbertura1Click() { imprimeTermo(&ImprimeTermoAbertura); }
void TFormLivros::ermoEncerramento1Click() { imprimeTermo(&ImprimeTermoEncerramento); }
void TFormLivros::ConfigurarImpressora1Click() { ui().configuraImpressora(); }
