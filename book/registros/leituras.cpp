/*
 * Reads the store's laboratory from TABLAB, cut to 30 characters, and reads a dataset column as
 * text. LaboratorioLido records whether a row existed, so daLoja can fall back to the settings'
 * default.
 */
#include "book/registros/leituras.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/udm.h"

QString Texto(ClientDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsString(); }

QString LaboratorioLido::daLoja() const { return temLinha ? laboratorio : Corta(LaboratorioPadrao, 30); }

LaboratorioLido LeLaboratorioDaLoja(TDM &dm)
{
    const ResultadoConsulta r =
        dm.sqlcon1.consulta(QStringLiteral("Select LABORATORIO, LOJA from TABLAB where LOJA = ?"), {CnpjLoja});
    LaboratorioLido l;
    l.temLinha = !r.linhas.isEmpty();
    if (l.temLinha)
        l.laboratorio = Corta(r.linhas.first().value(0).toString(), 30);
    return l;
}
