// The "Livro" menu, the preparation commands and the period panel, on which
// the user confirms the period of a book preparation.
#include "app/dbedit.h"
#include "app/esperaestacao.h"
#include "app/paletapainel.h"
#include "app/utombario.h"
#include "book/registros/marcapreparacao.h"
#include "book/regras/mascaradata.h"
#include "book/preparacao/preparacaolivro.h"
#include "config/erros.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/udm.h"
#include "data/udm2.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// Builds one data field of the period panel at the given position, always 24 pixels high, and
// makes Enter move the focus on to the next field.
DBEdit *CampoPeriodo(QWidget *pai, const char *nome, int x, int y, int largura)
{
    auto *e = new DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setGeometry(x, y, largura, 24);
    EnterAvancaFoco(e);
    return e;
}
}

// Builds the period panel once, hidden; the fields are not bound to data here, since
// Preparar1Click binds them to the PERIODO dataset each time it shows the panel.
void TFormLivros::criaPainelPeriodo()
{
    PainelPeriodo5 = new QFrame(PainelLivro);
    PainelPeriodo5->setPalette(PaletaPainel()); // readable over the window's colour
    PainelPeriodo5->setObjectName(QStringLiteral("PainelPeriodo5"));
    PainelPeriodo5->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PainelPeriodo5->setAutoFillBackground(true);
    PainelPeriodo5->setGeometry(204, 134, 374, 203);
    PainelPeriodo5->setVisible(false);

    QLabel *titulo = BarraDeTitulo(QStringLiteral("Período"), PainelPeriodo5);
    titulo->setObjectName(QStringLiteral("TituloPeriodo"));
    titulo->setGeometry(2, 2, 370, 24);

    auto *lInicial = new QLabel(QStringLiteral("Data Inicial"), PainelPeriodo5);
    lInicial->setGeometry(30, 38, 120, 20);
    DBEditDataInicial5 = CampoPeriodo(PainelPeriodo5, "DBEditDataInicial5", 30, 58, 120);
    auto *lFinal = new QLabel(QStringLiteral("Data Final"), PainelPeriodo5);
    lFinal->setGeometry(220, 38, 120, 20);
    DBEditDataFinal5 = CampoPeriodo(PainelPeriodo5, "DBEditDataFinal5", 220, 58, 120);

    auto *lAnterior = new QLabel(QStringLiteral("Nº últ. fórm. livro anterior"), PainelPeriodo5);
    lAnterior->setGeometry(30, 94, 310, 20);
    DBEditEst = CampoPeriodo(PainelPeriodo5, "DBEditEst", 30, 114, 50);
    DBEditEst->setToolTip(QStringLiteral("Digite o código da estação do último pedido do livro anteior"));
    DBEditNPed = CampoPeriodo(PainelPeriodo5, "DBEditNPed", 90, 114, 120);
    DBEditNPed->setToolTip(QStringLiteral("Digite o número do último pedido do livro anteior"));
    DBEditNForm = CampoPeriodo(PainelPeriodo5, "DBEditNForm", 220, 114, 120);
    DBEditNForm->setToolTip(QStringLiteral("Digite o número da última fórmula do último pedido do livro anteior"));

    BotDesfPrep = new QPushButton(QStringLiteral("&Preparação"), PainelPeriodo5);
    BotDesfPrep->setObjectName(QStringLiteral("BotDesfPrep"));
    BotDesfPrep->setGeometry(60, 156, 110, 32);
    BotDesfPrep->setDefault(true);
    BotCancelaDesfazer = new QPushButton(QStringLiteral("&Cancelar"), PainelPeriodo5);
    BotCancelaDesfazer->setObjectName(QStringLiteral("BotCancelaDesfazer"));
    BotCancelaDesfazer->setGeometry(204, 156, 110, 32);

    // The Tab order follows the screen: the two dates, then station, order number and formula
    // number, then the two buttons.
    setTabOrder(DBEditDataInicial5, DBEditDataFinal5);
    setTabOrder(DBEditDataFinal5, DBEditEst);
    setTabOrder(DBEditEst, DBEditNPed);
    setTabOrder(DBEditNPed, DBEditNForm);
    setTabOrder(DBEditNForm, BotDesfPrep);
    setTabOrder(BotDesfPrep, BotCancelaDesfazer);

    // The station is upper-cased (a-z only) when its field is left.
    connect(DBEditEst, &DBEdit::saiu, this, [this] {
        const QString maiusculas = MaiusculasAZ(DBEditEst->text());
        // The field is rewritten only when upper-casing changed its text, so a station already in
        // capitals is left untouched.
        if (maiusculas != DBEditEst->text())
            DBEditEst->defineTexto(maiusculas);
    });
    connect(BotDesfPrep, &QPushButton::clicked, this, [this] { comando(&TFormLivros::BotDesfPrepClick); });
    connect(BotCancelaDesfazer, &QPushButton::clicked, this,
            [this] { comando(&TFormLivros::BotCancelaDesfazerClick); });
}

// Clears the renumbering flag, which PrepararLivroLimparNmFrmulas1Click sets.
void TFormLivros::CapasLivro1Click() { RenumerarFormulas = false; }

void TFormLivros::PrepararLivroLimparNmFrmulas1Click()
{
    // The flag is set before the panel opens; Preparar1Click does not reset it, so it stays true
    // until CapasLivro1Click clears it.
    RenumerarFormulas = true;
    Preparar1Click();
}

void TFormLivros::Preparar1Click()
{
    // The period panel lies inside the main panel, which the configuration
    // panel covers: typing would go into hidden fields, and the book's
    // settings being edited are not the saved ones the preparation reads.
    if (PainelConfigLivro->isVisible()) {
        ui().mostraMensagem(QStringLiteral("Feche a Configuração do Livro (botão \"Sair\") antes de preparar o livro."));
        return;
    }
    ClientDataSet &periodo = DM2->Periodo;
    // The date mask is placed on both date columns before the fields are bound, so the fields edit
    // with that mask.
    periodo.FieldByName(QStringLiteral("DATAINICIAL")).EditMask = MascaraData();
    periodo.FieldByName(QStringLiteral("DATAFINAL")).EditMask = MascaraData();
    // Each field is bound to its PERIODO column: the dates, ESTACAO, NPEDIDO and NFORMULA.
    DBEditDataInicial5->vincula(&periodo, QStringLiteral("DATAINICIAL"));
    DBEditDataFinal5->vincula(&periodo, QStringLiteral("DATAFINAL"));
    DBEditEst->vincula(&periodo, QStringLiteral("ESTACAO"));
    DBEditNPed->vincula(&periodo, QStringLiteral("NPEDIDO"));
    DBEditNForm->vincula(&periodo, QStringLiteral("NFORMULA"));
    // An interface database that cannot be opened stops here: the panel stays hidden.
    periodo.Open();

    // The panel is put back at the position given at creation, then raised above its sibling
    // widgets so that it is not covered.
    PainelPeriodo5->setGeometry(204, 134, 374, 203);
    PainelPeriodo5->setVisible(true);
    PainelPeriodo5->raise();
    BotDesfPrep->setText(QStringLiteral("&Preparação"));
    botaoCancelar = BotCancelaDesfazer;
    // Both date fields are shown and enabled again each time the panel opens, and typing starts at
    // the initial date.
    for (DBEdit *e : {DBEditDataInicial5, DBEditDataFinal5}) {
        e->setVisible(true);
        e->setEnabled(true);
    }
    DBEditDataInicial5->setFocus();
}

void TFormLivros::BotDesfPrepClick()
{
    // The fields are checked in screen order; the first bad one gets a message and the focus, and
    // nothing is stored or prepared.
    QDate inicio, fim;
    if (!TentaStrToDate(DBEditDataInicial5->text(), inicio)) {
        m_ui->mostraMensagem(QStringLiteral("Data Inicial incorreta. Se a data estiver correta, verifique as "
                                            "configurações regionais: O formato correto é \"dd/mm/aa\"."));
        DBEditDataInicial5->setFocus();
        return;
    }
    if (!TentaStrToDate(DBEditDataFinal5->text(), fim)) {
        m_ui->mostraMensagem(QStringLiteral("Data Final incorreta. Se a data estiver correta, verifique as "
                                            "configurações regionais: O formato correto é \"dd/mm/aa\"."));
        DBEditDataFinal5->setFocus();
        return;
    }
    // The order and formula numbers are only checked to be whole numbers; the parsed value is
    // thrown away, and the station is not checked here.
    int numero = 0;
    if (!TentaStrToInt(DBEditNPed->text(), numero)) {
        m_ui->mostraMensagem(QStringLiteral("Nº Pedido incorreto. Corrija e tente novamente."));
        DBEditNPed->setFocus();
        return;
    }
    if (!TentaStrToInt(DBEditNForm->text(), numero)) {
        m_ui->mostraMensagem(QStringLiteral("Nº Fórmula incorreto. Corrija e tente novamente."));
        DBEditNForm->setFocus();
        return;
    }
    // The panel's typing goes into the PERIODO row, which the preparation
    // stores once its checks have passed; a refusal keeps the panel open.
    DBEdit::atualizaRegistros(PainelPeriodo5);
    // The preparation receives the dates parsed from the fields' text, not the values read back
    // from the dataset.
    const ResultadoPreparacao r = Prepara_Livros_FB(inicio, fim);
    if (r.motivo == MotivoPreparacao::MarcaDefeituosa) {
        // The defective mark would refuse every period: the pharmacist may
        // clear it now (the question names it), then confirm the period again.
        const ResultadoLimpezaMarca limpeza = LimpaMarcaDefeituosa(*DM, *m_ui);
        // If the user cancels the mark's removal, the preparation's own refusal text is shown;
        // otherwise the removal's result is shown. In both cases the focus goes back to the
        // initial date, so the period can be confirmed again.
        m_ui->mostraMensagem(limpeza.situacao == LimpezaMarca::Cancelada ? r.texto : limpeza.texto);
        DBEditDataInicial5->setFocus();
    } else if (r.recusada()) {
        // For any other refusal, the reason's message is shown. An inverted period sends the focus
        // to the final date, and every other reason sends it to the initial date. On success this
        // method leaves the panel as it is.
        r.mostra(*m_ui);
        (r.motivo == MotivoPreparacao::PeriodoInvertido ? DBEditDataFinal5 : DBEditDataInicial5)->setFocus();
    }
}

// Discards the unsaved edits in the PERIODO row before closing the dataset, then hides the panel;
// Preparar1Click opens the dataset again the next time.
void TFormLivros::BotCancelaDesfazerClick()
{
    ClientDataSet &periodo = DM2->Periodo;
    periodo.Cancel();
    periodo.Close();
    PainelPeriodo5->setVisible(false);
}
