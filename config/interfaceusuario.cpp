#include "config/interfaceusuario.h"
#include "config/erros.h"
#include "config/causaerro.h"

void ReportaErroGeral(InterfaceUsuario &ui, const std::exception &erro)
{
    ui.verificaInterrupcao();
    QString classe = QStringLiteral("Exception");
    QString mensagem = QString::fromUtf8(erro.what());
    if (const auto *e = dynamic_cast<const EErro *>(&erro)) {
        // A statement abandoned by a stop (the program is closing) is no error.
        if (e->causa() == CausaErro::OperacaoCancelada)
            return;
        classe = e->classe();
        // A database failure the pharmacist can act on: what to check comes first.
        mensagem = ExplicaErroBanco(*e);
    }
    RegistraErro(classe, mensagem);
    ui.mostraErro(mensagem);
}

bool ExecutaComando(InterfaceUsuario &ui, const std::function<void()> &comando)
{
    try {
        comando();
        return true;
    } catch (const std::exception &e) {
        ReportaErroGeral(ui, e);
    }
    return false;
}
