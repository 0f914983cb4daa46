#include "cli/comandos.h"
#include "book/emissoes.h"
#include "book/livroloja.h"
#include "book/numeracaolivro.h"
#include "book/preparacaolivro.h"
#include "book/situacaolivro.h"
#include "book/travapreparacao.h"
#include "book/marcapreparacao.h"
#include "book/regraslivro.h"
#include "book/reimpressao.h"
#include "book/relatorioverificacao.h"
#include "book/resumopreparacao.h"
#include "book/verificacao.h"
#include "cli/interfaceterminal.h"
#include "cli/interrupcao.h"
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
#include "reports/comandosrelatorio.h"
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

const QString kUsuario = QStringLiteral("--usuario");

// The password: LIVRO_SENHA, or asked on the terminal without echo, or the
// first line of standard input when it is not a terminal.
QString LeSenha()
{
    if (qEnvironmentVariableIsSet("LIVRO_SENHA"))
        return qEnvironmentVariable("LIVRO_SENHA");
    std::string linha;
    if (isatty(STDIN_FILENO)) {
        std::fputs("Senha: ", stderr);
        std::fflush(stderr);
        termios antes{};
        tcgetattr(STDIN_FILENO, &antes);
        TerminalARestaurar(&antes);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
        std::getline(std::cin, linha);
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        TerminalARestaurar(nullptr);
        std::fputs("\n", stderr);
    } else {
        std::getline(std::cin, linha);
    }
    return QString::fromLocal8Bit(linha.c_str());
}

// The program's modules, created as the window's start-up creates them.
class Sessao {
public:
    InterfaceTerminal ui;
    std::unique_ptr<TRM> rm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;

    // Ctrl-C or SIGTERM abandons the statement running on either connection.
    std::unique_ptr<RegistroCancelamento> cancelamento;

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
        cancelamento = std::make_unique<RegistroCancelamento>([this] {
            dm->sqlcon1.cancelaOperacao();
            dm2->SQLConnection1.cancelaOperacao();
        });
        rm->LigaDados(*dm);
        return entra(args);
    }

private:
    int entra(const Argumentos &args)
    {
        if (LoginDispensado())
            return ExecutaComando(ui, [] { GravaUltimaAtividade(); }) ? SaidaOk : SaidaFalha;
        if (!args.tem(kUsuario)) {
            std::fputs("livro: informe o usuário com --usuario NOME.\n", stderr);
            return SaidaUso;
        }
        const QString nome = args.valor(kUsuario);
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
};

int Resultado(const Sessao &s)
{
    return s.ui.mensagensMostradas > 0 ? SaidaComFalhas : SaidaOk;
}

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
    if (!args.tem(opcao))
        return true;
    if (!TentaStrToInt(args.valor(opcao), folha) || !FolhaValida(folha)) {
        std::fprintf(stderr, "livro: %s deve ser um número de folha de %d a %d: \"%s\".\n",
                     opcao.toUtf8().constData(), kFolhaMinima, kFolhaMaxima, args.valor(opcao).toUtf8().constData());
        return false;
    }
    return true;
}

bool ExigePdf(const Argumentos &args)
{
    if (args.valor(QStringLiteral("--pdf")).isEmpty()) {
        std::fputs("livro: informe o arquivo com --pdf ARQUIVO.\n", stderr);
        return false;
    }
    return true;
}

void InformaPdf(const Sessao &s)
{
    if (s.ui.relatoriosGravados > 0)
        std::printf("Relatório gravado em %s\n", QDir::toNativeSeparators(s.ui.arquivoPdf).toUtf8().constData());
}

// The exit status of a refused preparation: 2 for what was typed, 3 for
// what is stored or held elsewhere, 1 for the book's own state.
int SaidaDaRecusa(MotivoPreparacao motivo)
{
    switch (motivo) {
    case MotivoPreparacao::PeriodoInvertido:
        return SaidaUso;
    case MotivoPreparacao::LivroNaoConfigurado:
    case MotivoPreparacao::RegistroDefeituoso:
    case MotivoPreparacao::OutraEstacao:
        return SaidaFalha;
    default:
        return SaidaComFalhas;
    }
}

// `livro` asks nothing: the restart folha is given with --recomecar-folha.
class PerguntasTerminal : public PerguntasPreparacao {
public:
    std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
};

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
    s.ui.arquivoPdf = args.valor(QStringLiteral("--pdf"));
    PerguntasTerminal perguntas;
    ResultadoPreparacao r;
    if (!ExecutaComando(s.ui, [&] {
            PreparacaoLivro preparacao(*s.dm, *s.dm2, *s.rm, s.ui, perguntas);
            r = preparacao.executa({inicio, fim, args.tem(QStringLiteral("--renumerar")), recomeco});
        }))
        return SaidaFalha;
    if (r.recusada()) {
        r.mostra(s.ui, r.motivo == MotivoPreparacao::PeriodoAnterior
                           ? QStringLiteral("Na linha de comando: livro preparar --recomecar-folha N.")
                           : QString());
        return SaidaDaRecusa(r.motivo);
    }
    InformaPdf(s);
    return Resultado(s);
}

int Relatorio(const Argumentos &args, void (*comando)(TDM &, TRM &))
{
    if (!ExigePdf(args))
        return SaidaUso;
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    s.ui.arquivoPdf = args.valor(QStringLiteral("--pdf"));
    if (!ExecutaComando(s.ui, [&] { comando(*s.dm, *s.rm); }))
        return SaidaFalha;
    if (s.ui.relatoriosGravados == 0 && s.ui.mensagensMostradas > 0)
        return SaidaComFalhas; // refused, and told why (a book without folhas for its pages)
    if (s.ui.relatoriosGravados == 0) {
        s.ui.mostraMensagem(QStringLiteral("O projeto de relatórios não tem este relatório; nada foi gravado."));
        return SaidaComFalhas;
    }
    InformaPdf(s);
    return Resultado(s);
}

int Configurar(const Argumentos &args)
{
    const QString livro = QStringLiteral("--livro");
    const QString ultima = QStringLiteral("--ultima-formula");
    const QString proxima = QStringLiteral("--proxima-folha");
    int ultimaFormula = 0, proximaFolha = 0;
    if (!LeFolha(args, proxima, proximaFolha))
        return SaidaUso;
    // The next number (the last plus one) must be a number a book may give.
    if (args.tem(ultima)
        && (!TentaStrToInt(args.valor(ultima), ultimaFormula) || ultimaFormula < 0 || !NumeroValido(qint64(ultimaFormula) + 1))) {
        std::fprintf(stderr, "livro: --ultima-formula deve ser um número inteiro de 0 a %lld: \"%s\".\n",
                     kNumeroMaximo - 1, args.valor(ultima).toUtf8().constData());
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    ClientDataSet &dg = s.dm->DadosGer;
    const auto abreLinhaDaLoja = [&] {
        dg.Close();
        s.dm->SQLDS_DadosGer.CommandText = QStringLiteral("Select ") + CamposDadosGer
                                           + QStringLiteral(" from DADOSGER where CGC = '") + EscapaSql(CnpjLoja)
                                           + QStringLiteral("'");
        dg.Open();
    };
    const bool muda = args.tem(livro) || args.tem(ultima) || args.tem(proxima);
    std::optional<DetentorTrava> preparando;
    const bool feito = ExecutaComando(s.ui, [&] {
        // The book does not change under a running preparation.
        if (muda && (preparando = PreparacaoEmAndamento(*s.dm)))
            return;
        abreLinhaDaLoja();
        if (args.tem(livro) || args.tem(ultima)) {
            // As the configuration panel: the row is edited (or started with the
            // store's CNPJ), saved, and rows without a book code are removed.
            dg.Edit();
            if (args.tem(livro))
                dg.FieldByName(QStringLiteral("CODIGOLIVRO")).setAsString(args.valor(livro));
            if (args.tem(ultima))
                dg.FieldByName(QStringLiteral("NUMEROINICIAL")).setAsInteger(ultimaFormula + 1);
            dg.Post();
            dg.Close();
            s.dm->sqlcon1.executa(QStringLiteral("DELETE FROM DADOSGER WHERE CODIGOLIVRO IS NULL"));
            abreLinhaDaLoja();
        }
        dg.Close();
        const LivroDaLoja l = LeLivroDaLoja(*s.dm);
        std::printf("Loja: %s\nLivro: %s\n", FormataCnpj(CnpjLoja).toUtf8().constData(), l.codigo.toUtf8().constData());
        if (l.numeroInvalido || l.folhasInvalidas)
            s.ui.mostraMensagem(QStringLiteral("Os dados do livro gravados nesta loja estão fora da faixa (Nº Últ. Fórm. "
                                               "ou quantidade de folhas): corrija-os em ARQUIVO/CONFIGURAÇÃO DO LIVRO."));
        if (l.codigo.isEmpty())
            return;
        std::printf("Próximo número: %lld\n", ProximoNumeroDoLivro(*s.dm, l, l.codigo));
        if (args.tem(proxima))
            if (const ResultadoProximaFolha r = DefineProximaFolha(*s.dm, l.codigo, proximaFolha); r.recusada())
                s.ui.mostraMensagem(r.texto);
        std::printf("Próxima folha: %d\n", ProximaFolha(*s.dm, l.codigo));
    });
    if (preparando) {
        s.ui.mostraMensagem(kMsgOutraEstacaoPreparando + preparando->texto()
                            + QStringLiteral(": o livro não foi alterado. Aguarde o término e tente novamente."));
        return SaidaFalha;
    }
    return feito ? Resultado(s) : SaidaFalha;
}

// The book check: the whole volume, and the store's lines and the period's
// formulas. The period's ends are optional; what is missing comes from the
// store's last preparation or, without one, from the lines' first and last date.
int Verificar(const Argumentos &args)
{
    std::optional<QDate> inicio, fim;
    for (const auto &[opcao, data] : {std::pair{QStringLiteral("--inicio"), &inicio}, std::pair{QStringLiteral("--fim"), &fim}}) {
        if (!args.tem(opcao))
            continue;
        QDate d;
        if (!LeData(args, opcao, d))
            return SaidaUso;
        *data = d;
    }
    if (inicio && fim && *inicio > *fim) {
        std::fputs("livro: --inicio depois de --fim.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    RelatorioVerificacao relatorio;
    if (!ExecutaComando(s.ui, [&] { relatorio = RelatorioDoLivro(*s.dm, inicio, fim, QDate::currentDate()); }))
        return SaidaFalha;
    std::fputs(relatorio.texto().toUtf8().constData(), stdout);
    return relatorio.limpo() ? SaidaOk : SaidaComFalhas;
}

// The record of the store's book printouts, as a table.
int Emissoes(const Argumentos &args)
{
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
    int folha = 0, primeira = 0, ultima = 0;
    if (!LeFolha(args, QStringLiteral("--folha"), folha) || !LeFolha(args, QStringLiteral("--folha-inicial"), primeira)
        || !LeFolha(args, QStringLiteral("--folha-final"), ultima) || !ExigePdf(args))
        return SaidaUso;
    if ((folha > 0) == (primeira > 0) || (ultima > 0 && primeira == 0)) {
        std::fputs("livro: informe --folha N (a impressão que tem a folha N) ou --folha-inicial A [--folha-final B].\n",
                   stderr);
        return SaidaUso;
    }
    if (ultima > 0 && ultima < primeira) {
        std::fputs("livro: --folha-final antes de --folha-inicial.\n", stderr);
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    s.ui.arquivoPdf = args.valor(QStringLiteral("--pdf"));
    s.ui.confirmaTudo = args.tem(QStringLiteral("--mesmo-assim"));
    ResultadoReimpressao r;
    if (!ExecutaComando(s.ui, [&] {
            r = ReimprimeEmissao(*s.dm, *s.rm, s.ui,
                                 {args.valor(QStringLiteral("--livro")).trimmed(), folha, primeira, ultima});
        }))
        return SaidaFalha;
    if (!r.concluida()) {
        s.ui.mostraMensagem(r.motivo == MotivoReimpressao::Diferente
                                ? r.texto + QStringLiteral(" Para imprimir assim mesmo: --mesmo-assim.")
                                : r.texto);
        return r.motivo == MotivoReimpressao::OutraEstacao ? SaidaFalha : SaidaComFalhas;
    }
    std::printf("Segunda via: %s.\n", TextoFolhas(r.primeira, r.ultima).toUtf8().constData());
    InformaPdf(s);
    return SaidaOk;
}

} // namespace

QHash<QString, QPair<QStringList, QStringList>> OpcoesDosSubcomandos()
{
    const QStringList relatorio{QStringLiteral("--pdf"), kUsuario};
    return {
        {QStringLiteral("preparar"),
         {{QStringLiteral("--inicio"), QStringLiteral("--fim"), QStringLiteral("--pdf"), kUsuario,
          QStringLiteral("--recomecar-folha")},
          {QStringLiteral("--renumerar")}}},
        {QStringLiteral("mostrar"), {relatorio, {}}},
        {QStringLiteral("termo-abertura"), {relatorio, {}}},
        {QStringLiteral("termo-encerramento"), {relatorio, {}}},
        {QStringLiteral("configurar"),
         {{QStringLiteral("--livro"), QStringLiteral("--ultima-formula"), QStringLiteral("--proxima-folha"), kUsuario},
          {}}},
        {QStringLiteral("emissoes"), {{QStringLiteral("--livro"), kUsuario}, {}}},
        {QStringLiteral("verificar"), {{QStringLiteral("--inicio"), QStringLiteral("--fim"), kUsuario}, {}}},
        {QStringLiteral("reimprimir"),
         {{QStringLiteral("--livro"), QStringLiteral("--folha"), QStringLiteral("--folha-inicial"),
           QStringLiteral("--folha-final"), QStringLiteral("--pdf"), kUsuario},
          {QStringLiteral("--mesmo-assim")}}},
    };
}

namespace {
int Subcomando(const Argumentos &args)
{
    const QString &c = args.subcomando;
    if (c == QLatin1String("preparar"))
        return Preparar(args);
    if (c == QLatin1String("mostrar"))
        return Relatorio(args, [](TDM &dm, TRM &rm) {
            AvisaSeLivroIncompleto(dm, rm.ui()); // a message: the command ends with 1
            MostraLivroNaTela(dm, rm);
        });
    if (c == QLatin1String("termo-abertura"))
        return Relatorio(args, &ImprimeTermoAbertura);
    if (c == QLatin1String("termo-encerramento"))
        return Relatorio(args, &ImprimeTermoEncerramento);
    if (c == QLatin1String("verificar"))
        return Verificar(args);
    if (c == QLatin1String("emissoes"))
        return Emissoes(args);
    if (c == QLatin1String("reimprimir"))
        return Reimprimir(args);
    return Configurar(args);
}

} // namespace

int ExecutaSubcomando(const Argumentos &args)
{
    // A report is written to a temporary file that replaces the named one only
    // once complete: a stop while drawing abandons it and leaves an earlier
    // file as it was, so there is nothing to remove here.
    const int saida = Subcomando(args);
    VerificaInterrupcao(); // a stop that came after the last check point
    return saida;
}
