#pragma once
// The base every subcommand of `livro` runs on: the program's modules,
// created as the window's start-up creates them, and the login, opened once
// per command.
#include "cli/interfaceterminal.h"
#include <QString>
#include <memory>

struct Argumentos;
class RegistroCancelamento;
class TDM;
class TDM2;
class TRM;

inline const QString kOpcaoUsuario = QStringLiteral("--usuario");

class Sessao {
public:
    Sessao();
    ~Sessao();

    // Settings, modules and login. Returns SaidaOk or the exit status of the failure.
    int abre(const Argumentos &args);

    InterfaceTerminal ui;
    std::unique_ptr<TRM> rm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;

private:
    int entra(const Argumentos &args);

    // Ctrl-C or SIGTERM abandons the statement running on either connection.
    std::unique_ptr<RegistroCancelamento> m_cancelamento;
};
