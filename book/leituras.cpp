#include "book/leituras.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/udm.h"

QString Texto(ClientDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsString(); }

void LeLaboratorioDaLoja(TDM &dm)
{
    // While the period's orders are open (a run's walk) the store's laboratory
    // is read once: the run asks for it at every formula.
    TDM::ConsultasDaRodada &r = dm.rodada;
    if (!(dm.cdsPedidos.Active() && r.laboratorioLido && r.loja == CnpjLoja)) {
        ClientDataSet &q = dm.SQLQuery1;
        q.Close();
        q.DefineComando(QStringLiteral("Select LABORATORIO, LOJA from TABLAB where LOJA = ?"), {CnpjLoja});
        q.Open();
        r.temLaboratorio = q.RecordCount() > 0;
        r.laboratorio = r.temLaboratorio ? Texto(q, "LABORATORIO") : QString();
        q.Close();
        r.laboratorioLido = dm.cdsPedidos.Active();
        r.loja = CnpjLoja;
    }
    if (r.temLaboratorio)
        LaboratorioPadrao = Corta(r.laboratorio, 30);
}
