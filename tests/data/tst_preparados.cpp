// Statements prepared once and reused with bound values; writes that wait for
// a locked row up to the lock timeout and then fail with the database's reason;
// cancelling a running statement from another thread; the compact cached rows.
#include "comum/modulosteste.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/linhacompacta.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

template <typename F>
EErro erroDe(F &&operacao)
{
    try {
        operacao();
    } catch (const EErro &e) {
        return e;
    }
    return EErro(QStringLiteral("<no error>"));
}

// Another program's transaction holding an uncommitted change, through the
// client library itself; rolled back when it goes.
class OutraTransacao {
public:
    OutraTransacao(const QString &banco, const char *sql)
        : m_master(Firebird::fb_get_master_interface()), m_st(m_master->getStatus())
    {
        Firebird::IXpbBuilder *dpb = m_master->getUtilInterface()->getXpbBuilder(&m_st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&m_st, isc_dpb_lc_ctype, "WIN1252");
        Firebird::IProvider *p = m_master->getDispatcher();
        m_anexo = p->attachDatabase(&m_st, QFile::encodeName(banco).constData(), dpb->getBufferLength(&m_st),
                                    dpb->getBuffer(&m_st));
        p->release();
        dpb->dispose();
        m_tr = m_anexo->startTransaction(&m_st, 0, nullptr);
        m_anexo->execute(&m_st, m_tr, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
    }
    ~OutraTransacao()
    {
        m_tr->rollback(&m_st);
        m_anexo->detach(&m_st);
    }

private:
    Firebird::IMaster *m_master;
    Firebird::ThrowStatusWrapper m_st;
    Firebird::IAttachment *m_anexo = nullptr;
    Firebird::ITransaction *m_tr = nullptr;
};

class PreparadosTeste : public ::testing::Test {
protected:
    ModulosTeste m;
    TDM &dm = *m.dm;
    ConexaoFirebird &c = dm.sqlcon1;
    ~PreparadosTeste() override { ConexaoFirebird::defineEsperaBloqueioPadrao(kEsperaBloqueioSegundos); }
};

} // namespace

// One statement, many values: texts with quotes, accents and every
// Windows-1252 letter go in and come back unchanged, and the statement is
// prepared once.
TEST_F(PreparadosTeste, UmComandoComValoresDiferentes)
{
    const QStringList nomes{QStringLiteral("D'Ávila"), QStringLiteral("JOSÉ DA CONCEIÇÃO"), QStringLiteral("' or ''='"),
                            QStringLiteral("€ Œ œ Š ž Ÿ “aspas” – —"), QStringLiteral("x?y"), QString()};
    const QString insere = QStringLiteral("insert into CLIENTES (ESTACAO, CODIGO, NOME) values (?, ?, ?)");
    const QString le = QStringLiteral("select NOME from CLIENTES where ESTACAO = ? and CODIGO = ?");
    c.executa(QStringLiteral("select 1 from RDB$DATABASE")); // attached, nothing else kept
    const int antes = c.comandosPreparados();
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(c.executa(insere, {QStringLiteral("01"), i + 1, nomes[i].isNull() ? QVariant() : QVariant(nomes[i])}), 1);
    for (int i = 0; i < nomes.size(); ++i) {
        const ResultadoConsulta r = c.consulta(le, {QStringLiteral("01"), i + 1});
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_EQ(s(r.linhas[0][0].toString()), s(nomes[i])) << i;
        EXPECT_EQ(r.linhas[0][0].isNull(), nomes[i].isNull());
    }
    EXPECT_EQ(c.comandosPreparados(), antes + 2);
    // A quote cannot change the statement: the injection text selects itself only.
    EXPECT_EQ(c.consulta(QStringLiteral("select count(*) from CLIENTES where NOME = ?"), {nomes[2]}).linhas[0][0].toInt(), 1);
    // The text shown for the user has the values written in, quotes doubled.
    EXPECT_EQ(s(TextoComValores(QStringLiteral("x = ? and y = ? and z = '?'"), {QStringLiteral("D'Ávila"), 12})),
              "x = 'D''Ávila' and y = 12 and z = '?'");
}

// The kept statements stay within their bound: past it the one used least
// recently is freed (in the database too), one just used stays, and a
// connection that has run many more distinct statements than the bound goes
// on working.
TEST_F(PreparadosTeste, GuardadosAlemDoLimiteSaiOMaisAntigo)
{
    const auto texto = [](int i) { return QStringLiteral("select %1 from RDB$DATABASE").arg(i); };
    const auto executa = [&](int i) {
        const ResultadoConsulta r = c.consulta(texto(i));
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_EQ(r.linhas[0][0].toInt(), i);
    };
    // Distinct statements until the count stops growing: that is the bound.
    int n = 0, limite = -1;
    while (n < 1000) {
        const int antes = c.comandosPreparados();
        executa(n++);
        if (c.comandosPreparados() == antes) {
            limite = antes;
            break;
        }
    }
    ASSERT_GT(limite, 8);
    // Kept now: the last `limite` run, from `base` on.
    const int base = n - limite;
    executa(base); // used again: the most recent; base + 1 is now the oldest
    for (int i = n; i < n + 5; ++i)
        executa(i); // frees base + 1 to base + 5
    EXPECT_EQ(c.comandosPreparados(), limite);
    // The attachment's statements as the database holds them (this query is
    // one more, which frees base + 6).
    const ResultadoConsulta r = c.consulta(QStringLiteral(
        "select cast(MON$SQL_TEXT as varchar(200)) from MON$STATEMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    QSet<QString> vivos;
    for (const QList<QVariant> &l : r.linhas)
        vivos.insert(l.value(0).toString().trimmed());
    for (int i : {base, base + 7, n - 1, n + 4})
        EXPECT_TRUE(vivos.contains(texto(i))) << i;
    for (int i : {base - 1, base + 1, base + 3, base + 6})
        EXPECT_FALSE(vivos.contains(texto(i))) << i;

    // Far more distinct statements than the bound: the connection goes on.
    for (int i = n + 5; i < n + 5 + 2 * limite; ++i)
        executa(i);
    EXPECT_EQ(c.comandosPreparados(), limite);
    executa(base + 1); // prepared again
    EXPECT_EQ(c.comandosPreparados(), limite);
}

TEST_F(PreparadosTeste, ComandoSobreviveAUmaExecucaoRecusada)
{
    const QString insere = QStringLiteral("insert into USUARIOS (USUARIO, SENHA) values (?, ?)");
    c.executa(insere, {QStringLiteral("ANA"), QStringLiteral("X")});
    const int preparados = c.comandosPreparados();
    const EErro e = erroDe([&] { c.executa(insere, {QStringLiteral("ANA"), QStringLiteral("Y")}); });
    EXPECT_TRUE(e.mensagem().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << s(e.mensagem());
    c.executa(insere, {QStringLiteral("BIA"), QStringLiteral("Z")});
    EXPECT_EQ(c.comandosPreparados(), preparados);
    EXPECT_EQ(s(m.ambiente.linhas(QStringLiteral("select USUARIO || SENHA from USUARIOS order by 1")).join(QLatin1Char(','))),
              "ANAX,BIAZ");
    // Another program changes the table the kept statement names: it is prepared again.
    m.ambiente.executa(QStringLiteral("alter table USUARIOS add EXTRA integer"));
    c.executa(insere, {QStringLiteral("CAU"), QStringLiteral("W")});
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select count(*) from USUARIOS"))), "3");
}

// A refused change stays pending after a later post that the database took:
// that post still fails, until the dataset is closed.
TEST_F(PreparadosTeste, RecusaPendenteDepoisDeUmPostAceito)
{
    m.ambiente.executa(QStringList{
        QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO) values ('01', 1)"),
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA) values ('01', 1, 1)"),
        QStringLiteral("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA) values ('01', 1, 2)"),
        QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
        QStringLiteral("CREATE TRIGGER T_RECUSA FOR PEDIFORM BEFORE UPDATE AS BEGIN "
                       "IF (NEW.NFORMULA = 1) THEN EXCEPTION E_RECUSA; NEW.OBSERVACAO = 'gatilho'; END")});
    dm.sqldsPedidos.CommandText = QStringLiteral("select * from PEDIDOS");
    dm.cdsPedidos.Open();
    ClientDataSet &f = dm.cdsPediform;
    ASSERT_EQ(f.RecordCount(), 2);
    auto marca = [&] {
        f.Edit();
        f.FieldByName(QStringLiteral("USASUBSTCONTR")).setAsString(QStringLiteral("S"));
        f.Post();
    };
    // Each failing post says why: the trigger's exception, under the refusal's text.
    const QString primeira = erroDe(marca).mensagem();
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("Must apply updates before refreshing data\r"))) << s(primeira);
    EXPECT_TRUE(primeira.contains(QStringLiteral("recusado"))) << s(primeira);
    f.Next();
    EXPECT_EQ(erroDe(marca).mensagem(), primeira);
    EXPECT_EQ(f.ChangeCount(), 1);
    // The accepted row came back with the write: what the trigger set is in the cache.
    EXPECT_EQ(s(f.FieldByName(QStringLiteral("OBSERVACAO")).AsString()), "gatilho");
    EXPECT_EQ(s(m.ambiente.valor(QStringLiteral("select list(NFORMULA || USASUBSTCONTR) from PEDIFORM where USASUBSTCONTR is not null"))),
              "2S");
    dm.cdsPedidos.Close();
    dm.cdsPedidos.Open();
    EXPECT_EQ(dm.cdsPediform.ChangeCount(), 0);
}

// A row another program holds: the write waits up to the lock timeout, then
// fails with the database's message, recognisable as a lock time-out; a post
// shows that reason under the refusal's own text.
TEST_F(PreparadosTeste, BloqueioEsperaOTempoEFalhaComOMotivo)
{
    m.ambiente.executa(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME) values ('01', 1, 'Um')"));
    ConexaoFirebird::defineEsperaBloqueioPadrao(2);
    dm.sqldsPedidos.CommandText = QStringLiteral("select * from PEDIDOS");
    dm.cdsPedidos.Open();
    OutraTransacao outra(m.ambiente.bancoPrincipal(), "update PEDIDOS set NOME = 'Outro' where NPEDIDO = 1");

    QElapsedTimer t;
    t.start();
    const EErro direto = erroDe([&] { c.executa(QStringLiteral("update PEDIDOS set JANOLIVRO = 'S' where NPEDIDO = ?"), {1}); });
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(direto.esperaDeBloqueioEsgotada()) << s(direto.mensagem());
    EXPECT_TRUE(direto.mensagem().contains(QStringLiteral("update conflicts with concurrent update"))) << s(direto.mensagem());

    dm.cdsPedidos.Edit();
    dm.cdsPedidos.FieldByName(QStringLiteral("JANOLIVRO")).setAsString(QStringLiteral("S"));
    const EErro post = erroDe([&] { dm.cdsPedidos.Post(); });
    EXPECT_TRUE(post.esperaDeBloqueioEsgotada());
    EXPECT_TRUE(post.mensagem().startsWith(QStringLiteral("Must apply updates before refreshing data\r")))
        << s(post.mensagem());
    EXPECT_TRUE(post.mensagem().contains(direto.mensagem().section(QLatin1Char('\n'), 0, 1))) << s(post.mensagem());
    EXPECT_EQ(dm.cdsPedidos.ChangeCount(), 1);
    // The re-read itself refuses with its own text only.
    EXPECT_EQ(s(erroDe([&] { dm.cdsPedidos.Refresh(); }).mensagem()), "Must apply updates before refreshing data");
}

// A statement waiting on a lock is abandoned from another thread at once.
TEST_F(PreparadosTeste, CancelarDeOutraThreadAbandonaOComando)
{
    m.ambiente.executa(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO) values ('01', 1)"));
    c.conecta();
    OutraTransacao outra(m.ambiente.bancoPrincipal(), "update PEDIDOS set NOME = 'Outro'");
    std::thread cancela([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_GE(ConexaoFirebird::cancelaTodasAsOperacoes(), 1);
    });
    QElapsedTimer t;
    t.start();
    const EErro e = erroDe([&] { c.executa(QStringLiteral("update PEDIDOS set JANOLIVRO = 'S'")); });
    cancela.join();
    EXPECT_EQ(e.causa(), CausaErro::OperacaoCancelada) << s(e.mensagem());
    EXPECT_LT(t.elapsed(), 10000);
    // The connection goes on working.
    EXPECT_EQ(c.consulta(QStringLiteral("select count(*) from PEDIDOS")).linhas[0][0].toInt(), 1);
}

TEST(LinhaCompacta, IdaEVoltaDeCadaTipo)
{
    const QList<DefCampo> campos{{QStringLiteral("A"), TipoCampo::Texto, 40, 0, false},
                                 {QStringLiteral("B"), TipoCampo::TextoFixo, 3, 0, false},
                                 {QStringLiteral("C"), TipoCampo::Inteiro, 0, 0, false},
                                 {QStringLiteral("D"), TipoCampo::Decimal, 15, 8, false},
                                 {QStringLiteral("E"), TipoCampo::Data, 0, 0, false},
                                 {QStringLiteral("F"), TipoCampo::Hora, 0, 0, false},
                                 {QStringLiteral("G"), TipoCampo::DataHora, 0, 0, false},
                                 {QStringLiteral("H"), TipoCampo::Blob, 0, 0, false},
                                 {QStringLiteral("I"), TipoCampo::Texto, 10, 0, false}};
    const QList<QVariant> casos[] = {
        {QStringLiteral("Conceição D'Ávila"), QStringLiteral("S  "), -7, 1234567.12345678, QDate(1899, 12, 30),
         QTime(23, 59, 58, 999), QDateTime(QDate(2026, 11, 30), QTime(8, 30)), QByteArray("\0\1\2", 3),
         QStringLiteral("€ “ok” 中")},
        {QVariant(), QString(""), 0, 0.0, QVariant(), QVariant(), QVariant(), QByteArray(), QVariant()}};
    for (const QList<QVariant> &v : casos) {
        const QList<QVariant> volta = DescompactaLinha(CompactaLinha(v, campos), campos);
        ASSERT_EQ(volta.size(), v.size());
        for (int i = 0; i < v.size(); ++i) {
            EXPECT_EQ(volta[i].isNull(), !v[i].isValid() || v[i].isNull()) << i;
            if (v[i].isValid() && !v[i].isNull())
                EXPECT_EQ(volta[i], v[i]) << i;
        }
    }
}

// Replacing some columns of a stored row gives the row packed whole with the
// new values: in each direction between the two rows above (a value for a
// NULL, a NULL for a value, a wide text for a narrow one), every column of
// the other row taken or kept as stored.
TEST(LinhaCompacta, SubstituirColunasEMontarDeNovo)
{
    const QList<DefCampo> campos{{QStringLiteral("A"), TipoCampo::Texto, 40, 0, false},
                                 {QStringLiteral("C"), TipoCampo::Inteiro, 0, 0, false},
                                 {QStringLiteral("E"), TipoCampo::Data, 0, 0, false},
                                 {QStringLiteral("H"), TipoCampo::Blob, 0, 0, false},
                                 {QStringLiteral("I"), TipoCampo::Texto, 10, 0, false}};
    const QList<QVariant> um{QStringLiteral("D'Ávila"), 7, QDate(2026, 11, 30), QByteArray("\0\1", 2), QVariant()};
    const QList<QVariant> outro{QVariant(), -1, QVariant(), QByteArray(), QStringLiteral("€ 中")};
    for (const auto &[de, para] : {std::pair{um, outro}, std::pair{outro, um}})
        for (int mascara = 0; mascara < (1 << campos.size()); ++mascara) {
            QList<bool> substituir;
            QList<QVariant> esperado;
            for (int i = 0; i < campos.size(); ++i) {
                substituir << bool(mascara & (1 << i));
                esperado << (substituir[i] ? para[i] : de[i]);
            }
            EXPECT_EQ(SubstituiNaLinha(CompactaLinha(de, campos), para, substituir, campos), CompactaLinha(esperado, campos))
                << mascara;
        }
}
