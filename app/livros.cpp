// The book runs of the window: the whole preparation and the period book
// assembly, both in the core, talking to the user through the window.
#include "app/esperaestacao.h"
#include "app/utombario.h"
#include "book/relatorios/livronatela.h"
#include "book/preparacao/preparacaolivro.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"
#include <QFrame>

namespace {
// What the preparation asks the pharmacist, in the window's words.
class PerguntasJanela : public PerguntasPreparacao {
public:
    PerguntasJanela(InterfaceUsuario &ui, AvisoEspera &espera, QWidget *painel)
        : m_ui(ui), m_espera(espera), m_painel(painel)
    {
    }
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &recusa) override
    {
        // The pharmacist may print the period anyway, starting the folhas again at a folha.
        return m_ui.pedeNumero(QStringLiteral("Folhas do livro"),
                               recusa.texto + QStringLiteral("\r\rInforme a folha de recomeço:"), recusa.folhaSugerida);
    }
    void iniciando() override
    {
        m_espera.encerra(); // the run shows its own progress
        m_painel->setVisible(false);
    }

private:
    InterfaceUsuario &m_ui;
    AvisoEspera &m_espera;
    QWidget *m_painel;
};
} // namespace

ResultadoPreparacao TFormLivros::Prepara_Livros_FB(const QDate &inicio, const QDate &fim)
{
    // The checks and the deletes may wait for rows another station holds.
    AvisoEspera espera(*this);
    PerguntasJanela perguntas(*m_ui, espera, PainelPeriodo5);
    PreparacaoLivro preparacao(*DM, *DM2, *RM, *m_ui, perguntas);
    const ResultadoPreparacao r = preparacao.executa({inicio, fim, RenumerarFormulas, 0});
    m_resumo = preparacao.resumo();
    return r;
}

void TFormLivros::Monta_Livros_por_Periodo_FB(const QDate &inicio, const QDate &fim)
{
    MontaEMostraLivro(*DM, *RM, *m_ui, inicio, fim, m_resumo);
}
