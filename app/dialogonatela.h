#pragma once
// Every message and question of the program fits the smallest screen it runs
// on, 1024×768, and the screen it shows on: long lines wrap, a text taller
// than the room scrolls, the buttons stay in reach.
#include <QMessageBox>
#include <QSize>
#include <memory>

class QScrollArea;

// The smallest screen the program is used on.
constexpr QSize kTelaMinima(1024, 768);

// The largest frame a dialog may have on the screen of `janela` (no larger
// than kTelaMinima), room left for the title bar and borders the window
// manager adds.
QSize LimiteDeDialogo(const QWidget *janela);

// A plain text for a dialog: wrapped at a reading width, scrolling when
// taller than `limite` allows.
QScrollArea *TextoQueCabe(const QString &texto, const QSize &limite, QWidget *pai);

// A message box that keeps the toolkit's layout and, where its text would
// make it larger than LimiteDeDialogo, shows the text scrolling in a box that
// fits.
class CaixaQueCabe : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_rolando = false;
};
