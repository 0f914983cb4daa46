// The book preparation (the period panel's deletes, the run and the assembly;
// the report laid out but not drawn) over the demo pharmacy, for a busy month, twice that
// period and a year, with forced writes off and on, beside its floor: the same
// committed writes issued in a bare loop, each statement shape prepared once
// and its values bound (the least the database can be asked to do), each
// committed by the engine as it ends in one held transaction, as the program
// writes them; and beside the floor the benchmark had before the writes shared
// a held transaction: each write in a transaction of its own (start, execute,
// commit), so that the ratios compare with the earlier figures. Peak memory is
// measured around the program alone.
#include "bench.h"
#include "book/preparacao/montagem.h"
#include "book/preparacao/preparacao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "gerador/escrita.h"
#include "gerador/gerador.h"
#include "reports/saidapdf.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

std::unique_ptr<ConexaoFirebird> Conecta(const QString &raiz)
{
    return ConectaBanco(raiz + QStringLiteral("/dados/torvenia.bd"));
}

std::unique_ptr<ConexaoFirebird> ConectaBanco(const QString &banco)
{
    auto c = std::make_unique<ConexaoFirebird>(QStringLiteral("bench"));
    DefineParametrosPadrao(*c);
    c->defineParametro(QStringLiteral("RoleName"), QString());
    c->defineParametro(QStringLiteral("Database"), banco);
    return c;
}

ModulosDoBench::ModulosDoBench(InterfaceUsuario &ui) : dm(ui), rm(ui)
{
    dm.DataModuleCreate();
    dm2.DataModuleCreate();
    rm.LigaDados(dm);
    DM = &dm;
    DM2 = &dm2;
    RM = &rm;
}

ModulosDoBench::~ModulosDoBench()
{
    DM = nullptr;
    DM2 = nullptr;
    RM = nullptr;
}

// A platform root holding a copy of the demo's main database and of a
// station's interface database (where the preparation stores its period).
QString CopiaDoModelo(const QString &modelo)
{
    const QString raiz = RaizTemporaria();
    for (const QString &banco : {QStringLiteral("/dados/torvenia.bd"), QStringLiteral("/interfac/torvenia.bd")}) {
        const QString destino = raiz + banco;
        QFile::remove(destino);
        QDir().mkpath(QFileInfo(destino).path());
        const QString origem = modelo + (banco.startsWith(QLatin1String("/interfac"))
                                             ? QStringLiteral("/Interfac01/torvenia.bd")
                                             : banco);
        if (!QFile::copy(origem, destino))
            throw EInOutError(QStringLiteral("cannot copy the demo database %1").arg(origem));
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return raiz;
}

void InstalaProjetoRelatorios(const QString &raiz)
{
    QDir().mkpath(raiz + QStringLiteral("/rpt"));
    QFile::copy(QStringLiteral(RMG_FONTE_DIR "/rpt/rptTombario.rav"), raiz + QStringLiteral("/rpt/rptTombario.rav"));
}

ResultadoPreparacao PreparaNoBench(ModulosDoBench &m, InterfaceUsuario &ui, const QDate &inicio, const QDate &fim,
                                   int folhas, QList<QPair<QString, double>> *tempos, const QString &arquivoPdf)
{
    struct SemPerguntas : PerguntasPreparacao {
        std::optional<int> folhaDeRecomeco(const ResultadoPreparacao &) override { return std::nullopt; }
    } perguntas;
    m.dm.sqlcon1.executa(QStringLiteral("update DADOSGER set QDEFOLHAS = %1")
                             .arg(folhas > 0 ? QString::number(folhas) : QStringLiteral("null")));
    PreparacaoLivro preparacao(m.dm, m.dm2, m.rm, ui, perguntas);
    const ResultadoPreparacao r = preparacao.executa({inicio, fim, false, 0, arquivoPdf});
    if (tempos)
        *tempos = preparacao.resumo().tempos;
    return r;
}

void GlobaisDaDemo()
{
    ReiniciaGlobais();
    DefineRegionais(ConfiguracoesRegionais{});
    AtribuiCamposConstantes();
    CnpjLoja = kCnpjLoja1;
    ConteudoLivro = QStringLiteral("COMPLETO");
}

int FormulasDoBench()
{
    const int n = qEnvironmentVariableIntValue("RMG_BENCH_FORMULAS");
    return n > 0 ? n : 100000;
}

namespace {

using Linhas = QHash<QString, QString>; // key -> columns

Linhas Le(ConexaoFirebird &c, const QString &sql, int colunasChave)
{
    Linhas r;
    for (const auto &l : c.consulta(sql).linhas) {
        QStringList chave, resto;
        for (int i = 0; i < l.size(); ++i)
            (i < colunasChave ? chave : resto) << (l[i].isNull() ? QStringLiteral("<null>") : l[i].toString());
        r.insert(chave.join(QLatin1Char('\x1f')), resto.join(QLatin1Char('\x1f')));
    }
    return r;
}

} // namespace

// The writes the run committed: every column it changed, one statement per
// mark, number and book line, as the run itself issues them.
QList<Escrita> EscritasDaRodada(ConexaoFirebird &antes, ConexaoFirebird &depois)
{
    QList<Escrita> sqls;
    auto nulo = [](const QString &v) { return v == QLatin1String("<null>") ? QVariant() : QVariant(v); };
    const QString pedidos = QStringLiteral("select ESTACAO, NPEDIDO, JANOLIVRO, USASUBSTCONTR from PEDIDOS");
    const Linhas p0 = Le(antes, pedidos, 2), p1 = Le(depois, pedidos, 2);
    for (auto it = p1.cbegin(); it != p1.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('\x1f')), a = p0.value(it.key()).split(QLatin1Char('\x1f')),
                          d = it.value().split(QLatin1Char('\x1f'));
        const QString onde = QStringLiteral(" where ESTACAO = ? and NPEDIDO = ?");
        if (a.value(0) != d.value(0))
            sqls << Escrita{QStringLiteral("update PEDIDOS set JANOLIVRO = 'S'") + onde, {k[0], k[1].toInt()}};
        if (a.value(1) != d.value(1))
            sqls << Escrita{QStringLiteral("update PEDIDOS set USASUBSTCONTR = 'S'") + onde, {k[0], k[1].toInt()}};
    }
    const QString formulas = QStringLiteral("select ESTACAO, NPEDIDO, NFORMULA, coalesce(LIVRO, '<null>') || '/' || "
                                            "coalesce(CODLIVRO, -1), USASUBSTCONTR from PEDIFORM");
    const Linhas f0 = Le(antes, formulas, 3), f1 = Le(depois, formulas, 3);
    for (auto it = f1.cbegin(); it != f1.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('\x1f')), a = f0.value(it.key()).split(QLatin1Char('\x1f')),
                          d = it.value().split(QLatin1Char('\x1f'));
        const QString onde = QStringLiteral(" where ESTACAO = ? and NPEDIDO = ? and NFORMULA = ?");
        if (a.value(1) != d.value(1))
            sqls << Escrita{QStringLiteral("update PEDIFORM set USASUBSTCONTR = 'S'") + onde,
                            {k[0], k[1].toInt(), k[2].toInt()}};
        if (a.value(0) != d.value(0)) {
            const QString livro = d.value(0).section(QLatin1Char('/'), 0, 0);
            const int numero = d.value(0).section(QLatin1Char('/'), 1).toInt();
            sqls << Escrita{QStringLiteral("update PEDIFORM set LIVRO = ?, CODLIVRO = ?") + onde,
                            {nulo(livro), numero < 0 ? QVariant() : QVariant(numero), k[0], k[1].toInt(), k[2].toInt()}};
        }
    }
    const QString componentes = QStringLiteral("select ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, JANOLIVRO from COMPEDID");
    const Linhas c0 = Le(antes, componentes, 4), c1 = Le(depois, componentes, 4);
    for (auto it = c1.cbegin(); it != c1.cend(); ++it) {
        if (c0.value(it.key()) == it.value())
            continue;
        const QStringList k = it.key().split(QLatin1Char('\x1f'));
        sqls << Escrita{QStringLiteral("update COMPEDID set JANOLIVRO = 'S' where ESTACAO = ? and NPEDIDO = ? and "
                                       "NFORMULA = ? and COMPONENTE = ?"),
                        {k[0], k[1].toInt(), k[2].toInt(), k[3]}};
    }
    QStringList marcadores;
    for (int i = 0; i < Tabela(QStringLiteral("LIVROSC")).campos.size(); ++i)
        marcadores << QStringLiteral("?");
    const QString insere = QStringLiteral("insert into LIVROSC (") + CamposLivroSC + QStringLiteral(") values (")
                           + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')');
    depois.percorre(QStringLiteral("select ") + CamposLivroSC + QStringLiteral(" from LIVROSC"), {}, nullptr,
                    [&](const QList<QVariant> &l) { sqls << Escrita{insere, l}; });
    return sqls;
}

namespace {

// Peak resident memory since the last reset (Linux: clear_refs 5 resets it), in MiB.
void ZeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double MemoriaMiB(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Resultado {
    double programa = 0, piso = 0, pisoTransacaoPropria = 0;
    int pedidos = 0, formulas = 0, componentes = 0, linhas = 0, escritas = 0;
    double memoriaAntes = 0, memoriaPico = 0;
};

Resultado MedePeriodo(const QString &modelo, const QDate &inicio, const QDate &fim, bool forcada, int vezes)
{
    Resultado r;
    {
        auto c = Conecta(modelo);
        const QString periodo = QStringLiteral(" DATAPEDIDO between '%1' and '%2'")
                                    .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate));
        r.pedidos = c->consulta(QStringLiteral("select count(*) from PEDIDOS where") + periodo).linhas[0][0].toInt();
        r.formulas = c->consulta(QStringLiteral("select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO "
                                                "and p.NPEDIDO = f.NPEDIDO where") + periodo).linhas[0][0].toInt();
        r.componentes = c->consulta(QStringLiteral("select count(*) from COMPEDID f join PEDIDOS p on p.ESTACAO = "
                                                   "f.ESTACAO and p.NPEDIDO = f.NPEDIDO where") + periodo)
                            .linhas[0][0].toInt();
    }

    // The program on a copy of its own, then the floor on another, `vezes`
    // times in turn (the machine is shared: each figure is the best of its
    // turns, the memory that of the first program run).
    QList<Escrita> escritas;
    for (int vez = 0; vez < vezes; ++vez) {
        const QString raiz = CopiaDoModelo(modelo);
        // The report project: a period that could reach the last folha a book
        // has (a year) is laid out before the first write. The pages are laid
        // out, not drawn (the silent interface shows nothing).
        InstalaProjetoRelatorios(raiz);
        DefineEscritaForcada(raiz + QStringLiteral("/dados/torvenia.bd"), forcada);
        InterfaceSilenciosa ui;
        ZeraPicoMemoria();
        const double antes = MemoriaMiB("VmRSS:");
        double segundos = 0;
        {
            ModulosDoBench m(ui);
            // RMG_BENCH_PDF=1: the book also written to a PDF file, as `livro
            // preparar --pdf` writes it (painted while the lines are written).
            const QString pdf = qEnvironmentVariableIntValue("RMG_BENCH_PDF") > 0 ? raiz + QStringLiteral("/livro.pdf")
                                                                                : QString();
            segundos = Cronometra([&] {
                const ResultadoPreparacao r = PreparaNoBench(m, ui, inicio, fim, 0, nullptr, pdf);
                if (r.recusada())
                    std::printf("  recusada: %s\n", qPrintable(r.texto.left(200)));
            });
        }
        if (vez == 0) {
            r.memoriaAntes = antes;
            r.memoriaPico = MemoriaMiB("VmHWM:");
            if (!ui.mensagens.isEmpty())
                std::printf("  mensagens da rodada: %lld (primeira: %s)\n", qlonglong(ui.mensagens.size()),
                            qPrintable(ui.mensagens.first().left(200)));
            // The floor's writes: what this run committed.
            auto a = Conecta(modelo), d = Conecta(raiz);
            escritas = EscritasDaRodada(*a, *d);
            r.linhas = d->consulta(QStringLiteral("select count(*) from LIVROSC")).linhas[0][0].toInt();
            r.escritas = int(escritas.size());
        }
        r.programa = vez == 0 ? segundos : qMin(r.programa, segundos);
        QFile::remove(raiz + QStringLiteral("/dados/torvenia.bd"));
        QFile::remove(raiz + QStringLiteral("/livro.pdf"));

        const QString raizPiso = CopiaDoModelo(modelo);
        DefineEscritaForcada(raizPiso + QStringLiteral("/dados/torvenia.bd"), forcada);
        {
            auto c = Conecta(raizPiso);
            c->conecta();
            const double piso = Cronometra([&] {
                for (const Escrita &e : escritas)
                    c->executa(e.first, e.second);
            });
            r.piso = vez == 0 ? piso : qMin(r.piso, piso);
        }
        QFile::remove(raizPiso + QStringLiteral("/dados/torvenia.bd"));

        // A connection ends its held write transaction and starts another when
        // the lock wait changes: alternating the wait gives every write a
        // transaction of its own.
        const QString raizAntiga = CopiaDoModelo(modelo);
        DefineEscritaForcada(raizAntiga + QStringLiteral("/dados/torvenia.bd"), forcada);
        {
            auto c = Conecta(raizAntiga);
            c->conecta();
            const int espera = c->esperaBloqueio();
            int vezEscrita = 0;
            const double piso = Cronometra([&] {
                for (const Escrita &e : escritas) {
                    c->defineEsperaBloqueio(espera + (++vezEscrita % 2));
                    c->executa(e.first, e.second);
                }
            });
            r.pisoTransacaoPropria = vez == 0 ? piso : qMin(r.pisoTransacaoPropria, piso);
        }
        QFile::remove(raizAntiga + QStringLiteral("/dados/torvenia.bd"));
    }
    return r;
}

void Imprime(const char *nome, bool forcada, const Resultado &r)
{
    std::printf("  %-8s %-9s %6d pedidos %6d fórmulas %7d componentes -> %6d linhas, %7d escritas | programa %8.2f s "
                "(%.2f ms/fórmula), piso %8.2f s (%.2f ms/fórmula), programa/piso %.2f, piso com uma transação por "
                "escrita %8.2f s, programa/esse piso %.2f | memória %.0f MiB antes, pico %.0f MiB (+%.0f)\n",
                nome, forcada ? "FW ligada" : "FW deslig", r.pedidos, r.formulas, r.componentes, r.linhas, r.escritas,
                r.programa, r.programa * 1e3 / qMax(1, r.formulas), r.piso, r.piso * 1e3 / qMax(1, r.formulas),
                r.piso > 0 ? r.programa / r.piso : 0.0, r.pisoTransacaoPropria,
                r.pisoTransacaoPropria > 0 ? r.programa / r.pisoTransacaoPropria : 0.0, r.memoriaAntes, r.memoriaPico,
                r.memoriaPico - r.memoriaAntes);
    std::fflush(stdout);
}

// RMG_BENCH_FORMULAS: formulas generated (a year, 100,000, by default);
// RMG_BENCH_PERIODOS: months measured, "1,2,12" by default (12: every month
// generated); RMG_BENCH_FORCADA: months measured with forced writes on as
// well, "1,2" by default (a year under forced writes takes hours here);
// RMG_BENCH_VEZES: turns of program and floor for the shorter periods, 2 by
// default, best of them (a year: one).
void MedeLivro()
{
    GlobaisDaDemo();
    auto lista = [](const char *variavel, const char *padrao) {
        QList<int> l;
        const QByteArray v = qEnvironmentVariableIsSet(variavel) ? qgetenv(variavel) : QByteArray(padrao);
        for (const QByteArray &p : v.split(','))
            if (p.toInt() > 0)
                l << p.toInt();
        return l;
    };
    const int formulas = FormulasDoBench();
    const QList<int> periodos = lista("RMG_BENCH_PERIODOS", "1,2,12");
    const QList<int> comForcada = lista("RMG_BENCH_FORCADA", "1,2");
    const QDate mes(2026, 11, 1);

    const QString modelo = RaizTemporaria();
    ResumoGeracao g;
    const double tGeracao = Cronometra([&] { g = GeraDadosDemo(modelo, formulas, 2026, mes, false); });
    std::printf("  dados: %d fórmulas de %s a %s geradas em %.1f s; banco embutido\n", formulas,
                qPrintable(g.primeiroDia.toString(Qt::ISODate)), qPrintable(g.ultimoDia.toString(Qt::ISODate)), tGeracao);
    std::fflush(stdout);

    QHash<QString, Resultado> feitos;
    for (bool forcada : {false, true})
        for (int meses : periodos) {
            if (forcada && !comForcada.contains(meses))
                continue;
            const QDate fim = meses >= 12 ? g.ultimoDia : mes.addMonths(meses).addDays(-1);
            const QByteArray nome = meses >= 12 ? QByteArray("ano") : QByteArray::number(meses) + (meses == 1 ? " mês" : " meses");
            const int vezes = meses >= 12 ? 1 : qMax(1, qEnvironmentVariableIntValue("RMG_BENCH_VEZES") > 0 ? qEnvironmentVariableIntValue("RMG_BENCH_VEZES") : 2);
            const Resultado r = MedePeriodo(modelo, mes, fim, forcada, vezes);
            Imprime(nome.constData(), forcada, r);
            feitos.insert(QString::number(meses) + (forcada ? QStringLiteral("f") : QString()), r);
        }
    for (const QString f : {QString(), QStringLiteral("f")}) {
        const Resultado um = feitos.value(QStringLiteral("1") + f), dois = feitos.value(QStringLiteral("2") + f);
        if (um.programa > 0 && dois.programa > 0)
            std::printf("  2 meses / 1 mês (%s): programa %.2f, piso %.2f, fórmulas %.2f\n",
                        f.isEmpty() ? "FW desligada" : "FW ligada", dois.programa / um.programa, dois.piso / um.piso,
                        double(dois.formulas) / double(um.formulas));
    }
    std::printf("  metas: programa <= 2,5 x o piso autoconfirmado (FW desligada), o mês e o ano; 2 meses <= 2,1 x 1 mês; "
                "pico do ano <= 150 MiB\n");
}

Medicao medicaoLivro("livro", MedeLivro);

// ---------------------------------------------------------------- the real book: a folha limit

struct Livro {
    double total = 0, piso = 0;
    double desenho = 0; // the wait for the PDF once the rest is done
    double pintura = 0; // the painting of the PDF, on its own thread
    double memoria = 0; // MiB the preparation added to the peak resident size
    qint64 comandos = 0;
    int linhas = 0, paginas = 0, escritas = 0;
    QString motivo;
    QList<QPair<QString, double>> etapas; // the preparation's steps, in seconds
};

// One turn of the month: the whole preparation with the report project, the
// book written into a PDF as `livro preparar --pdf` writes it (the wait for
// the PDF at the end timed apart), in a book of `folhas` folhas (0: no
// limit), then the floor of the same committed writes on another copy.
Livro TurnoDoLivro(const QString &modelo, const QDate &inicio, const QDate &fim, int folhas, QList<Escrita> &escritas)
{
    Livro r;
    const QString raiz = CopiaDoModelo(modelo);
    InstalaProjetoRelatorios(raiz);
    DefineEscritaForcada(raiz + QStringLiteral("/dados/torvenia.bd"), false);
    InterfaceSilenciosa ui;
    {
        ModulosDoBench m(ui);
        m.dm.sqlcon1.conecta();
        ResultadoPreparacao resultado;
        qint64 antes = 0;
        ZeraPicoMemoria();
        const double residente = MemoriaMiB("VmRSS:");
        r.total = Cronometra([&] {
            antes = qint64(m.dm.sqlcon1.comandosEnviados());
            resultado = PreparaNoBench(m, ui, inicio, fim, folhas, &r.etapas, raiz + QStringLiteral("/livro.pdf"));
        });
        r.memoria = MemoriaMiB("VmHWM:") - residente;
        r.comandos = qint64(m.dm.sqlcon1.comandosEnviados()) - antes - 1; // less the bench's own QDEFOLHAS
        for (const auto &[etapa, segundos] : r.etapas) {
            if (etapa == QLatin1String("apresenta"))
                r.desenho = segundos;
            else if (etapa.startsWith(QLatin1String("pintura")))
                r.pintura = segundos;
        }

        r.motivo = resultado.concluida() ? QStringLiteral("impresso") : resultado.texto.left(120);
    }
    if (escritas.isEmpty()) // the writes of the first run that wrote
        escritas = EscritasDaRodada(*Conecta(modelo), *Conecta(raiz));
    r.escritas = int(escritas.size());
    r.linhas = Conecta(raiz)->consulta(QStringLiteral("select count(*) from LIVROSC")).linhas[0][0].toInt();
    r.paginas = Conecta(raiz)
                    ->consulta(QStringLiteral("select max(PAGINAS) from RMG_EMISSOES"))
                    .linhas.value(0)
                    .value(0)
                    .toInt();
    if (r.motivo == QLatin1String("impresso") && !QFileInfo(raiz + QStringLiteral("/livro.pdf")).isFile())
        r.motivo = QStringLiteral("sem o PDF");
    QFile::remove(raiz + QStringLiteral("/dados/torvenia.bd"));
    QFile::remove(raiz + QStringLiteral("/livro.pdf"));

    const QString raizPiso = CopiaDoModelo(modelo);
    DefineEscritaForcada(raizPiso + QStringLiteral("/dados/torvenia.bd"), false);
    {
        auto c = Conecta(raizPiso);
        c->conecta();
        r.piso = Cronometra([&] {
            for (const Escrita &e : escritas)
                c->executa(e.first, e.second);
        });
    }
    QFile::remove(raizPiso + QStringLiteral("/dados/torvenia.bd"));
    return r;
}

// RMG_BENCH_FORMULAS_FOLHAS: formulas generated in the month (3,500 by
// default: about 2,500 lines, that fit a 200-folha book); RMG_BENCH_VEZES:
// turns, 3 by default, best of them for each figure.
void MedeLivroComFolhas()
{
    GlobaisDaDemo();
    const int formulasAno = qEnvironmentVariableIntValue("RMG_BENCH_FORMULAS_FOLHAS") > 0
                                ? qEnvironmentVariableIntValue("RMG_BENCH_FORMULAS_FOLHAS")
                                : 3500;
    const int vezes = qEnvironmentVariableIntValue("RMG_BENCH_VEZES") > 0 ? qEnvironmentVariableIntValue("RMG_BENCH_VEZES") : 3;
    const QDate mes(2026, 11, 1);
    const QString modelo = RaizTemporaria();
    const ResumoGeracao g = GeraDadosDemo(modelo, formulasAno, 2026, mes, false);
    (void)g;
    const QDate fim = mes.addMonths(1).addDays(-1);
    int formulas = 0;
    {
        auto c = Conecta(modelo);
        formulas = c->consulta(QStringLiteral("select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO "
                                              "and p.NPEDIDO = f.NPEDIDO where p.DATAPEDIDO between '%1' and '%2'")
                                   .arg(mes.toString(Qt::ISODate), fim.toString(Qt::ISODate)))
                       .linhas[0][0]
                       .toInt();
    }
    QHash<int, Livro> melhor;
    QList<Escrita> escritas;
    for (int vez = 0; vez < vezes; ++vez)
        for (int folhas : {200, 0}) {
            const Livro r = TurnoDoLivro(modelo, mes, fim, folhas, escritas);
            Livro &m = melhor[folhas];
            if (vez == 0) {
                m = r;
            } else {
                if (r.total < m.total)
                    m.etapas = r.etapas;
                m.total = qMin(m.total, r.total);
                m.desenho = qMin(m.desenho, r.desenho);
                m.pintura = qMin(m.pintura, r.pintura);
                m.memoria = qMax(m.memoria, r.memoria);
                m.piso = qMin(m.piso, r.piso);
            }
            // The part the pharmacist waits for besides the drawing, best of the turns.
            melhor[folhas + 1].total = vez == 0 ? r.total - r.desenho : qMin(melhor[folhas + 1].total, r.total - r.desenho);
        }
    for (int folhas : {200, 0}) {
        const Livro &r = melhor[folhas];
        const double semDesenho = melhor[folhas + 1].total;
        std::printf("  mês de %d fórmulas, %s: %s; %d linhas em %d páginas, %d escritas, %lld comandos (%.2f por fórmula)"
                    " | preparar inteiro %.2f s, sem o desenho %.2f s, espera pelo PDF ao fim %.2f s, pintura do PDF "
                    "(em outra thread) %.2f s (%.3f ms/linha), piso %.2f s | inteiro/piso %.2f, sem o desenho/piso %.2f | pico de "
                    "memória +%.0f MiB\n",
                    formulas, folhas ? "livro de 200 folhas" : "sem limite de folhas", qPrintable(r.motivo), r.linhas,
                    r.paginas, r.escritas, r.comandos, double(r.comandos) / qMax(1, formulas), r.total, semDesenho,
                    r.desenho, r.pintura, r.pintura * 1e3 / qMax(1, r.linhas), r.piso, r.piso > 0 ? r.total / r.piso : 0.0,
                    r.piso > 0 ? semDesenho / r.piso : 0.0, r.memoria);
        QString etapas;
        for (const auto &[nome, segundos] : r.etapas)
            etapas += QStringLiteral(" %1 %2 s (%3);").arg(nome).arg(segundos, 0, 'f', 3).arg(r.piso > 0 ? segundos / r.piso : 0.0, 0, 'f', 2);
        std::printf("    etapas (x o piso):%s\n", qPrintable(etapas));
    }
    std::printf("  com limite / sem limite: preparar inteiro %.2f, sem o desenho %.2f (meta <= 1,1)\n",
                melhor[0].total > 0 ? melhor[200].total / melhor[0].total : 0.0,
                melhor[1].total > 0 ? melhor[201].total / melhor[1].total : 0.0);
    std::printf("  metas: sem o desenho <= 2,0 x o piso; inteiro <= 3,0 x o piso\n");
    std::fflush(stdout);
}

Medicao medicaoLivroComFolhas("livro_folhas", MedeLivroComFolhas);
} // namespace
