// What one preparation asks of the database, statement by statement (the
// round trips a store 20 ms from its server pays): the store's book read
// before the lock and once more under it, in one text with its value bound,
// and the period's qualifying orders in one bound text whatever the period.
#include "book/regras/pedidosdoperiodo.h"
#include "book/preparacao/preparacaolivro.h"
#include "comum/cenariolivro.h"
#include "data/udm.h"
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The selections among `comandos` that read `tabela`.
QStringList Selecoes(const QStringList &comandos, const QString &tabela)
{
    QStringList l;
    const QRegularExpression le(QStringLiteral("^\\s*select\\b.*\\b%1\\b").arg(tabela),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString &c : comandos)
        if (le.match(c).hasMatch())
            l << c;
    return l;
}

QSet<QString> Textos(const QStringList &comandos) { return QSet<QString>(comandos.begin(), comandos.end()); }

class LeiturasDaPreparacao : public ::testing::Test, public BaseLivro {
protected:
    void SetUp() override
    {
        cenario.loja(kLoja, QStringLiteral("A01"), 1);
        for (int mes = 3; mes <= 4; ++mes)
            for (int n = 1; n <= 3; ++n)
                cenario.pedido(QStringLiteral("01"), mes * 10 + n, QDate(2024, mes, n))
                    .formula(1)
                    .componente(QStringLiteral("Fluoxetina"), 20, QStringLiteral("mg"));
        cenario.grava();
    }
    // One preparation to a PDF file, as `livro preparar` runs it, traced.
    QStringList preparaRegistrando(const QDate &inicio, const QDate &fim)
    {
        QStringList comandos;
        dm->sqlcon1.registraComandos(&comandos);
        PedidoPreparacao pedido{inicio, fim, false, 0};
        pedido.arquivoPdf = amb.caminho(QStringLiteral("livro.pdf"));
        const ResultadoPreparacao r = prepara(pedido);
        dm->sqlcon1.registraComandos(nullptr);
        EXPECT_TRUE(r.concluida()) << r.texto.toStdString();
        return comandos;
    }
};

TEST_F(LeiturasDaPreparacao, OLivroDaLojaLidoAntesESobATrava)
{
    const QStringList comandos = preparaRegistrando(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QStringList dadosGer = Selecoes(comandos, QStringLiteral("DADOSGER"));
    EXPECT_LE(dadosGer.size(), 2) << dadosGer.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Textos(dadosGer).size(), 1) << dadosGer.join(QLatin1Char('\n')).toStdString();
    for (const QString &c : dadosGer)
        EXPECT_FALSE(c.contains(kLoja)) << "bound, not written in: " << c.toStdString();
    // The printouts, the next folha and the mark: before the lock, under
    // it, and what the end's check reads of the book the run left.
    const struct {
        const char *tabela;
        int vezes;
    } leituras[] = {{"RMG_EMISSOES", 4}, {"RMG_LIVROS", 4}, {"RMG_PREPARACAO", 3}};
    for (const auto &l : leituras) {
        const QStringList s = Selecoes(comandos, QString::fromLatin1(l.tabela));
        EXPECT_LE(s.size(), l.vezes) << l.tabela << "\n" << s.join(QLatin1Char('\n')).toStdString();
        for (const QString &c : s)
            EXPECT_FALSE(c.contains(kLoja)) << "bound, not written in: " << c.toStdString();
    }
}

// Two periods, one text: the dates are values, so a new period prepares no
// new statement for its orders.
TEST_F(LeiturasDaPreparacao, PedidosQualificadosNumTextoComAsDatasLigadas)
{
    const QStringList marco = Selecoes(preparaRegistrando(QDate(2024, 3, 1), QDate(2024, 3, 31)), QStringLiteral("PEDIDOS"));
    const QStringList abril = Selecoes(preparaRegistrando(QDate(2024, 4, 1), QDate(2024, 4, 30)), QStringLiteral("PEDIDOS"));
    ASSERT_FALSE(marco.isEmpty());
    EXPECT_EQ(Textos(marco), Textos(abril));
    const QRegularExpression data(QStringLiteral("\\d\\d/\\d\\d/\\d{4}|\\d{4}-\\d\\d-\\d\\d"));
    for (const QString &c : marco + abril) {
        EXPECT_FALSE(data.match(c).hasMatch()) << c.toStdString();
        if (c.contains(QStringLiteral("TIPOPEDIDO = 'Pedido'")))
            EXPECT_TRUE(c.contains(SelecaoPedidosDoPeriodo())) << c.toStdString();
    }
}
} // namespace
