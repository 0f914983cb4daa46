#pragma once
// "Emissões do Livro": the store's recorded printouts in a table. The
// pharmacist picks one, and folhas A to B of it, and gets its second copy
// (segunda via) in the preview, from which it is printed or saved.
#include "book/registros/emissoes.h"
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TDM;
class TRM;
class InterfaceUsuario;

class DialogoEmissoes : public QDialog {
public:
    DialogoEmissoes(TDM &dm, TRM &rm, InterfaceUsuario &ui, QWidget *pai);

    QTableWidget *tabela = nullptr;
    QSpinBox *folhaInicial = nullptr, *folhaFinal = nullptr;
    QPushButton *segundaVia = nullptr;
    // The second copy's progress, in the dialog itself: the window's
    // progress panel lies behind it.
    QLabel *tituloProgresso = nullptr;
    QProgressBar *progresso = nullptr;

    // The second copy of the chosen printout's folhas (the button).
    void imprimeSegundaVia();

private:
    void escolhida(); // the folhas follow the printout chosen

    TDM &m_dm;
    TRM &m_rm;
    InterfaceUsuario &m_ui;
    QList<EmissaoLivro> m_emissoes;
};
