/*
 * Opens one command's session. It reads the settings, creates the report module and the two data
 * modules, and publishes them through the globals RM, DM and DM2. It then registers a cancellation
 * that abandons statements on both connections, and logs in. The destructor withdraws all of this
 * before the modules go. The password comes from LIVRO_SENHA, from a terminal prompt with echo
 * off, or from piped input.
 */
#include "cli/sessao.h"
#include "cli/argumentos.h"
#include "cli/comandos.h"
#include "cli/interrupcao.h"
#include "config/configuracao.h"
#include "config/interfaceusuario.h"
#include "config/marcadores.h"
#include "config/paradaporsinal.h"
#include "data/login.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {
// The password: LIVRO_SENHA, or asked on the terminal without echo, or the
// first line of standard input when it is not a terminal.
QString LeSenha()
{
    // A variable that is set but empty still counts: an empty password is then used without
    // asking.
    if (qEnvironmentVariableIsSet("LIVRO_SENHA"))
        return qEnvironmentVariable("LIVRO_SENHA");
    std::string linha;
    if (isatty(STDIN_FILENO)) {
        std::fputs("Senha: ", stderr);
        std::fflush(stderr);
        termios antes{};
        tcgetattr(STDIN_FILENO, &antes);
        // The saved settings are handed over before echo goes off. They are withdrawn with nullptr
        // only after the terminal has them back.
        TerminalARestaurar(&antes);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
        std::getline(std::cin, linha);
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        TerminalARestaurar(nullptr);
        // The user's Enter was not echoed, so the line break is written here.
        std::fputs("\n", stderr);
    } else {
        std::getline(std::cin, linha);
    }
    return QString::fromLocal8Bit(linha.c_str());
}
} // namespace

Sessao::Sessao() = default;

Sessao::~Sessao()
{
    // The cancellation callback reaches dm and dm2, so it goes first. The globals are cleared
    // before the members destroy themselves in reverse order: dm2, then dm, then rm.
    m_cancelamento.reset();
    DM2 = nullptr;
    DM = nullptr;
    RM = nullptr;
}

int Sessao::abre(const Argumentos &args)
{
    try {
        AtribuiCamposConstantes();
        if (!LeArquivoConfiguracao(ui))
            return SaidaFalha;
    } catch (const std::exception &e) {
        ReportaErroGeral(ui, e);
        return SaidaFalha;
    }
    rm = std::make_unique<TRM>(ui);
    RM = rm.get();
    dm = std::make_unique<TDM>(ui);
    DM = dm.get();
    if (!ExecutaComando(ui, [this] { dm->DataModuleCreate(); }))
        return SaidaFalha;
    dm2 = std::make_unique<TDM2>();
    DM2 = dm2.get();
    if (!ExecutaComando(ui, [this] { dm2->DataModuleCreate(); }))
        return SaidaFalha;
    // Registered only once both modules exist, because its callback touches both connections.
    m_cancelamento = std::make_unique<RegistroCancelamento>([this] {
        dm->sqlcon1.cancelaOperacao();
        dm2->SQLConnection1.cancelaOperacao();
    });
    rm->LigaDados(*dm);
    return entra(args);
}

int Sessao::entra(const Argumentos &args)
{
    // Without a login there is no --usuario check and no password prompt; only the last activity
    // is recorded.
    if (LoginDispensado())
        return ExecutaComando(ui, [] { GravaUltimaAtividade(); }) ? SaidaOk : SaidaFalha;
    if (!args.tem(kOpcaoUsuario)) {
        std::fputs("livro: informe o usuário com --usuario NOME.\n", stderr);
        return SaidaUso;
    }
    const QString nome = args.valor(kOpcaoUsuario);
    // Asked only after --usuario was found, so a missing user name never triggers a prompt.
    const QString senha = LeSenha();
    ResultadoLogin r;
    if (!ExecutaComando(ui, [&] { r = ConfereUsuario(*dm, nome, senha); }))
        return SaidaFalha;
    if (r.situacao != SituacaoLogin::Admitido) {
        ui.mostraErro(r.mensagem);
        return SaidaFalha;
    }
    return ExecutaComando(ui, [&] { AdmiteUsuario(*dm, *dm2, nome); }) ? SaidaOk : SaidaFalha;
}
