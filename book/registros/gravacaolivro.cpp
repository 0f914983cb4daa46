#include "book/registros/gravacaolivro.h"
#include "book/registros/emissoes.h"
#include "book/registros/livroloja.h"
#include "book/regras/motivopreparacao.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include "data/dadosgervazios.h"
#include "data/login.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"
#include <QDateTime>

namespace {
ResultadoGravacaoLivro Recusa(MotivoGravacaoLivro motivo, const QString &texto)
{
    ResultadoGravacaoLivro r;
    r.motivo = motivo;
    r.texto = texto;
    return r;
}

MotivoGravacaoLivro MotivoDaFolha(RecusaProximaFolha recusa)
{
    switch (recusa) {
    case RecusaProximaFolha::SemCodigo:
        return MotivoGravacaoLivro::SemCodigoParaFolha;
    case RecusaProximaFolha::ForaDaFaixa:
        return MotivoGravacaoLivro::FolhaForaDaFaixa;
    case RecusaProximaFolha::JaImpressa:
        return MotivoGravacaoLivro::FolhaJaImpressa;
    case RecusaProximaFolha::Nenhuma:
        break;
    }
    return MotivoGravacaoLivro::Gravada;
}

// The store whose book already has this code, other than the logged-in one:
// its DADOSGER row, or the program's own record of its printouts and folhas.
// Blanks at the ends do not tell two codes apart.
std::optional<QString> LojaComOCodigo(TDM &dm, const QString &codigo)
{
    GaranteTabelasProprias(dm.sqlcon1);
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select first 1 LOJA from ("
                       "select CGC as LOJA from DADOSGER where trim(CODIGOLIVRO) = ? and CGC is distinct from ? "
                       "union all select LOJA from RMG_EMISSOES where trim(CODLIVRO) = ? and LOJA <> ? "
                       "union all select LOJA from RMG_LIVROS where trim(CODLIVRO) = ? and LOJA <> ?)"),
        {codigo, CnpjLoja, codigo, CnpjLoja, codigo, CnpjLoja});
    if (r.linhas.isEmpty())
        return std::nullopt;
    return TiraEspacos(r.linhas.first().value(0).toString());
}

bool EmEdicao(const ClientDataSet &dados)
{
    return dados.State() == EstadoDataSet::Edicao || dados.State() == EstadoDataSet::Insercao;
}

// This connection holds the lock itself (its own preparation or second copy
// is under way): the station is named as the holder.
DetentorTrava EstaEstacao()
{
    DetentorTrava d;
    d.loja = CnpjLoja;
    d.estacao = CodEstacao;
    d.usuario = NomeUsuario;
    d.desde = QDateTime::currentDateTime();
    d.identificado = true;
    return d;
}
} // namespace

ResultadoGravacaoLivro ConfereCodigoLivro(const QString &codigo)
{
    const QString c = TiraEspacos(codigo);
    // Counted and named by characters: one beyond the first plane (an emoji)
    // takes two code units.
    const QList<char32_t> caracteres = CaracteresDoTexto(c);
    if (caracteres.size() > kCodigoLivroMaximo)
        return Recusa(MotivoGravacaoLivro::CodigoLongo,
                      QStringLiteral("O código do livro tem até %1 caracteres: \"%2\" tem %3.")
                          .arg(kCodigoLivroMaximo)
                          .arg(c)
                          .arg(caracteres.size()));
    // What the database cannot hold would be stored as another character, and
    // two different codes would become one book.
    for (const char32_t ch : caracteres) {
        const QString texto = QString::fromUcs4(&ch, 1);
        if (ch == 0 || QChar::category(ch) == QChar::Other_Control || DeWin1252(ParaWin1252(texto)) != texto)
            return Recusa(MotivoGravacaoLivro::CodigoIlegivel,
                          QStringLiteral("O código do livro \"%1\" tem um caractere que o banco de dados não guarda "
                                         "(%2): use letras, algarismos e sinais do teclado.")
                              .arg(EscapaControles(c), NomeDoCaractere(ch)));
    }
    return {};
}

ResultadoGravacaoLivro ConfereCodigoLivro(TDM &dm, const QString &codigo)
{
    ResultadoGravacaoLivro r = ConfereCodigoLivro(codigo);
    const QString c = TiraEspacos(codigo);
    if (r.recusada() || c.isEmpty())
        return r;
    if (const std::optional<QString> loja = LojaComOCodigo(dm, c)) {
        r = Recusa(MotivoGravacaoLivro::CodigoDeOutraLoja,
                   QStringLiteral("O livro %1 é o livro da loja %2: cada loja tem o seu livro, com um código que "
                                  "nenhuma outra loja usa. Informe outro código para o livro desta loja.")
                       .arg(c, loja->isEmpty() ? QStringLiteral("sem CNPJ") : FormataCnpj(*loja)));
        r.outraLoja = *loja;
    }
    return r;
}

ResultadoGravacaoLivro GravaLivroDaLoja(TDM &dm, const PedidoGravacaoLivro &pedido)
{
    ClientDataSet &dados = dm.DadosGer;
    // A row being edited, or a write of it refused before and still pending.
    const bool linha = EmEdicao(dados) || (dados.Active() && dados.ChangeCount() > 0);
    const QString codigo = linha ? TiraEspacos(dados.FieldByName(QStringLiteral("CODIGOLIVRO")).AsString())
                                 : LeLivroDaLoja(dm).codigo;

    // What needs no other station: checked before the lock.
    if (linha) {
        if (ResultadoGravacaoLivro r = ConfereCodigoLivro(codigo); r.recusada())
            return r;
        if (codigo.isEmpty() && DadosGerTemDados(dados))
            return Recusa(MotivoGravacaoLivro::LivroEmBranco,
                          QStringLiteral("Informe o código do livro: sem ele os dados desta loja não são gravados."));
    }
    if (pedido.proximaFolha) {
        if (codigo.isEmpty())
            return Recusa(MotivoGravacaoLivro::SemCodigoParaFolha,
                          QStringLiteral("A loja não tem código de livro: informe o livro antes da próxima folha."));
        if (!FolhaNoLimite(*pedido.proximaFolha))
            return Recusa(MotivoGravacaoLivro::FolhaForaDaFaixa,
                          QStringLiteral("A próxima folha do livro deve ser um número de %1 a %2.")
                              .arg(kFolhaMinima)
                              .arg(kFolhaMaxima));
    }

    // The rest is decided holding the lock, kept until the last write ends.
    if (dm.sqlcon1.retendo()) {
        ResultadoGravacaoLivro r = Recusa(MotivoGravacaoLivro::Preparando, QString());
        r.detentor = EstaEstacao();
        r.texto = QStringLiteral("Esta estação está preparando ou reimprimindo o livro neste momento") + r.detentor->texto();
        return r;
    }
    TravaPreparacao trava(dm);
    if (const std::optional<DetentorTrava> outro = trava.toma()) {
        ResultadoGravacaoLivro r = Recusa(MotivoGravacaoLivro::Preparando, kMsgOutraEstacaoPreparando + outro->texto());
        r.detentor = outro;
        return r;
    }
    if (linha)
        if (ResultadoGravacaoLivro r = ConfereCodigoLivro(dm, codigo); r.recusada())
            return r;
    if (pedido.proximaFolha)
        if (const ResultadoProximaFolha f = ConfereProximaFolha(dm, codigo, *pedido.proximaFolha); f.recusada())
            return Recusa(MotivoDaFolha(f.recusa), f.texto);

    ResultadoGravacaoLivro r;
    if (linha) {
        if (EmEdicao(dados))
            dados.Post(); // written at once (the dataset's hook)
        else
            TDM::GravaERele(dados);
        r.dadosGravados = true;
    }
    if (pedido.proximaFolha) {
        try {
            DefineProximaFolha(dm, codigo, *pedido.proximaFolha);
            r.folhaGravada = true;
        } catch (const EErro &e) {
            r.motivo = MotivoGravacaoLivro::FolhaNaoGravada;
            r.texto = QStringLiteral("Os dados do livro foram gravados, mas a próxima folha não: %1").arg(e.mensagem());
        }
    }
    if (linha) {
        dados.Close();
        // Only this store's rows that hold nothing: every other row stays.
        ApagaDadosGerVazios(dm.sqlcon1, CnpjLoja);
    }
    trava.libera();
    return r;
}
