// The book preparation over the network: the period panel's start and
// deletes, the run, the assembly and the book's check for the demo's busy
// month, against a private Firebird server on 127.0.0.1 reached through the
// project's relay (scripts/relay), which holds every message for half a
// millisecond a round trip and counts the round trips. Beside it, in the same
// run, the limit: the same committed writes issued in a bare loop on one
// connection, each one statement of a transaction that the engine commits
// after every statement (autocommit). Forced writes are off on both copies.
#include "bench.h"
#include "book/preparacaolivro.h"
#include "book/montagem.h"
#include "book/preparacao.h"
#include "book/resumopreparacao.h"
#include "comum/servidorteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/regional.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "gerador/escrita.h"
#include "gerador/gerador.h"
#include "reports/urm.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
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

// RMG_BENCH_FORMULAS: formulas generated (a year, 100,000, by default); the
// month measured is the demo's busy one, November 2026.
void MedeRede()
{
    GlobaisDaDemo();
    const int formulas = FormulasDoBench();
    const QDate inicio(2026, 11, 1), fim = inicio.addMonths(1).addDays(-1);
    const int latenciaUs = 500;

    const QString modelo = RaizTemporaria();
    GeraDadosDemo(modelo, formulas, 2026, inicio, false);
    const QString raizPiso = CopiaDoModelo(modelo);
    const QString raiz = CopiaDoModelo(modelo); // the platform root of the program (its error log)
    for (const QString &r : {raiz, raizPiso})
        DefineEscritaForcada(r + QStringLiteral("/dados/torvenia.bd"), false);

    ServidorTeste servidor({{kPrincipal, raiz + QStringLiteral("/dados/torvenia.bd")},
                            {kPiso, raizPiso + QStringLiteral("/dados/torvenia.bd")}});
    if (!servidor.ativo()) {
        std::printf("  servidor privado não iniciou: %s\n", qPrintable(servidor.erro()));
        return;
    }

    // The preparation as `livro preparar` runs it.
    InterfaceSilenciosa ui;
    const Medida programa = PeloRelay(servidor.porta(), latenciaUs, [&](int porta) {
        IpServidorCentral = QStringLiteral("localhost/%1").arg(porta);
        ModulosDoBench m(ui);
        try {
            const ResultadoPreparacao r = PreparaNoBench(m, ui, inicio, fim);
            if (r.recusada())
                throw EDatabaseError(r.texto);
        } catch (const EReportError &) {
            // The report is not part of the figure (no project file here).
        }
    });
    IpServidorCentral.clear();
    if (!programa.erro.isEmpty()) {
        std::printf("  a preparação falhou: %s\n", qPrintable(programa.erro));
        return;
    }

    // The limit: the writes the preparation committed, one autocommitted statement each.
    QList<Escrita> escritas;
    int linhas = 0;
    {
        auto antes = Conecta(modelo);
        auto depois = ConectaBanco(servidor.servidor() + QLatin1Char(':') + kPrincipal);
        escritas = EscritasDaRodada(*antes, *depois);
        linhas = depois->consulta(QStringLiteral("select count(*) from LIVROSC")).linhas[0][0].toInt();
    }
    const Medida limite = PeloRelay(servidor.porta(), latenciaUs, [&](int porta) {
        auto c = ConectaBanco(QStringLiteral("localhost/%1:").arg(porta) + kPiso);
        c->conecta();
        for (const Escrita &e : escritas)
            c->executa(e.first, e.second);
    });
    if (!limite.erro.isEmpty()) {
        std::printf("  o limite falhou: %s\n", qPrintable(limite.erro));
        return;
    }

    const double porFormula = double(programa.voltas) / qMax(1, linhas);
    const double limitePorFormula = double(limite.voltas) / qMax(1, linhas);
    std::printf("  servidor em 127.0.0.1, relé de %.1f ms por ida e volta; %d fórmulas no livro, %lld escritas\n",
                latenciaUs / 1000.0, linhas, qlonglong(escritas.size()));
    std::printf("  idas e voltas por fórmula: programa %.2f (%ld), limite %.2f (%ld), programa/limite %.2f\n",
                porFormula, programa.voltas, limitePorFormula, limite.voltas,
                limitePorFormula > 0 ? porFormula / limitePorFormula : 0.0);
    std::printf("  tempo pelo relé: programa %.1f s, limite %.1f s, programa/limite %.2f\n", programa.segundos,
                limite.segundos, limite.segundos > 0 ? programa.segundos / limite.segundos : 0.0);
    std::printf("  meta: idas e voltas do programa <= 1,3 x limite\n");
    std::fflush(stdout);
}

Medicao medicaoRede("rede", MedeRede);
} // namespace
