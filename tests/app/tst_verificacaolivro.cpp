// "Verificar Livro" of the Livro menu: the book check's table, or the
// sentence that the book has no problem.
#include "app/janelateste.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
const QString kLoja = QStringLiteral("11222333000181");

TEST(VerificarLivro, MostraATabelaOuQueNaoHaProblemas)
{
    JanelaTeste t({{QStringLiteral("IP DO SERVIDOR CENTRAL"), QString()}}, true);
    t.mostra();
    CnpjLoja = kLoja;
    t.ambiente.executa(QStringList{
        QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO, NUMEROINICIAL) VALUES ('%1', '007', 1)").arg(kLoja),
        QStringLiteral("INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, MEDICO, CRM, NPEDIDO, PRESCRICOES) "
                       "VALUES ('%1', '007', 1, '2025-03-07', NULL, 'Dr. Antônio Sá', 'CRM: 12345 - MG', '01.123.1', "
                       "'Fluoxetina 20mg. Qde Cáps:30. Posologia: 1 ao dia')")
            .arg(kLoja)});
    ASSERT_TRUE(t.janela->CapasLivro1->actions().contains(t.janela->VerificarLivro1));
    EXPECT_EQ(t.janela->VerificarLivro1->text().remove(QLatin1Char('&')), QStringLiteral("Verificar Livro"));

    t.janela->VerificarLivro1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 1);
    EXPECT_EQ(t.ui.mensagens[0].titulo, QStringLiteral("Verificar Livro: 1 problema(s) encontrado(s)"));
    EXPECT_TRUE(t.ui.mensagens[0].texto.contains(QStringLiteral("Linha incompleta"))) << t.ui.mensagens[0].texto.toStdString();
    EXPECT_TRUE(t.ui.mensagens[0].texto.contains(QStringLiteral("07/03/2025")));

    t.ambiente.executa(QStringLiteral("UPDATE LIVROSC SET NOMECLIENTE = 'Maria'"));
    t.janela->VerificarLivro1->trigger();
    ASSERT_EQ(t.ui.mensagens.size(), 2);
    EXPECT_EQ(t.ui.mensagens[1].tipo, QStringLiteral("mensagem"));
    // The book content the check used comes first: here the settings file has none.
    EXPECT_EQ(t.ui.mensagens[1].texto,
              QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO ausente do TORVENIA.INI: usado SOMENTE NAO "
                             "CONTROLADOS\nNenhum problema encontrado no livro."));
}
} // namespace
