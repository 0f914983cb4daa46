#include "app/encerramento.h"
#include "app/utombario.h"
#include "config/marcadores.h"
#include "config/paradaporsinal.h"
#include "data/firebird.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <atomic>

namespace {
// Time the window has to close by itself before the process ends anyway.
constexpr auto kPrazoParaEncerrar = std::chrono::seconds(5);

std::atomic<int> g_sinal{0};
} // namespace

void InstalaEncerramentoPorSinal()
{
    ReacaoParada r;
    r.aoSinal = [](int sinal) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            // Before the window exists there is nothing to close.
            EncerraProcesso(sinal);
        }
        QMetaObject::invokeMethod(app, [sinal] { EncerraJanelaPorSinal(sinal); }, Qt::QueuedConnection);
    };
    r.antesDeEncerrar = [](int, bool) { ApagaMarcadorEmUso(); };
    InstalaParadaPorSinal(std::move(r), kPrazoParaEncerrar);
    // Every connection's running statement is abandoned until the window has closed.
    static RegistroCancelamento cancelamento([] { ConexaoFirebird::cancelaTodasAsOperacoes(); });
}

void EncerraJanelaPorSinal(int sinal)
{
    if (g_sinal.exchange(sinal) != 0)
        return;
    ConexaoFirebird::cancelaTodasAsOperacoes();
    // Modal dialogs and the preview run loops of their own: closed, they return.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    if (FormLivros)
        FormLivros->close(); // FormClose: the in-use marker
    QCoreApplication::exit(128 + sinal);
}

bool EncerrandoPorSinal() { return g_sinal != 0; }
