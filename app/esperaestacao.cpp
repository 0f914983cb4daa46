/*
 * AvisoEspera shows a bold line at the foot of the window's client area, with a busy cursor, while
 * a database call blocks. It hides them at destruction, at encerra, or when its application-wide
 * event filter sees a top-level dialog shown. EsperaBloqueioLimitada lowers a connection's lock
 * wait for a scope and restores it afterwards.
 */
#include "app/esperaestacao.h"
#include "app/utombario.h"
#include "data/firebird.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>

QLabel *AvisoEspera::linha(TFormLivros &janela)
{
    // Looked up among direct children only, so successive waits reuse one hidden label per window.
    auto *l = janela.areaCliente->findChild<QLabel *>(QStringLiteral("LinhaEspera"), Qt::FindDirectChildrenOnly);
    if (!l) {
        l = new QLabel(janela.areaCliente);
        l->setObjectName(QStringLiteral("LinhaEspera"));
        l->setAutoFillBackground(true);
        l->setMargin(4);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 225));
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setVisible(false);
    }
    return l;
}

AvisoEspera::AvisoEspera(TFormLivros &janela, const QString &texto) : m_janela(janela)
{
    QLabel *l = linha(janela);
    l->setText(texto);
    const int altura = l->sizeHint().height();
    // Placed by hand across the bottom of the area at its current size and raised above the other
    // children.
    l->setGeometry(0, janela.areaCliente->height() - altura, janela.areaCliente->width(), altura);
    l->setVisible(true);
    l->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ativo = true;
    qApp->installEventFilter(this);
    // Painted now: the window gets no event until the database answers.
    l->repaint();
}

AvisoEspera::~AvisoEspera() { encerra(); }

void AvisoEspera::encerra()
{
    // Makes encerra safe to call twice, so a destructor that runs after an early encerra does not
    // restore the override cursor again.
    if (!m_ativo)
        return;
    m_ativo = false;
    qApp->removeEventFilter(this);
    linha(m_janela)->setVisible(false);
    QApplication::restoreOverrideCursor();
}

bool AvisoEspera::eventFilter(QObject *obj, QEvent *e)
{
    // A message or a preview: the wait is over, the person reads now.
    if (e->type() == QEvent::Show)
        if (auto *dialogo = qobject_cast<QDialog *>(obj); dialogo && dialogo->isWindow())
            encerra();
    // Never consumes the event; it only watches for a dialog being shown.
    return false;
}

EsperaBloqueioLimitada::EsperaBloqueioLimitada(ConexaoFirebird &conexao, int segundos)
    : m_conexao(conexao), m_anterior(conexao.esperaBloqueio()),
      m_seguiaPadrao(conexao.esperaBloqueio() == ConexaoFirebird::esperaBloqueioPadrao())
{
    // Only ever lowers the wait: a limit of 5 turns a 10-second wait into 5, and a 3-second wait
    // stays 3.
    m_conexao.defineEsperaBloqueio(qMin(m_anterior, segundos));
}

EsperaBloqueioLimitada::~EsperaBloqueioLimitada()
{
    // A connection that followed the process-wide wait follows it again.
    m_conexao.defineEsperaBloqueio(m_seguiaPadrao ? -1 : m_anterior);
}
