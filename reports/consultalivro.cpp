// The book query: the store's book lines in book order, read by every book report.
#include "reports/urm.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/linhacompacta.h"
#include "data/udm.h"
#include <algorithm>
#include <tuple>

// Chooses between book-code order and order by number for the book reports.
bool OrdenaPorCodigoLivro() { return ConfiguracaoSim(OrdenarPorCodLivro); }

QString ComandoDadosGerDaLoja() { return QStringLiteral("Select ") + CamposDadosGer + QStringLiteral(" from DADOSGER where CGC = ?"); }

// A row being edited or inserted is left as it stands, since closing would drop it. Otherwise the
// dataset is closed and pointed at the store's row, with the store's CNPJ as the parameter.
void SelecionaDadosGerDaLoja(TDM &dm)
{
    const EstadoDataSet estado = dm.DadosGer.State();
    if (estado == EstadoDataSet::Edicao || estado == EstadoDataSet::Insercao)
        return;
    dm.DadosGer.Close();
    dm.DadosGer.DefineComando(ComandoDadosGerDaLoja(), {CnpjLoja});
}

namespace {
QString ComandoLivro(bool porCodigo)
{
    // The CNPJ is escaped and quoted inline. Ordered by code, the query sorts by CODLIVRO, NUMERO,
    // DATA; otherwise by Numero alone.
    return QStringLiteral("SELECT * FROM LIVROSC WHERE LOJA = '") + EscapaSql(CnpjLoja)
           + (porCodigo ? QStringLiteral("' ORDER BY CODLIVRO,NUMERO,DATA") : QStringLiteral("' ORDER BY Numero"));
}
} // namespace

void ExecutaConsultaLivro(TDM &dm, bool porCodigo)
{
    // Whatever the general data selected last (every store's rows, before
    // any selection), the header is the store's.
    SelecionaDadosGerDaLoja(dm);
    dm.SQLqryLivroSC.Close();
    dm.SQLqryLivroSC.CommandText.clear();
    dm.SQLqryLivroSC.CommandText = ComandoLivro(porCodigo);
    dm.SQLqryLivroSC.Open();
}

// Opens the book query on rows the caller supplies instead of the database's, sorted here to match
// ComandoLivro's ORDER BY.
void AbreConsultaLivroCom(TDM &dm, bool porCodigo, QList<QByteArray> linhas)
{
    SelecionaDadosGerDaLoja(dm);
    const QList<DefCampo> &campos = Tabela(QStringLiteral("LIVROSC")).campos;
    const auto indice = [&campos](const char *nome) {
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].nome == QLatin1String(nome))
                return i;
        return -1;
    };
    // indice gives -1 for a column LIVROSC lacks.
    const int codigo = indice("CODLIVRO"), numero = indice("NUMERO"), data = indice("DATA");
    // The database's order: texts by their bytes, then the number, then the date.
    const auto chave = [&](const QByteArray &l) {
        // When not ordered by code, the code and date are empty constants, so only NUMERO decides.
        // stable_sort keeps equal rows in the order they were given.
        return std::make_tuple(porCodigo ? ParaWin1252(ValorCompacto(l, codigo, campos).toString()) : QByteArray(),
                               ValorCompacto(l, numero, campos).toLongLong(),
                               porCodigo ? ValorCompacto(l, data, campos).toDate() : QDate());
    };
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const QByteArray &a, const QByteArray &b) { return chave(a) < chave(b); });
    dm.SQLqryLivroSC.Close();
    dm.SQLqryLivroSC.AbreComLinhasGuardadas(ComandoLivro(porCodigo), {}, std::move(linhas));
}
