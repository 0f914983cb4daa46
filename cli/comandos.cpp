#include "cli/comandos.h"
#include "book/comandosrelatorio.h"
#include "book/folhas.h"
#include "book/iniciopreparacao.h"
#include "book/marcapreparacao.h"
#include "book/montagem.h"
#include "book/preparacao.h"
#include "book/regraslivro.h"
#include "book/resumopreparacao.h"
#include "book/verificacao.h"
#include "cli/interfaceterminal.h"
#include "cli/interrupcao.h"
#include "config/configuracao.h"
#include "config/erros.h"
#include "config/globais.h"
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

// Stores the period in PERIODO as the period panel does: a refused post is
// ignored, but an interface database that cannot be opened ends the command
// (false) before anything is written.
bool GuardaPeriodo(Sessao &s, const QDate &inicio, const QDate &fim)
{
    ClientDataSet &p = s.dm2->Periodo;
    const bool aberto = ExecutaComando(s.ui, [&] {
        try {
            p.Open();
        } catch (const EErro &e) {
            throw EFirebirdError(QStringLiteral("Não foi possível abrir o banco de dados de interface %1: %2")
                                     .arg(s.dm2->SQLConnection1.parametro(QStringLiteral("Database")), e.mensagem()),
                                 e.causa());
        }
    });
    if (!aberto)
        return false;
    try {
        p.Edit();
        p.FieldByName(QStringLiteral("DATAINICIAL")).setAsDate(inicio);
        p.FieldByName(QStringLiteral("DATAFINAL")).setAsDate(fim);
        p.Post();
    } catch (const std::exception &) {
    }
    try {
        p.Close();
    } catch (const std::exception &) {
    }
    return true;
}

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

// A folha number (1 or more) given with an option; true when the option is absent.
bool LeFolha(const Argumentos &args, const QString &opcao, int &folha)
{
    if (!args.tem(opcao))
        return true;
    if (!TentaStrToInt(args.valor(opcao), folha) || folha < 1) {
        std::fprintf(stderr, "livro: %s deve ser um número de folha a partir de 1: \"%s\".\n",
                     opcao.toUtf8().constData(), args.valor(opcao).toUtf8().constData());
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
    // Nothing is stored or deleted before the period, the book's configuration,
    // the period's orders and the lock are in order; the lock is held until the
    // lines are written and checked.
    TravaPreparacao trava(*s.dm);
    trava.defineFolhaDeRecomeco(recomeco);
    ResultadoInicio recusa;
    if (!ExecutaComando(s.ui, [&] { recusa = trava.inicia(inicio, fim); }))
        return SaidaFalha;
    if (recusa) {
        recusa.mostra(s.ui);
        return recusa.saida;
    }
    if (!GuardaPeriodo(s, inicio, fim))
        return SaidaFalha;
    if (!ExecutaComando(s.ui, [&] { ApagaDadosAntesDaPreparacao(*s.dm); }))
        return SaidaFalha;
    const bool renumerar = args.tem(QStringLiteral("--renumerar"));
    ResumoPreparacao resumo;
    const bool feito = ExecutaComando(s.ui, [&] {
        PreparaLivros(
            *s.dm, *s.rm, s.ui, inicio, fim, renumerar,
            [&](const QDate &a, const QDate &b) { MontaLivrosPorPeriodo(*s.dm, *s.rm, s.ui, a, b, &resumo); },
            &resumo);
        ConcluiPreparacao(*s.dm, s.ui, resumo, inicio, fim);
    });
    if (!feito)
        return SaidaFalha;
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
    // The next number must fit the column too.
    if (args.tem(ultima)
        && (!TentaStrToInt(args.valor(ultima), ultimaFormula) || ultimaFormula == std::numeric_limits<int>::max())) {
        std::fprintf(stderr, "livro: --ultima-formula deve ser um número inteiro: \"%s\".\n",
                     args.valor(ultima).toUtf8().constData());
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
    const bool feito = ExecutaComando(s.ui, [&] {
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
        const bool temLinha = dg.RecordCount() > 0;
        const QString codigo = temLinha ? dg.FieldByName(QStringLiteral("CODIGOLIVRO")).AsString().trimmed() : QString();
        std::printf("Loja: %s\nLivro: %s\nPróximo número: %s\n", FormataCnpj(CnpjLoja).toUtf8().constData(),
                    codigo.toUtf8().constData(),
                    temLinha ? dg.FieldByName(QStringLiteral("NUMEROINICIAL")).AsString().toUtf8().constData() : "");
        dg.Close();
        if (args.tem(proxima))
            if (const QString recusa = DefineProximaFolha(*s.dm, codigo, proximaFolha); !recusa.isEmpty())
                s.ui.mostraMensagem(recusa);
        if (!codigo.isEmpty())
            std::printf("Próxima folha: %d\n", ProximaFolha(*s.dm, codigo));
    });
    return feito ? Resultado(s) : SaidaFalha;
}

// The book check: the store's lines and the period's formulas. The period's
// ends are optional; what is missing comes from the store's last preparation
// or, without one, from the lines' first and last date.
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
    QList<ProblemaLivro> problemas;
    std::optional<QPair<QDate, QDate>> periodo;
    SituacaoFolhas folhas;
    QStringList lacunas;
    if (!ExecutaComando(s.ui, [&] {
            periodo = PeriodoAVerificar(*s.dm);
            problemas = VerificaLivro(*s.dm, inicio, fim);
            folhas = SituacaoDoLivro(*s.dm, QDate::currentDate());
            lacunas = LacunasESobreposicoes(EmissoesDaLoja(*s.dm, folhas.codigo));
        }))
        return SaidaFalha;
    const auto data = [](const QDate &d) { return FormataData(d, QStringLiteral("dd/mm/yyyy")).toUtf8(); };
    std::printf("Loja: %s\n", FormataCnpj(CnpjLoja).toUtf8().constData());
    std::printf("%s\n", DescricaoConteudoLivro().toUtf8().constData());
    if (!inicio && periodo)
        inicio = periodo->first;
    if (!fim && periodo)
        fim = periodo->second;
    if (inicio && fim)
        std::printf("Período: %s a %s\n\n", data(*inicio).constData(), data(*fim).constData());
    else
        std::puts("Período: o livro da loja não tem linhas; informe --inicio e --fim para verificar as fórmulas.\n");
    std::fputs(TabelaProblemas(problemas).toUtf8().constData(), stdout);
    std::printf("\n%s\n", folhas.texto().toUtf8().constData());
    if (lacunas.isEmpty())
        std::puts("Folhas das impressões: sem lacunas nem sobreposições.");
    else
        std::printf("Folhas das impressões:\n  %s\n", lacunas.join(QStringLiteral("\n  ")).toUtf8().constData());
    return problemas.isEmpty() && lacunas.isEmpty() ? SaidaOk : SaidaComFalhas;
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
