#include "cli/comandos.h"
#include "book/registros/emissoes.h"
#include "book/registros/gravacaolivro.h"
#include "book/registros/livroloja.h"
#include "book/registros/numeracaolivro.h"
#include "cli/opcoes.h"
#include "cli/sessao.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/tabelas.h"
#include "data/login.h"
#include "data/udm.h"
#include "reports/urm.h"
#include <cstdio>

namespace {
// The exit status of a refused save of the book's settings: 1 for the
// book's own state (folhas already printed), 3 for what is stored or held
// elsewhere (another store's book, a preparation, no book code).
int SaidaDaGravacao(MotivoGravacaoLivro motivo)
{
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

} // namespace

// `livro configurar`: the store's book code, last formula number and next
// folha, shown, or changed as the "Configuração do Livro" panel changes them.
int ComandoConfigurar(const Argumentos &args)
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
        std::fprintf(stderr, "livro: --ultima-formula deve ser um número inteiro de 0 a %lld: \"%s\".\n",
                     kNumeroMaximo - 1, args.valor(ultima).toUtf8().constData());
        return SaidaUso;
    }
    Sessao s;
    if (const int r = s.abre(args); r != SaidaOk)
        return r;
    ClientDataSet &dg = s.dm->DadosGer;
    ResultadoGravacaoLivro gravacao;
    bool foraDaFaixa = false; // the stored values were shown as out of range
    const bool feito = ExecutaComando(s.ui, [&] {
        if (args.tem(livro)) {
            // Another store's book: refused as it enters, before anything is
            // opened for writing (the save decides it again under the lock).
            gravacao = ConfereCodigoLivro(*s.dm, args.valor(livro));
            if (gravacao.recusada())
                return;
        }
        PedidoGravacaoLivro pedido;
        if (args.tem(proxima))
            pedido.proximaFolha = proximaFolha;
        if (args.tem(livro) || args.tem(ultima)) {
            // As the configuration panel: the store's row is edited (or started
            // with the store's CNPJ) and saved by the book's one save.
            dg.Close();
            SelecionaDadosGerDaLoja(*s.dm);
            dg.Open();
            dg.Edit();
            if (args.tem(livro))
                dg.FieldByName(QStringLiteral("CODIGOLIVRO")).setAsString(TiraEspacos(args.valor(livro)));
            if (args.tem(ultima))
                dg.FieldByName(QStringLiteral("NUMEROINICIAL")).setAsInteger(ultimaFormula + 1);
        }
        if (args.tem(livro) || args.tem(ultima) || args.tem(proxima)) {
            gravacao = GravaLivroDaLoja(*s.dm, pedido);
            dg.Close(); // a refused row is not kept
            if (gravacao.recusada())
                return;
        }
        const LivroDaLoja l = LeLivroDaLoja(*s.dm);
        std::printf("Loja: %s\n", FormataCnpj(CnpjLoja).toUtf8().constData());
        foraDaFaixa = l.numeroInvalido || l.folhasInvalidas;
        if (foraDaFaixa)
            s.ui.mostraMensagem(QStringLiteral("Os dados do livro gravados nesta loja estão fora da faixa (Nº Últ. Fórm. "
                                               "ou quantidade de folhas): corrija-os em ARQUIVO/CONFIGURAÇÃO DO LIVRO."));
        if (l.codigo.isEmpty()) {
            std::printf("Livro: nenhum (a loja não tem livro configurado: informe-o com --livro CODIGO)\n");
            return;
        }
        std::printf("Livro: %s\n", l.codigo.toUtf8().constData());
        std::printf("Próximo número: %lld\n", ProximoNumeroDoLivro(*s.dm, l, l.codigo));
        std::printf("Próxima folha: %d\n", ProximaFolha(*s.dm, l.codigo));
    });
    if (!feito)
        return SaidaFalha;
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
