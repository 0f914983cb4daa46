// The book query: the store's book lines in book order, read by every book report.
#include "reports/urm.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/udm.h"

bool OrdenaPorCodigoLivro() { return ConfiguracaoSim(OrdenarPorCodLivro); }

void SelecionaDadosGerDaLoja(TDM &dm)
{
    const EstadoDataSet estado = dm.DadosGer.State();
    if (estado == EstadoDataSet::Edicao || estado == EstadoDataSet::Insercao)
        return;
    dm.DadosGer.Close();
    dm.SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                    + QStringLiteral(" from DADOSGER where CGC = '") + EscapaSql(CnpjLoja)
                                    + QLatin1Char('\'');
}

void ExecutaConsultaLivro(TDM &dm, bool porCodigo)
{
    // Whatever the general data selected last (every store's rows, before
    // any selection), the header is the store's.
    SelecionaDadosGerDaLoja(dm);
    dm.SQLqryLivroSC.Close();
    dm.SQLqryLivroSC.CommandText.clear();
    dm.SQLqryLivroSC.CommandText = QStringLiteral("SELECT * FROM LIVROSC WHERE LOJA = '") + EscapaSql(CnpjLoja)
                                   + (porCodigo ? QStringLiteral("' ORDER BY CODLIVRO,NUMERO,DATA")
                                                : QStringLiteral("' ORDER BY Numero"));
    dm.SQLqryLivroSC.Open();
}
