#include "book/iniciopreparacao.h"
#include "book/marcapreparacao.h"
#include "book/folhas.h"
#include "book/montagem.h"
#include "book/preparacao.h"
#include "book/resumopreparacao.h"
#include "book/verificacao.h"
#include "config/arquivoprivado.h"
#include "config/arquivosemlink.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/regional.h"
#include "config/textos.h"
#include "config/variantelivro.h"
#include "data/login.h"
#include "data/tabelasproprias.h"
#include "data/udm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString kMsgPeriodoInvertido =
    QStringLiteral("A Data Final é anterior à Data Inicial. Corrija o período e tente novamente.");
const QString kMsgLivroNaoConfigurado = QStringLiteral(
    "O livro desta loja não está configurado: nada foi feito.\rPreencha os campos \"Livro\" e \"Nº Últ. Fórm.\" na "
    "tela ARQUIVO/CONFIGURAÇÃO DO LIVRO e prepare o livro novamente.");
const QString kMsgOutraEstacaoPreparando = QStringLiteral("Outra estação está preparando um livro neste momento");
const QString kTituloSemPedidos = QStringLiteral("Tombario: Não há pedidos neste período!!!");
const QString kMsgSemPedidos =
    QStringLiteral("Não há pedidos válidos neste período para a montagem do Livro de Receituário Médico Geral");

namespace {
// Exit statuses of `livro` for the refusals.
constexpr int kSaidaComFalhas = 1, kSaidaUso = 2, kSaidaFalha = 3;

ResultadoInicio Recusa(const QString &texto, int saida, CampoDoPeriodo foco = CampoDoPeriodo::DataInicial)
{
    ResultadoInicio r;
    r.texto = texto;
    r.saida = saida;
    r.foco = foco;
    return r;
}

// The store's book: a code and a first number, else the run would number
// formulas that no book line can ever hold. Returns the code; empty when the
// book is not configured.
QString LivroConfigurado(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL from DADOSGER where CGC = ?"), {CnpjLoja});
    if (r.linhas.isEmpty())
        return QString();
    const QList<QVariant> &linha = r.linhas.first();
    const QString codigo = TiraEspacos(linha[0].toString());
    return !linha[1].isNull() && linha[1].toInt() > 0 ? codigo : QString();
}

// The run's own selection of orders, counted: a period without any (a
// mistyped month) is refused before the confirmation deletes the book's lines.
ResultadoInicio ExigePedidos(TDM &dm, const QDate &inicio, const QDate &fim)
{
    const QString comando = ComandoPedidosDaPreparacao(inicio, fim);
    const ResultadoConsulta r =
        dm.sqlcon1.consulta(QStringLiteral("select count(*) from (") + comando + QLatin1Char(')'));
    if (!r.linhas.isEmpty() && r.linhas.first().value(0).toLongLong() > 0)
        return {};
    ResultadoInicio recusa = Recusa(kMsgSemPedidos, kSaidaComFalhas);
    recusa.titulo = kTituloSemPedidos;
    recusa.detalhe = comando;
    return recusa;
}

// The assembly rewrites the error log: a log that cannot be created would stop
// it after the numbers and marks are committed and the lines deleted.
void ExigeLogCriavel()
{
    // Tried as the assembly opens it: a link at the name is replaced, never
    // followed.
    const QString caminho = CaminhoErrosLivro();
    const QFileInfo antes(caminho);
    const bool existia = antes.isFile() && !antes.isSymLink();
    QFile log(caminho);
    const QString motivo = AbreSemSeguirLink(log, QIODevice::WriteOnly | QIODevice::Append, kPermissoesPrivadas);
    if (!motivo.isEmpty())
        throw EInOutError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
    log.close();
    if (!existia)
        QFile::remove(caminho);
}

// Who holds the lock, as the mark of the preparation in course tells it.
QString MensagemOutraEstacao(TDM &dm)
{
    QString quem;
    if (const std::optional<MarcaPreparacao> m = PreparacaoEmCurso(dm))
        quem = QStringLiteral(" (estação %1, usuário %2, loja %3, desde %4)")
                   .arg(m->estacao, m->usuario, FormataCnpj(m->loja),
                        FormataDataHora(m->iniciada, QStringLiteral("dd/mm/yyyy hh:nn")));
    return kMsgOutraEstacaoPreparando + quem
           + QStringLiteral(": nada foi feito.\rUm livro é preparado de cada vez, em todas as lojas. Aguarde o "
                            "término e tente novamente.");
}

// One preparation at a time in the whole database: RMG_TRAVA's row held by
// a transaction that does not wait. False when another station holds it.
bool TomaTrava(TDM &dm)
{
    const QString trava = QStringLiteral("update RMG_TRAVA set ID = ID where ID = 1");
    try {
        if (dm.sqlcon1.executaRetendo(trava) == 0) {
            // The row went missing: put it back and take it.
            dm.sqlcon1.liberaRetida();
            dm.sqlcon1.executa(QStringLiteral("update or insert into RMG_TRAVA (ID) values (1) matching (ID)"));
            dm.sqlcon1.executaRetendo(trava);
        }
    } catch (const EErro &e) {
        dm.sqlcon1.liberaRetida();
        // The row is held by another station: the data layer classifies the
        // engine's lock conflict, whatever words its message uses.
        if (e.causa() == CausaErro::ConflitoDeAtualizacao)
            return false;
        throw;
    }
    return true;
}
} // namespace

void ResultadoInicio::mostra(InterfaceUsuario &ui) const
{
    if (titulo.isEmpty())
        ui.mostraMensagem(texto);
    else
        ui.mostraAviso(titulo, texto);
    if (!detalhe.isEmpty())
        ui.mostraMensagem(detalhe);
}

TravaPreparacao::~TravaPreparacao() { LiberaTravaDaLoja(m_dm); }

ResultadoInicio TravaPreparacao::inicia(const QDate &inicio, const QDate &fim)
{
    if (fim < inicio)
        return Recusa(kMsgPeriodoInvertido, kSaidaUso, CampoDoPeriodo::DataFinal);
    const QString codigoLivro = LivroConfigurado(m_dm);
    if (codigoLivro.isEmpty())
        return Recusa(kMsgLivroNaoConfigurado, kSaidaFalha);
    if (ResultadoInicio r = ExigePedidos(m_dm, inicio, fim))
        return r;
    if (const QString recusa = ConfereRegraDasFolhas(m_dm, inicio, fim, m_folhaDeRecomeco); !recusa.isEmpty())
        return Recusa(recusa, kSaidaComFalhas);

    if (!LivroFarmaciaDeMinas())
        ExigeLogCriavel();

    GaranteTabelasProprias(m_dm.sqlcon1);
    if (!TomaTrava(m_dm))
        return Recusa(MensagemOutraEstacao(m_dm), kSaidaFalha);
    try {
        MarcaInicioDaPreparacao(m_dm, codigoLivro, inicio, fim);
    } catch (...) {
        LiberaTravaDaLoja(m_dm);
        throw;
    }
    return {};
}

void EncerraPreparacao(TDM &dm, ResumoPreparacao &resumo, const QDate &inicio, const QDate &fim)
{
    MarcaConclusaoDaPreparacao(dm);
    // Checked inside the lock: another station starting now cannot change
    // what the summary reports.
    resumo.problemas = int(VerificaLivro(dm, inicio, fim).size());
    LiberaTravaDaLoja(dm);
}

void LiberaTravaDaLoja(TDM &dm) { dm.sqlcon1.liberaRetida(); }
