// The commands over the network: each `livro` command as a station runs it,
// against a private Firebird server on 127.0.0.1 reached through the
// project's relay (scripts/relay), which holds every message for half the
// latency of a round trip and counts the round trips; beside it, in the same
// run, the same command on the embedded database and, for the preparation,
// its limit: the round trips its data needs (the reads of the period's rows,
// the customers and the purchases fetched bare on one connection, plus one
// round trip per group of writes the preparation sent).
//
// RMG_BENCH_LATENCIAS_US: the latencies measured, "500,20000" by default (a
// shop's network, a store to its chain's central server); RMG_BENCH_FORMULAS:
// the formulas generated for the busy month (a year, 100,000, by default);
// RMG_BENCH_CONJUNTOS: "demo,movimentado" by default (the demo's 400 formulas,
// the busy month).
#include "bench.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "data/grupoescritas.h"
#include "gerador/escrita.h"
#include "gerador/gerador.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kPrincipal = QStringLiteral("C:\\torvenia\\dados\\torvenia.bd");
const QString kPiso = QStringLiteral("C:\\torvenia\\piso\\torvenia.bd");

struct Medida {
    double segundos = 0;
    long voltas = 0;
    QString erro;
};

// Runs `f` with the relay's port, every connection it opens going through the
// relay; the round trips are those the relay counted on those connections.
Medida PeloRelay(int portaServidor, int latenciaUs, const std::function<void(int)> &f)
{
    Medida m;
    QProcess relay;
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Bounded in time whatever happens here: an hour at most.
    relay.start(QCoreApplication::applicationDirPath() + QStringLiteral("/relay"),
                {QString::number(portaServidor), QString::number(latenciaUs), QStringLiteral("3600")});
    if (!relay.waitForStarted(10000) || !relay.waitForReadyRead(10000)) {
        m.erro = QStringLiteral("relay: ") + relay.errorString();
        return m;
    }
    const QByteArray primeira = relay.readLine().trimmed();
    if (!primeira.startsWith("porta ")) {
        m.erro = QStringLiteral("relay: ") + QString::fromLatin1(primeira);
        return m;
    }
    try {
        m.segundos = Cronometra([&] { f(primeira.mid(6).toInt()); });
    } catch (const EErro &e) {
        m.erro = e.mensagem();
    }
    // Every connection is closed by now: the relay reports each as it ends.
    QByteArray resto;
    const QDeadlineTimer prazo(3000);
    while (!prazo.hasExpired() && relay.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
        resto += relay.readAll();
    relay.terminate();
    relay.waitForFinished(5000);
    resto += relay.readAll();
    for (const QByteArray &l : resto.split('\n')) {
        const QList<QByteArray> p = l.trimmed().split(' ');
        if (p.size() == 6 && p[0] == "conexao")
            m.voltas += p[5].toLong();
    }
    return m;
}

// The command-line program in a folder of its own with the demo's settings
// file, the central server's address in it (empty: the embedded database).
class Estacao {
public:
    explicit Estacao(const QString &raiz) : m_raiz(raiz)
    {
        InstalaProjetoRelatorios(raiz);
        m_programa = m_pasta.path() + QStringLiteral("/livro");
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../livro"), m_programa);
        QFile::setPermissions(m_programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void servidor(const QString &ip)
    {
        QFile modelo(QStringLiteral(RMG_FONTE_DIR "/scripts/TORVENIA.INI.demo"));
        modelo.open(QIODevice::ReadOnly);
        QList<QByteArray> linhas = modelo.readAll().split('\n');
        for (QByteArray &l : linhas)
            if (l.startsWith("IP DO SERVIDOR CENTRAL"))
                l = l.left(l.indexOf(':') + 1) + ' ' + ip.toLatin1();
        QFile ini(m_pasta.path() + QStringLiteral("/TORVENIA.INI"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(linhas.join('\n'));
    }
    // Runs one command; its exit status, or the error.
    QString executa(const QStringList &argumentos) const
    {
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("TORVENIA_DIR"), m_raiz);
        amb.insert(QStringLiteral("LIVRO_SENHA"), QStringLiteral("1234"));
        p.setProcessEnvironment(amb);
        p.start(m_programa, argumentos + QStringList{QStringLiteral("--usuario"), QStringLiteral("DEMO")});
        p.closeWriteChannel();
        if (!p.waitForFinished(3600 * 1000))
            return QStringLiteral("não terminou");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
            return QString::fromLocal8Bit(p.readAllStandardError()).trimmed().left(200);
        return QString();
    }
    QString pdf(const QString &nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }

private:
    QString m_raiz;
    QTemporaryDir m_pasta;
    QString m_programa;
};

struct Comando {
    const char *nome;
    QStringList argumentos;
};

QList<Comando> Comandos(const Estacao &e, const QDate &inicio, const QDate &fim)
{
    const QString i = inicio.toString(QStringLiteral("dd/MM/yyyy")), f = fim.toString(QStringLiteral("dd/MM/yyyy"));
    const QString pdf = QStringLiteral("--pdf");
    return {
        {"preparar", {QStringLiteral("preparar"), QStringLiteral("--inicio"), i, QStringLiteral("--fim"), f, pdf, e.pdf(QStringLiteral("livro.pdf"))}},
        {"mostrar", {QStringLiteral("mostrar"), pdf, e.pdf(QStringLiteral("mostrar.pdf"))}},
        {"verificar", {QStringLiteral("verificar")}},
        {"emissoes", {QStringLiteral("emissoes")}},
        {"reimprimir --folha 1", {QStringLiteral("reimprimir"), QStringLiteral("--folha"), QStringLiteral("1"), pdf, e.pdf(QStringLiteral("via.pdf"))}},
        {"termo-abertura", {QStringLiteral("termo-abertura"), pdf, e.pdf(QStringLiteral("abertura.pdf"))}},
        {"termo-encerramento", {QStringLiteral("termo-encerramento"), pdf, e.pdf(QStringLiteral("encerramento.pdf"))}},
        {"configurar", {QStringLiteral("configurar")}},
        {"período vazio", {QStringLiteral("preparar"), QStringLiteral("--inicio"), QStringLiteral("01/01/2020"), QStringLiteral("--fim"), QStringLiteral("31/01/2020"), pdf, e.pdf(QStringLiteral("vazio.pdf"))}},
    };
}

// The round trips the preparation's data needs: its reads fetched bare on
// one connection (the period's orders, formulas and components, the customers
// and the purchases) and one per group of writes.
long LimiteDaPreparacao(int porta, int latenciaUs, const QDate &inicio, const QDate &fim, quint64 grupos)
{
    const QString periodo = QStringLiteral(" where p.DATAPEDIDO between '%1' and '%2'")
                                .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate));
    const Medida m = PeloRelay(porta, latenciaUs, [&](int p) {
        auto c = ConectaBanco(QStringLiteral("localhost/%1:").arg(p) + kPrincipal);
        c->conecta();
        for (const QString &sql :
             {QStringLiteral("select p.* from PEDIDOS p") + periodo,
              QStringLiteral("select d.* from PEDIFORM d join PEDIDOS p on p.ESTACAO = d.ESTACAO and p.NPEDIDO = d.NPEDIDO") + periodo,
              QStringLiteral("select d.* from COMPEDID d join PEDIDOS p on p.ESTACAO = d.ESTACAO and p.NPEDIDO = d.NPEDIDO") + periodo,
              QStringLiteral("select * from CLIENTES"), QStringLiteral("select * from COMPRAS")})
            c->percorre(sql, {}, nullptr, [](const QList<QVariant> &) {});
    });
    return m.voltas + long(grupos);
}

void MedeConjunto(const char *nome, int formulas, const QList<int> &latencias)
{
    const QDate inicio(2026, 11, 1), fim = inicio.addMonths(1).addDays(-1);
    const QString modelo = RaizTemporaria();
    GeraDadosDemo(modelo, formulas, 2026, inicio, false);
    // A book without a folha limit: a busy month takes more folhas than the demo's book has.
    Conecta(modelo)->executa(QStringLiteral("update DADOSGER set QDEFOLHAS = null"));
    int numeradas = 0;
    // The embedded database: every command one after the other on a copy.
    QList<double> embutido;
    {
        const QString raiz = CopiaDoModelo(modelo);
        DefineEscritaForcada(raiz + QStringLiteral("/dados/torvenia.bd"), false);
        Estacao e(raiz);
        e.servidor(QString());
        for (const Comando &c : Comandos(e, inicio, fim)) {
            QString erro;
            embutido << Cronometra([&] { erro = e.executa(c.argumentos); });
            if (!erro.isEmpty())
                std::printf("  %s (embutido): %s\n", c.nome, qPrintable(erro));
        }
        numeradas = Conecta(raiz)->consulta(QStringLiteral("select count(*) from LIVROSC")).linhas[0][0].toInt();
    }
    std::printf("-- %s: %d fórmulas geradas, %d numeradas no mês\n", nome, formulas, numeradas);
    for (int latencia : latencias) {
        const QString raiz = CopiaDoModelo(modelo);
        DefineEscritaForcada(raiz + QStringLiteral("/dados/torvenia.bd"), false);
        ServidorTeste servidor({{kPrincipal, raiz + QStringLiteral("/dados/torvenia.bd")},
                                {QStringLiteral("C:\\torvenia\\Interfac01\\torvenia.bd"), raiz + QStringLiteral("/interfac/torvenia.bd")}});
        if (!servidor.ativo()) {
            std::printf("  servidor privado não iniciou: %s\n", qPrintable(servidor.erro()));
            return;
        }
        Estacao e(raiz);
        std::printf("  %.1f ms por ida e volta\n", latencia / 1000.0);
        std::printf("  %-22s %10s %12s %10s %10s %10s\n", "comando", "voltas", "voltas/fórm", "tempo s", "embutido s",
                    "x embutido");
        const QList<Comando> comandos = Comandos(e, inicio, fim);
        for (int i = 0; i < comandos.size(); ++i) {
            QString erro;
            const Medida m = PeloRelay(servidor.porta(), latencia, [&](int porta) {
                e.servidor(QStringLiteral("localhost/%1").arg(porta));
                erro = e.executa(comandos[i].argumentos);
            });
            if (!erro.isEmpty() || !m.erro.isEmpty())
                std::printf("  %s: %s%s\n", comandos[i].nome, qPrintable(erro), qPrintable(m.erro));
            std::printf("  %-22s %10ld %12.3f %10.2f %10.2f %10.1f\n", comandos[i].nome, m.voltas,
                        double(m.voltas) / qMax(1, numeradas), m.segundos, embutido.value(i),
                        embutido.value(i) > 0 ? m.segundos / embutido.value(i) : 0.0);
            std::fflush(stdout);
        }
        // The preparation's groups: those of the same preparation in this process, on a copy.
        quint64 grupos = 0;
        {
            const QString outra = CopiaDoModelo(modelo);
            DefineEscritaForcada(outra + QStringLiteral("/dados/torvenia.bd"), false);
            InterfaceSilenciosa ui;
            GlobaisDaDemo();
            ModulosDoBench mods(ui);
            const quint64 antes = GrupoDeEscritas::enviados();
            try {
                const ResultadoPreparacao r = PreparaNoBench(mods, ui, inicio, fim);
                if (r.recusada())
                    std::printf("  a preparação para contar os grupos foi recusada: %s\n", qPrintable(r.texto));
            } catch (const EReportError &) {
            } catch (const EErro &e) {
                std::printf("  a preparação para contar os grupos falhou: %s\n", qPrintable(e.mensagem()));
            }
            grupos = GrupoDeEscritas::enviados() - antes;
        }
        const long limite = LimiteDaPreparacao(servidor.porta(), latencia, inicio, fim, grupos);
        std::printf("  limite da preparação: %ld voltas (%.3f por fórmula numerada; %llu grupos de escritas)\n",
                    limite, double(limite) / qMax(1, numeradas), qulonglong(grupos));
        std::fflush(stdout);
    }
}

void MedeRede()
{
    GlobaisDaDemo();
    QList<int> latencias;
    for (const QString &t : qEnvironmentVariable("RMG_BENCH_LATENCIAS_US", QStringLiteral("500,20000")).split(QLatin1Char(',')))
        if (t.toInt() > 0)
            latencias << t.toInt();
    const QStringList conjuntos = qEnvironmentVariable("RMG_BENCH_CONJUNTOS", QStringLiteral("demo,movimentado")).split(QLatin1Char(','));
    if (conjuntos.contains(QStringLiteral("demo")))
        MedeConjunto("mês da demo", 400, latencias);
    if (conjuntos.contains(QStringLiteral("movimentado")))
        MedeConjunto("mês movimentado", FormulasDoBench(), latencias);
}

Medicao medicaoRede("rede", MedeRede);
} // namespace
