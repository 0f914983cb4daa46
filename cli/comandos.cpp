/*
 * Runs each `livro` subcommand. SubcomandosDoLivro pairs each name with its options, help and
 * handler, and ExecutaSubcomando dispatches to the handler. A handler first checks what was typed
 * (dates, folhas, book code, PDF path) and returns SaidaUso before opening anything. Then a Sessao
 * reads the settings, creates the report and data modules, publishes them in the globals RM, DM
 * and DM2, and logs in. The work runs inside ExecutaComando, and the outcome becomes the exit
 * status SaidaOk, SaidaComFalhas, SaidaUso or SaidaFalha.
 */
#include "cli/comandos.h"
#include "book/comandosrelatorio.h"
#include "book/emissoes.h"
#include "book/gravacaolivro.h"
#include "book/livroloja.h"
#include "book/numeracaolivro.h"
#include "book/preparacaolivro.h"
#include "book/situacaolivro.h"
#include "book/marcapreparacao.h"
#include "book/regraslivro.h"
#include "book/reimpressao.h"
#include "book/relatorioverificacao.h"
#include "book/resumopreparacao.h"
#include "book/verificacao.h"
#include "cli/interfaceterminal.h"
#include "cli/interrupcao.h"
#include "config/arquivocompartilhado.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/marcadores.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/login.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"

#include <QDir>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The session's login and the table's option both use this one name, so the option the help
// declares and the one login reads cannot differ.
const QString kUsuario = QStringLiteral("--usuario");

// The password: LIVRO_SENHA, or asked on the terminal without echo, or the
// first line of standard input when it is not a terminal.
QString LeSenha()
{
    // qEnvironmentVariableIsSet is true even for a variable that is set but empty, and in that
    // case the password is empty.
    if (qEnvironmentVariableIsSet("LIVRO_SENHA"))
        return qEnvironmentVariable("LIVRO_SENHA");
    std::string linha;
    if (isatty(STDIN_FILENO)) {
        std::fputs("Senha: ", stderr);
        std::fflush(stderr);
        // The saved settings are handed to TerminalARestaurar before echo is turned off, and
        // cleared only after they are put back. The registration therefore spans exactly the time
        // echo is off.
        termios antes{};
        tcgetattr(STDIN_FILENO, &antes);
        TerminalARestaurar(&antes);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
        std::getline(std::cin, linha);
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        TerminalARestaurar(nullptr);
        // The Enter the user typed was not echoed, so a newline is written to keep the next output
        // on its own line.
        std::fputs("\n", stderr);
    } else {
        // When standard input is not a terminal, the first line is read without a prompt and
        // without touching any terminal settings.
        std::getline(std::cin, linha);
    }
    // The bytes read are decoded with the locale's 8-bit encoding.
    return QString::fromLocal8Bit(linha.c_str());
}

// The program's modules, created as the window's start-up creates them.
class Sessao {
public:
    // The interface is declared first because every module is built with a reference to it.
    // Members are destroyed in reverse order of declaration, so the modules go before the
    // interface they hold.
    InterfaceTerminal ui;
    // rm, dm and dm2 are owned here; the globals RM, DM and DM2 only point into them for as long
    // as the session lives.
    std::unique_ptr<TRM> rm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;

    // Ctrl-C or SIGTERM abandons the statement running on either connection.
    std::unique_ptr<RegistroCancelamento> cancelamento;

    // The cancellation handler is removed first, since it reaches into dm and dm2. The globals are
    // then cleared before the members are destroyed, in the order dm2, dm, rm, ui, so nothing is
    // left pointing at a destroyed module.
    ~Sessao()
    {
        cancelamento.reset();
        DM2 = nullptr;
        DM = nullptr;
        RM = nullptr;
    }

    // Settings, modules and login. Returns SaidaOk or the exit status of the failure.
    int abre(const Argumentos &args)
    {
        // The configuration is read before any module exists. A thrown error is reported and ends
        // the session with SaidaFalha.
        try {
            AtribuiCamposConstantes();
            if (!LeArquivoConfiguracao(ui))
                return SaidaFalha;
        } catch (const std::exception &e) {
            ReportaErroGeral(ui, e);
            return SaidaFalha;
        }
        // Each global is set right after its module is made and before that module's
        // DataModuleCreate is called, following the order rm, dm, dm2.
        rm = std::make_unique<TRM>(ui);
        RM = rm.get();
        dm = std::make_unique<TDM>(ui);
        DM = dm.get();
        // A false return from ExecutaComando ends the session with SaidaFalha, leaving later
        // modules unmade.
        if (!ExecutaComando(ui, [this] { dm->DataModuleCreate(); }))
            return SaidaFalha;
        dm2 = std::make_unique<TDM2>();
        DM2 = dm2.get();
        if (!ExecutaComando(ui, [this] { dm2->DataModuleCreate(); }))
            return SaidaFalha;
        // The handler is registered only once both connections exist, because it cancels the
        // statement running on each of them.
        cancelamento = std::make_unique<RegistroCancelamento>([this] {
            dm->sqlcon1.cancelaOperacao();
            dm2->SQLConnection1.cancelaOperacao();
        });
        // The report module is bound to the data module before login, so every handler finds it
        // ready.
        rm->LigaDados(*dm);
        return entra(args);
    }

private:
    int entra(const Argumentos &args)
    {
        // When login is dispensed, no --usuario is needed; only the last activity is recorded.
        if (LoginDispensado())
            return ExecutaComando(ui, [] { GravaUltimaAtividade(); }) ? SaidaOk : SaidaFalha;
        // --usuario is checked only after the settings and modules are up. Missing it gives
        // SaidaUso, not SaidaFalha.
        if (!args.tem(kUsuario)) {
            std::fputs("livro: informe o usuário com --usuario NOME.\n", stderr);
            return SaidaUso;
        }
        const QString nome = args.valor(kUsuario);
        // The password is read only once the user name is known to be present, so no prompt
        // appears for a usage error.
        const QString senha = LeSenha();
        ResultadoLogin r;
        if (!ExecutaComando(ui, [&] { r = ConfereUsuario(*dm, nome, senha); }))
            return SaidaFalha;
        // Any situation other than Admitido shows its message and ends with SaidaFalha.
        if (r.situacao != SituacaoLogin::Admitido) {
            ui.mostraErro(r.mensagem);
            return SaidaFalha;
        }
        // Admission is made on both data modules.
        return ExecutaComando(ui, [&] { AdmiteUsuario(*dm, *dm2, nome); }) ? SaidaOk : SaidaFalha;
    }
};

// The date option is mandatory here: if it is missing or unreadable, the message is printed and
// false is returned, and callers turn that into SaidaUso.
bool LeData(const Argumentos &args, const QString &opcao, QDate &data)
{
    if (!args.tem(opcao)) {
        std::fprintf(stderr, "livro: falta %s DD/MM/AAAA.\n", opcao.toUtf8().constData());
        return false;
    }
    if (!TentaStrToDate(args.valor(opcao), data)) {
        std::fprintf(stderr, "livro: data inválida em %s: \"%s\" (use DD/MM/AAAA).\n", opcao.toUtf8().constData(),
                     args.valor(opcao).toUtf8().constData());
        return false;
    }
    return true;
}

// A folha number given with an option, in the range a folha may take; true
// when the option is absent.
bool LeFolha(const Argumentos &args, const QString &opcao, int &folha)
{
    // An absent option leaves the caller's value untouched, and callers start it at 0 to mean "not
    // given".
    if (!args.tem(opcao))
        return true;
    // The number must both parse and fall within kFolhaMinima to kFolhaMaxima; the message quotes
    // the range and the text typed.
    if (!TentaStrToInt(args.valor(opcao), folha) || !FolhaNoLimite(folha)) {
        std::fprintf(stderr, "livro: %s deve ser um número de folha de %d a %d: \"%s\".\n",
                     opcao.toUtf8().constData(), kFolhaMinima, kFolhaMaxima, args.valor(opcao).toUtf8().constData());
        return false;
    }
    return true;
}

// Every command that writes a PDF calls this before opening the session, so an empty or unusable
// --pdf costs no login.
bool ExigePdf(const Argumentos &args)
{
    const QString pdf = args.valor(QStringLiteral("--pdf"));
    if (pdf.isEmpty()) {
        std::fputs("livro: informe o arquivo com --pdf ARQUIVO.\n", stderr);
        return false;
    }
    // Checked as it is typed: a name that can take no PDF (a FIFO, a device,
    // a folder, a folder that takes no new file) refuses the command before
    // anything is prepared or recorded.
    if (const QString motivo = VerificaGravacao(pdf); !motivo.isEmpty()) {
        // ComCaminho combines the path and the reason into the message.
        std::fprintf(stderr, "livro: --pdf %s\n", ComCaminho(pdf, motivo).toUtf8().constData());
        return false;
    }
    return true;
}

// The path is printed only when the interface counted at least one written report, so a refused or
// empty run prints nothing.
void InformaPdf(const Sessao &s)
{
    if (s.ui.relatoriosGravados > 0)
        std::printf("Relatório gravado em %s\n", QDir::toNativeSeparators(s.ui.arquivoPdf).toUtf8().constData());
}

// The exit status of a refused preparation: 2 for what was typed, 3 for
// what is stored or held elsewhere, 1 for the book's own state.
int SaidaDaRecusa(MotivoPreparacao motivo)
{
    // Every reason not listed below gives SaidaComFalhas.
    switch (motivo) {
    case MotivoPreparacao::PeriodoInvertido:
        return SaidaUso;
    case MotivoPreparacao::LivroNaoConfigurado:
    case MotivoPreparacao::RegistroDefeituoso:
    case MotivoPreparacao::ValorForaDaFaixa:
    case MotivoPreparacao::MarcaDefeituosa:
    case MotivoPreparacao::OutraEstacao:
        return SaidaFalha;
    default:
        return SaidaComFalhas;
    }
}

// `livro` asks nothing: the restart folha is given with --recomecar-folha.
class PerguntasTerminal : public PerguntasPreparacao {
public:
    // Returning nullopt declines to pick a restart folha interactively; only the value given with
    // --recomecar-folha is used.
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
};

// Both dates and --pdf are checked before the session is opened. The restart folha stays 0 when it
// is not given.
int Preparar(const Argumentos &args)
{
    QDate inicio, fim;
    if (!LeData(args, QStringLiteral("--inicio"), inicio) || !LeData(args, QStringLiteral("--fim"), fim)
        || !ExigePdf(args))
        return SaidaUso;
    int recomeco = 0;
    if (!LeFolha(args, QStringLiteral("--recomecar-folha"), recomeco))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    PerguntasTerminal perguntas;
    ResultadoPreparacao r;
    ResumoPreparacao resumo;
    // The preparation object lives only inside the lambda, so its summary is copied out before the
    // object is destroyed.
    if (!ExecutaComando(s.ui, [&] {
            PreparacaoLivro preparacao(*s.dm, *s.dm2, *s.rm, s.ui, perguntas);
            r = preparacao.executa(
                {inicio, fim, args.tem(QStringLiteral("--renumerar")), recomeco, args.valor(QStringLiteral("--pdf"))});
            resumo = preparacao.resumo();
        }))
        return SaidaFalha;
    if (r.recusada()) {
        // Only a refusal for PeriodoAnterior gets the hint about --recomecar-folha, since that is
        // the case the option unlocks.
        r.mostra(s.ui, r.motivo == MotivoPreparacao::PeriodoAnterior
                           ? QStringLiteral("Na linha de comando: livro preparar --recomecar-folha N.")
                           : QString());
        return SaidaDaRecusa(r.motivo);
    }
    // The path comes from the preparation's summary, not from the interface's counter that
    // InformaPdf reads.
    if (!resumo.arquivoGravado.isEmpty())
        std::printf("Relatório gravado em %s\n", QDir::toNativeSeparators(resumo.arquivoGravado).toUtf8().constData());
    // The run ended without the book (no lines, look-ups or folhas refused), or
    // left something undone: the user was told, the status says so.
    return r.concluida() && !resumo.comFalhas() ? SaidaOk : SaidaComFalhas;
}

// What a report command did, and whether the book it showed was said to be
// incomplete.
struct FeitoDoRelatorio {
    // The default is SemRelatorio, so a command that never sets a result is reported as a missing
    // report.
    ResultadoRelatorio resultado = ResultadoRelatorio::SemRelatorio;
    bool livroIncompleto = false;
};

// A report written to the PDF; the exit status from what the command did.
int Relatorio(const Argumentos &args, const std::function<FeitoDoRelatorio(TDM &, TRM &)> &comando)
{
    // A shared runner for the report commands: check the PDF path, open the session, run the
    // command, then map its result to an exit status.
    if (!ExigePdf(args))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    // The path is set on the interface before the command runs, so the report module writes there.
    s.ui.arquivoPdf = args.valor(QStringLiteral("--pdf"));
    FeitoDoRelatorio feito;
    if (!ExecutaComando(s.ui, [&] { feito = comando(*s.dm, *s.rm); }))
        return SaidaFalha;
    switch (feito.resultado) {
    case ResultadoRelatorio::Recusado:
        return SaidaComFalhas; // and told why (a book without folhas for its pages, a term refused)
    case ResultadoRelatorio::SemRelatorio:
        s.ui.mostraMensagem(QStringLiteral("O projeto de relatórios não tem este relatório; nada foi gravado."));
        return SaidaComFalhas;
    case ResultadoRelatorio::Apresentado:
        break;
    }
    InformaPdf(s);
    // A report that was shown but flagged as an incomplete book still prints its path, yet ends
    // with SaidaComFalhas.
    return feito.livroIncompleto ? SaidaComFalhas : SaidaOk;
}

// A book code given with an option: its length and characters, before
// anything is read (exit 2 otherwise, naming the limit).
bool LeCodigoLivro(const Argumentos &args, const QString &opcao)
{
    // The single-argument ConfereCodigoLivro checks only the typed text, before any session
    // exists. The comparison with the store's book comes later, in Configurar.
    if (!args.tem(opcao))
        return true;
    if (const ResultadoGravacaoLivro r = ConfereCodigoLivro(args.valor(opcao)); r.recusada()) {
        std::fprintf(stderr, "livro: %s: %s\n", opcao.toUtf8().constData(), r.texto.toUtf8().constData());
        return false;
    }
    return true;
}

// The exit status of a refused save of the book's settings: 1 for the
// book's own state (folhas already printed), 3 for what is stored or held
// elsewhere (another store's book, a preparation, no book code).
int SaidaDaGravacao(MotivoGravacaoLivro motivo)
{
    // The typed-value reasons give SaidaUso; everything else not listed, such as another store's
    // book, a preparation running or no book code, gives SaidaFalha.
    switch (motivo) {
    case MotivoGravacaoLivro::FolhaJaImpressa:
    case MotivoGravacaoLivro::FolhaNaoGravada:
        return SaidaComFalhas;
    case MotivoGravacaoLivro::CodigoLongo:
    case MotivoGravacaoLivro::CodigoIlegivel:
    case MotivoGravacaoLivro::FolhaForaDaFaixa:
        return SaidaUso;
    default:
        return SaidaFalha;
    }
}

// The folha, the book code and the last formula number are all checked before the session opens.
int Configurar(const Argumentos &args)
{
    const QString livro = QStringLiteral("--livro");
    const QString ultima = QStringLiteral("--ultima-formula");
    const QString proxima = QStringLiteral("--proxima-folha");
    int ultimaFormula = 0, proximaFolha = 0;
    if (!LeFolha(args, proxima, proximaFolha) || !LeCodigoLivro(args, livro))
        return SaidaUso;
    // The next number (the last plus one) must be a number a book may give.
    if (args.tem(ultima)
        && (!TentaStrToInt(args.valor(ultima), ultimaFormula) || ultimaFormula < 0 || !NumeroNoLimite(qint64(ultimaFormula) + 1))) {
        // The qint64 sum keeps the +1 from overflowing int when INT_MAX is typed. For example,
        // --ultima-formula 0 makes the next number 1, and the largest value accepted is
        // kNumeroMaximo - 1.
        std::fprintf(stderr, "livro: --ultima-formula deve ser um número inteiro de 0 a %lld: \"%s\".\n",
                     kNumeroMaximo - 1, args.valor(ultima).toUtf8().constData());
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    // dg refers to the store's DadosGer data set, which the lambda below edits and closes.
    ClientDataSet &dg = s.dm->DadosGer;
    ResultadoGravacaoLivro gravacao;
    // This flag only affects the final status: out-of-range stored values turn a successful run
    // into SaidaComFalhas.
    bool foraDaFaixa = false; // the stored values were shown as out of range
    const bool feito = ExecutaComando(s.ui, [&] {
        if (args.tem(livro)) {
            // Another store's book: refused as it enters, before anything is
            // opened for writing (the save decides it again under the lock).
            gravacao = ConfereCodigoLivro(*s.dm, args.valor(livro));
            if (gravacao.recusada())
                return;
        }
        // proximaFolha is set only when --proxima-folha was given; otherwise the request keeps its
        // default.
        PedidoGravacaoLivro pedido;
        if (args.tem(proxima))
            pedido.proximaFolha = proximaFolha;
        // The row is opened and put in edit mode only when a DadosGer field changes. A lone
        // --proxima-folha travels in the request alone.
        if (args.tem(livro) || args.tem(ultima)) {
            // As the configuration panel: the store's row is edited (or started
            // with the store's CNPJ) and saved by the book's one save.
            dg.Close();
            // The store's CNPJ is passed through EscapaSql before being placed inside the quoted
            // literal.
            s.dm->SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                               + QStringLiteral(" from DADOSGER where CGC = '") + EscapaSql(CnpjLoja)
                                               + QStringLiteral("'");
            dg.Open();
            // Edit must come before the field setters below, and the edits stay pending until
            // GravaLivroDaLoja saves them.
            dg.Edit();
            if (args.tem(livro))
                dg.FieldByName(QStringLiteral("CODIGOLIVRO")).setAsString(TiraEspacos(args.valor(livro)));
            if (args.tem(ultima))
                dg.FieldByName(QStringLiteral("NUMEROINICIAL")).setAsInteger(ultimaFormula + 1);
        }
        if (args.tem(livro) || args.tem(ultima) || args.tem(proxima)) {
            // All the changes go through one save. dg is closed whatever the outcome, so a refused
            // edit is discarded.
            gravacao = GravaLivroDaLoja(*s.dm, pedido);
            dg.Close(); // a refused row is not kept
            if (gravacao.recusada())
                return;
        }
        // After a save, or with no options at all, the stored values are read back and printed, so
        // the output shows what is actually stored.
        const LivroDaLoja l = LeLivroDaLoja(*s.dm);
        std::printf("Loja: %s\n", FormataCnpj(CnpjLoja).toUtf8().constData());
        foraDaFaixa = l.numeroInvalido || l.folhasInvalidas;
        if (foraDaFaixa)
            s.ui.mostraMensagem(QStringLiteral("Os dados do livro gravados nesta loja estão fora da faixa (Nº Últ. Fórm. "
                                               "ou quantidade de folhas): corrija-os em ARQUIVO/CONFIGURAÇÃO DO LIVRO."));
        // With no book code there is no next number or folha to print. The status then depends
        // only on the range check above.
        if (l.codigo.isEmpty()) {
            std::printf("Livro: nenhum (a loja não tem livro configurado: informe-o com --livro CODIGO)\n");
            return;
        }
        std::printf("Livro: %s\n", l.codigo.toUtf8().constData());
        // The next number is worked out from the stored book data and its code, not from the value
        // just typed.
        std::printf("Próximo número: %lld\n", ProximoNumeroDoLivro(*s.dm, l, l.codigo));
        std::printf("Próxima folha: %d\n", ProximaFolha(*s.dm, l.codigo));
    });
    if (!feito)
        return SaidaFalha;
    // FolhaNaoGravada is not a refusal, yet it is still reported here, and SaidaDaGravacao maps it
    // to SaidaComFalhas.
    if (gravacao.recusada() || gravacao.motivo == MotivoGravacaoLivro::FolhaNaoGravada) {
        QString texto = gravacao.texto;
        if (gravacao.motivo == MotivoGravacaoLivro::Preparando)
            texto += QStringLiteral(": o livro não foi alterado. Aguarde o término e tente novamente.");
        else if (gravacao.motivo == MotivoGravacaoLivro::LivroEmBranco || gravacao.motivo == MotivoGravacaoLivro::SemCodigoParaFolha)
            texto = QStringLiteral("A loja não tem código de livro: informe-o com --livro CODIGO. O livro não foi alterado.");
        else if (gravacao.recusada() && !texto.contains(QStringLiteral("Nada foi alterado")))
            texto += QStringLiteral(" O livro não foi alterado.");
        s.ui.mostraMensagem(texto);
        return SaidaDaGravacao(gravacao.motivo);
    }
    return foraDaFaixa ? SaidaComFalhas : SaidaOk;
}

// The book check: the whole volume, and the store's lines and the period's
// formulas. The period's ends are optional; what is missing comes from the
// store's last preparation or, without one, from the lines' first and last date.
int Verificar(const Argumentos &args)
{
    // Each end is optional. An absent end stays nullopt for VerificaLivro and is filled in by
    // RelatorioDoLivro only for the period text.
    std::optional<QDate> inicio, fim;
    // Each option name is paired with the optional it fills, so both dates are read and rejected
    // the same way.
    for (const auto &[opcao, data] : {std::pair{QStringLiteral("--inicio"), &inicio}, std::pair{QStringLiteral("--fim"), &fim}}) {
        if (!args.tem(opcao))
            continue;
        QDate d;
        if (!LeData(args, opcao, d))
            return SaidaUso;
        *data = d;
    }
    // The order is checked only when both ends are given; with one missing, nothing is compared
    // here.
    if (inicio && fim && *inicio > *fim) {
        std::fputs("livro: --inicio depois de --fim.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    RelatorioVerificacao relatorio;
    // Today's date is passed in for the volume's folha situation, which reports the due date and
    // whether it has passed.
    if (!ExecutaComando(s.ui, [&] { relatorio = RelatorioDoLivro(*s.dm, inicio, fim, QDate::currentDate()); }))
        return SaidaFalha;
    std::fputs(relatorio.texto().toUtf8().constData(), stdout);
    // Any listed problem, gap or overlap gives SaidaComFalhas, matching what the subcommand's help
    // promises.
    return relatorio.limpo() ? SaidaOk : SaidaComFalhas;
}

// The store's mark when its period is missing or reversed (every preparation
// refuses it): shown, and cleared only with --confirmar.
int LimparMarca(const Argumentos &args)
{
    // There are no typed values to check, so the session opens straight away.
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    const QString confirmar = QStringLiteral("--confirmar");
    // Without --confirmar the interface answers no to the confirmation, and the option's name is
    // given to the interface.
    s.ui.confirmaTudo = args.tem(confirmar);
    s.ui.opcaoQueConfirma = confirmar;
    ResultadoLimpezaMarca r;
    std::optional<MarcaPreparacao> marca;
    if (!ExecutaComando(s.ui, [&] {
            r = LimpaMarcaDefeituosa(*s.dm, s.ui);
            // The mark is read again only after a cancelled clearing, so its defect can be shown
            // with the message.
            if (r.situacao == LimpezaMarca::Cancelada)
                marca = UltimaPreparacao(*s.dm);
        }))
        return SaidaFalha;
    switch (r.situacao) {
    case LimpezaMarca::Limpa:
        std::printf("%s\n", r.texto.toUtf8().constData());
        return SaidaOk;
    case LimpezaMarca::Cancelada:
        // If the mark can no longer be read, only the instruction to confirm is shown.
        s.ui.mostraMensagem((marca ? TextoMarcaDefeituosa(*marca) + QLatin1Char(' ') : QString())
                            + QStringLiteral("A marca não foi limpa: confirme com livro limpar-marca --confirmar."));
        return SaidaComFalhas;
    case LimpezaMarca::SemDefeito:
        std::printf("%s\n", r.texto.toUtf8().constData());
        return SaidaOk;
    case LimpezaMarca::OutraEstacao:
        s.ui.mostraMensagem(r.texto);
        return SaidaFalha;
    }
    // This return is reached only for a situation value outside the four cases above.
    return SaidaFalha;
}

// The record of the store's book printouts, as a table.
int Emissoes(const Argumentos &args)
{
    // An empty --livro is allowed here; the trimmed value is passed on as it stands.
    if (!LeCodigoLivro(args, QStringLiteral("--livro")))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    QList<EmissaoLivro> emissoes;
    if (!ExecutaComando(s.ui, [&] { emissoes = EmissoesDaLoja(*s.dm, args.valor(QStringLiteral("--livro")).trimmed()); }))
        return SaidaFalha;
    std::printf("Loja: %s\n\n", FormataCnpj(CnpjLoja).toUtf8().constData());
    std::fputs(TabelaEmissoes(emissoes).toUtf8().constData(), stdout);
    return SaidaOk;
}

// A second copy of a recorded printout: the printout holding --folha N, or
// the folhas --folha-inicial A to --folha-final B of one printout, to the PDF
// file. Folhas that no longer come out as printed are printed only with
// --mesmo-assim.
int Reimprimir(const Argumentos &args)
{
    // Each folha starts at 0, which means "not given", as LeFolha leaves absent options untouched.
    int folha = 0, primeira = 0, ultima = 0;
    if (!LeFolha(args, QStringLiteral("--folha"), folha) || !LeFolha(args, QStringLiteral("--folha-inicial"), primeira)
        || !LeFolha(args, QStringLiteral("--folha-final"), ultima) || !ExigePdf(args)
        || !LeCodigoLivro(args, QStringLiteral("--livro")))
        return SaidaUso;
    // Exactly one of --folha and --folha-inicial must be given, and --folha-final needs
    // --folha-inicial. For example, "--folha 5 --folha-inicial 3" makes both sides true and is
    // refused; neither option makes both false and is refused; "--folha-final 7" alone is refused
    // by the second test.
    if ((folha > 0) == (primeira > 0) || (ultima > 0 && primeira == 0)) {
        std::fputs("livro: informe --folha N (a impressão que tem a folha N) ou --folha-inicial A [--folha-final B].\n",
                   stderr);
        return SaidaUso;
    }
    // A --folha-final of 0 means the last folha of the printout, so the order is checked only when
    // it was given.
    if (ultima > 0 && ultima < primeira) {
        std::fputs("livro: --folha-final antes de --folha-inicial.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    // The PDF path is handed to the interface, not placed in the request.
    s.ui.arquivoPdf = args.valor(QStringLiteral("--pdf"));
    // --mesmo-assim makes the interface confirm on its own, so differing folhas are printed
    // without a question.
    s.ui.confirmaTudo = args.tem(QStringLiteral("--mesmo-assim"));
    ResultadoReimpressao r;
    if (!ExecutaComando(s.ui, [&] {
            // The request carries the trimmed book code, the folha, and the first and last folhas,
            // with 0 meaning "not given" for each.
            r = ReimprimeEmissao(*s.dm, *s.rm, s.ui,
                                 {args.valor(QStringLiteral("--livro")).trimmed(), folha, primeira, ultima});
        }))
        return SaidaFalha;
    if (!r.concluida()) {
        // The --mesmo-assim hint is appended only for Diferente, the one refusal the option can
        // overcome.
        s.ui.mostraMensagem(r.motivo == MotivoReimpressao::Diferente
                                ? r.texto + QStringLiteral(" Para imprimir assim mesmo: --mesmo-assim.")
                                : r.texto);
        // A preparation running at another station gives SaidaFalha; every other refusal gives
        // SaidaComFalhas.
        return r.motivo == MotivoReimpressao::OutraEstacao ? SaidaFalha : SaidaComFalhas;
    }
    // The folhas actually printed come from the result, which fills in the printout's ends when
    // the range was left open.
    std::printf("Segunda via: %s.\n", TextoFolhas(r.primeira, r.ultima).toUtf8().constData());
    InformaPdf(s);
    return SaidaOk;
}

} // namespace

namespace {
// Every subcommand logs in; the help explains it once, after the options.
const OpcaoDoSubcomando kOpcaoUsuario{kUsuario, QStringLiteral("NOME"), true, QString()};

// In every subcommand that takes --pdf it is marked required, each with its own help text.
OpcaoDoSubcomando Pdf(const QString &ajuda) { return {QStringLiteral("--pdf"), QStringLiteral("ARQUIVO"), true, ajuda}; }

// These optional dates are shared by `verificar`. The fields are, in order: name, value
// placeholder, required flag and help text.
const OpcaoDoSubcomando kInicioOpcional{QStringLiteral("--inicio"), QStringLiteral("DD/MM/AAAA"), false,
                                        QStringLiteral("primeiro dia do período (sem ele: a primeira data das linhas "
                                                       "do livro)")};
const OpcaoDoSubcomando kFimOpcional{QStringLiteral("--fim"), QStringLiteral("DD/MM/AAAA"), false,
                                     QStringLiteral("último dia do período (sem ele: a última data das linhas do "
                                                    "livro)")};
} // namespace

// The table is built on the first call and kept for the whole program, so the pointers
// SubcomandoDoLivro returns stay valid. The order of its entries is the order of the general help.
const QList<SubcomandoLivro> &SubcomandosDoLivro()
{
    static const QList<SubcomandoLivro> tabela{
        {QStringLiteral("preparar"),
         QStringLiteral("prepara o livro de um período e grava-o em PDF"),
         {{QStringLiteral("--inicio"), QStringLiteral("DD/MM/AAAA"), true, QStringLiteral("primeiro dia do período")},
          {QStringLiteral("--fim"), QStringLiteral("DD/MM/AAAA"), true, QStringLiteral("último dia do período")},
          {QStringLiteral("--renumerar"), QString(), false,
           QStringLiteral("apaga os números das fórmulas do laboratório da loja e numera de novo")},
          {QStringLiteral("--recomecar-folha"), QStringLiteral("N"), false,
           QStringLiteral("imprime o período a partir da folha N do livro; as impressões já\n"
                          "registradas a partir dessa folha são substituídas (para um período\n"
                          "anterior à última impressão do livro, que sem isso é recusado)")},
          Pdf(QStringLiteral("arquivo PDF do livro")), kOpcaoUsuario},
         QStringLiteral("Prepara o Livro de Receituário Médico Geral do período, como a tela \"Período\" do programa:\n"
                        "guarda o período, apaga os componentes sem nome e as linhas do livro da loja, numera as\n"
                        "fórmulas do período no livro atual (mantendo os números já dados, ou renumerando com\n"
                        "--renumerar), monta o livro e grava o relatório do livro no arquivo PDF indicado."),
         QStringLiteral("As folhas continuam as da impressão anterior do mesmo livro. Quando as páginas do período\n"
                        "passam da quantidade de folhas do livro, nada é impresso e a saída é 1."),
         &Preparar},
        {QStringLiteral("mostrar"),
         QStringLiteral("grava em PDF o livro como foi montado pela última vez"),
         {Pdf(QStringLiteral("arquivo PDF do livro")), kOpcaoUsuario},
         QStringLiteral("Grava no arquivo PDF o livro como foi montado pela última vez (sem montar de novo)."),
         QString(),
         [](const Argumentos &args) {
             // Each report subcommand wraps its report call in a lambda and hands it to Relatorio,
             // which supplies the session and the exit status.
             return Relatorio(args, [](TDM &dm, TRM &rm) {
                 // An incomplete book is said so and written: the command ends with 1.
                 const bool incompleto = AvisaSeLivroIncompleto(dm, rm.ui());
                 // The incomplete-book warning is computed first and then paired with the result
                 // of showing the book.
                 return FeitoDoRelatorio{MostraLivroNaTela(dm, rm), incompleto};
             });
         }},
        {QStringLiteral("termo-abertura"),
         QStringLiteral("grava em PDF o Termo de Abertura"),
         {Pdf(QStringLiteral("arquivo PDF do termo")), kOpcaoUsuario},
         QStringLiteral("Grava no arquivo PDF o Termo de Abertura do livro, com os dados da loja."),
         QString(),
         [](const Argumentos &args) {
             // The term commands leave livroIncompleto false, so only their report result decides
             // the exit status.
             return Relatorio(args, [](TDM &dm, TRM &rm) { return FeitoDoRelatorio{ImprimeTermoAbertura(dm, rm)}; });
         }},
        {QStringLiteral("termo-encerramento"),
         QStringLiteral("grava em PDF o Termo de Encerramento"),
         {Pdf(QStringLiteral("arquivo PDF do termo")), kOpcaoUsuario},
         QStringLiteral("Grava no arquivo PDF o Termo de Encerramento do livro."),
         QString(),
         [](const Argumentos &args) {
             return Relatorio(args, [](TDM &dm, TRM &rm) { return FeitoDoRelatorio{ImprimeTermoEncerramento(dm, rm)}; });
         }},
        {QStringLiteral("configurar"),
         QStringLiteral("mostra ou altera o código do livro, o número da última fórmula e a próxima folha"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("código do livro atual (até 3 caracteres)")},
          {QStringLiteral("--ultima-formula"), QStringLiteral("N"), false,
           QStringLiteral("número da última fórmula do livro anterior\n(o livro novo começa em N + 1)")},
          {QStringLiteral("--proxima-folha"), QStringLiteral("N"), false,
           QStringLiteral("folha em que começa a próxima impressão do livro (um livro\n"
                          "começado em papel ou em outro sistema); só para a frente das\n"
                          "folhas já impressas")},
          kOpcaoUsuario},
         QStringLiteral("Mostra o código do livro da loja, o número da próxima fórmula e a próxima folha.\n"
                        "Com as opções, altera-os como a tela \"Configuração do Livro\":"),
         QString(),
         &Configurar},
        {QStringLiteral("verificar"),
         QStringLiteral("confere o volume do livro, o livro montado e as fórmulas do período"),
         {kInicioOpcional, kFimOpcional, kOpcaoUsuario},
         QStringLiteral("Confere o volume inteiro do livro da loja (todas as suas impressões registradas), o livro\n"
                        "montado e as fórmulas do período, e lista numa tabela:\n"
                        "  - números dados a fórmulas que nenhuma impressão registrada traz;\n"
                        "  - números que estão em duas impressões, e números entre duas impressões que nenhuma traz;\n"
                        "  - impressões registradas sem linhas, e registros de impressão com defeito;\n"
                        "  - números que faltam na sequência do livro montado;\n"
                        "  - números dados a mais de uma fórmula do período;\n"
                        "  - números já dados a fórmulas de datas anteriores (o \"Nº Últ. Fórm.\" não foi avançado);\n"
                        "  - fórmulas numeradas no livro sem linha no livro montado;\n"
                        "  - fórmulas do laboratório da loja que entram no livro e ainda não têm número;\n"
                        "  - linhas sem nome do paciente, sem prescritor ou sem número do conselho;\n"
                        "  - valores fora da faixa, cada um com o seu valor e o que fazer: números de fórmulas do\n"
                        "    livro (de 1 a 2147483646), o \"Nº Últ. Fórm.\", a quantidade de folhas e a próxima folha;\n"
                        "  - a marca de preparação da loja sem período ou com o período invertido.\n"
                        "Diz também as folhas usadas do livro, a data do primeiro registro e até quando o livro deve\n"
                        "ser apresentado à autoridade sanitária (vencido, quando passou), e lista folhas sem impressão\n"
                        "e folhas dadas a duas impressões.\n"
                        "Nada é alterado. Sai com 0 quando não há problema e com 1 quando algum é listado."),
         QString(),
         &Verificar},
        {QStringLiteral("limpar-marca"),
         QStringLiteral("limpa a marca de preparação da loja quando está com defeito"),
         {{QStringLiteral("--confirmar"), QString(), false,
           QStringLiteral("limpa a marca; sem ela, a marca é mostrada e nada muda")},
          kOpcaoUsuario},
         QStringLiteral("A marca de preparação da loja (RMG_PREPARACAO) com o período nulo ou invertido recusa\n"
                        "toda preparação. Este comando mostra a marca e, com --confirmar, limpa-a; o livro e as\n"
                        "fórmulas não mudam. Depois, prepare o período de novo."),
         QStringLiteral("Sai com 0 quando a marca foi limpa ou não tem defeito, e com 1 quando não foi confirmada."),
         &LimparMarca},
        {QStringLiteral("emissoes"),
         QStringLiteral("lista as impressões registradas do livro (períodos e folhas)"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("só as impressões deste código de livro")},
          kOpcaoUsuario},
         QStringLiteral("Lista as impressões registradas do livro da loja: livro, período, datas das linhas,\n"
                        "folhas, números, páginas, quando e por quem."),
         QString(),
         &Emissoes},
        {QStringLiteral("reimprimir"),
         QStringLiteral("grava em PDF a segunda via de uma impressão registrada do livro"),
         {{QStringLiteral("--livro"), QStringLiteral("CODIGO"), false,
           QStringLiteral("código do livro (sem ele: o livro atual da loja)")},
          {QStringLiteral("--folha"), QStringLiteral("N"), false, QStringLiteral("a impressão inteira que tem a folha N")},
          {QStringLiteral("--folha-inicial"), QStringLiteral("A"), false,
           QStringLiteral("primeira folha a imprimir de novo")},
          {QStringLiteral("--folha-final"), QStringLiteral("B"), false,
           QStringLiteral("última folha (sem ela: a última da impressão da folha A)")},
          {QStringLiteral("--mesmo-assim"), QString(), false,
           QStringLiteral("imprime mesmo quando os dados de hoje não dão as folhas da impressão\n"
                          "original (um pedido mudou desde então); sem ela, nada é impresso")},
          Pdf(QStringLiteral("arquivo PDF da segunda via")), kOpcaoUsuario},
         QStringLiteral("Grava no arquivo PDF a segunda via de uma impressão registrada do livro (papel preso, folha\n"
                        "perdida): as mesmas folhas, números e linhas da primeira vez. O banco de dados fica como\n"
                        "estava e a segunda via não é registrada como nova impressão."),
         QStringLiteral("Sai com 1 quando nada foi impresso (folhas diferentes, impressão não encontrada)."),
         &Reimprimir},
    };
    return tabela;
}

// This is a linear search by exact name; an empty or unknown name gives nullptr.
const SubcomandoLivro *SubcomandoDoLivro(const QString &nome)
{
    for (const SubcomandoLivro &s : SubcomandosDoLivro())
        if (s.nome == nome)
            return &s;
    return nullptr;
}

int ExecutaSubcomando(const Argumentos &args)
{
    // A report is written to a temporary file that replaces the named one only
    // once complete: a stop while drawing abandons it and leaves an earlier
    // file as it was, so there is nothing to remove here.
    const SubcomandoLivro *subcomando = SubcomandoDoLivro(args.subcomando);
    // An unknown name gives SaidaUso without running anything, although LeArgumentos normally
    // refuses such a name first.
    const int saida = subcomando ? subcomando->executa(args) : SaidaUso;
    // A stop that arrives after the handler's last check point is still acted on before the status
    // is returned.
    VerificaInterrupcao(); // a stop that came after the last check point
    return saida;
}
