#include "book/preparacao/preparacaolivro.h"
#include "book/preparacao/conferenumeros.h"
#include "book/registros/consultascache.h"
#include "book/registros/dadoslojaemissao.h"
#include "book/registros/formulasdoperiodo.h"
#include "book/preparacao/interfaceensaio.h"
#include "book/registros/marcapreparacao.h"
#include "book/preparacao/montagem.h"
#include "book/regras/pedidosdoperiodo.h"
#include "book/preparacao/preparacao.h"
#include "book/registros/situacaolivro.h"
#include "book/registros/verificacao.h"
#include "config/configuracao.h"
#include "config/variantelivro.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include "data/clientdataset.h"
#include "data/firebird.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/desenhorelatorio.h"
#include "reports/pdfantecipado.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <vector>

namespace {
const QString CR = QStringLiteral("\r");

ResultadoPreparacao Resultado(MotivoPreparacao motivo, const QString &texto = QString())
{
    ResultadoPreparacao r;
    r.motivo = motivo;
    r.texto = texto;
    return r;
}

QString MensagemLivroCheio(const LivroDaLoja &livro, int primeira, int paginas, const EncaixeFolhas &encaixe)
{
    QString m = QStringLiteral("O livro %1 não tem folhas para este período: nada foi impresso nem gravado.")
                    .arg(livro.codigo)
                + CR
                + QStringLiteral("O período precisa de %1 folhas a partir da folha %2; %3 e restam %4.")
                      .arg(paginas)
                      .arg(primeira)
                      .arg(livro.folhas > 0 ? QStringLiteral("o livro tem %1 folhas").arg(livro.folhas)
                                            : QStringLiteral("as folhas de um livro vão até a %1").arg(kFolhaMaxima))
                      .arg(encaixe.folhasLivres)
                + CR;
    if (encaixe.ultimaDataQueCabe.isValid())
        m += QStringLiteral("Cabem neste livro as linhas até %1: prepare o período até essa data e o restante no "
                            "próximo livro.")
                 .arg(TextoData(encaixe.ultimaDataQueCabe));
    else
        m += QStringLiteral("Nenhuma data do período cabe neste livro.");
    return m + CR
           + QStringLiteral("Depois, feche este livro com o Termo de Encerramento, configure o código do próximo livro "
                            "e a quantidade de folhas em ARQUIVO/CONFIGURAÇÃO DO LIVRO e imprima o Termo de Abertura "
                            "do novo livro.");
}

// The dates of the laid-out lines, in the report's order.
std::vector<QDate> DatasDasLinhas(TDM &dm)
{
    std::vector<QDate> datas;
    ClientDataSet &linhas = dm.SQLqryLivroSC;
    if (!linhas.Active())
        return datas;
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        datas.push_back(linhas.FieldByName(QStringLiteral("DATA")).AsDate());
    return datas;
}
} // namespace

PreparacaoLivro::PreparacaoLivro(TDM &dm, TDM2 &dm2, TRM &rm, InterfaceUsuario &ui, PerguntasPreparacao &perguntas)
    : m_dm(dm), m_dm2(dm2), m_rm(rm), m_ui(ui), m_perguntas(perguntas), m_trava(dm)
{
}

PreparacaoLivro::~PreparacaoLivro() = default;

QString PreparacaoLivro::relatorio() const
{
    return LivroFarmaciaDeMinas() ? QStringLiteral("rpt_LivroFarmaciaDeMinas") : QStringLiteral("rpt_LivroRMG");
}

ResultadoPreparacao PreparacaoLivro::inicia(const PedidoPreparacao &pedido)
{
    m_pedido = pedido;
    m_resumo = ResumoPreparacao();
    m_registrada = false;
    if (pedido.fim < pedido.inicio)
        return Resultado(MotivoPreparacao::PeriodoInvertido, kMsgPeriodoInvertido);
    m_linhasDispostas.clear();
    if (ResultadoPreparacao r = leLivro(); !r.concluida())
        return r;
    // The run's own selection of orders, its first row asked for: a period
    // without any (a mistyped month) is refused before the confirmation
    // deletes the book's lines.
    const QString comando = ComandoPedidosDaPreparacao(pedido.inicio, pedido.fim);
    const ResultadoConsulta pedidos =
        m_dm.sqlcon1.consulta(QStringLiteral("select first 1 1 from (") + SelecaoPedidosDoPeriodo() + QLatin1Char(')'),
                              ValoresDoPeriodo(pedido.inicio, pedido.fim));
    if (pedidos.linhas.isEmpty()) {
        ResultadoPreparacao r = Resultado(MotivoPreparacao::SemPedidos, kMsgSemPedidos);
        r.titulo = kTituloSemPedidos;
        r.detalhe = comando;
        return r;
    }
    if (ResultadoPreparacao r = folhasDoPeriodo(true); !r.concluida())
        return r;
    if (!LivroFarmaciaDeMinas())
        // The assembly rewrites the error log: a log that cannot be written
        // would stop it after the numbers and marks are committed.
        ExigeLogErrosLivroGravavel();

    if (const std::optional<DetentorTrava> outro = m_trava.toma())
        return Resultado(MotivoPreparacao::OutraEstacao,
                         kMsgOutraEstacaoPreparando + outro->texto()
                             + QStringLiteral(": nada foi feito.\rUm livro é preparado de cada vez, em todas as lojas. "
                                              "Aguarde o término e tente novamente."));
    // Held: nobody else writes this book now. The book's settings and its
    // printouts are read again, since a save of the settings or another
    // printout may have landed since the checks above (the pharmacist may have
    // been asked for a folha meanwhile): what the record will write is decided
    // on what the lock guards. The folha chosen is not asked again.
    if (ResultadoPreparacao r = leLivro(); !r.concluida()) {
        m_trava.libera();
        return r;
    }
    if (ResultadoPreparacao r = folhasDoPeriodo(false); !r.concluida()) {
        m_trava.libera();
        return r;
    }
    // What the book holds is in range and the period's numbers are free.
    const ConferenciaNumeros numeros =
        ConfereNumerosDoLivro(m_dm, m_registro, pedido.inicio, pedido.fim, pedido.renumerar, m_folhas);
    if (!numeros.resultado.concluida()) {
        m_trava.libera();
        return numeros.resultado;
    }
    m_numeracao = numeros.numeracao;
    // A run of the store that died midway left its period unfinished: another
    // period is not started over it.
    if (const std::optional<MarcaPreparacao> &marca = m_registro.marca;
        marca && !marca->terminou() && (marca->inicio != pedido.inicio || marca->fim != pedido.fim)) {
        m_trava.libera();
        return Resultado(MotivoPreparacao::PreparacaoInacabada,
                         TextoLivroIncompleto(*marca)
                             + QStringLiteral("\rNada foi feito: prepare primeiro o período de %1 a %2 de novo.")
                                   .arg(TextoData(marca->inicio), TextoData(marca->fim)));
    }
    return {};
}

// The store's book: its code, first number and folha count, all needed
// before anything else is decided.
ResultadoPreparacao PreparacaoLivro::leLivro()
{
    m_registro = LeRegistroDoLivro(m_dm);
    m_livro = m_registro.livro;
    if (m_livro.configurado())
        return {};
    QString texto = kMsgLivroNaoConfigurado;
    if (const QString defeitos = m_livro.defeitos(); !defeitos.isEmpty())
        texto += CR + defeitos;
    return Resultado(MotivoPreparacao::LivroNaoConfigurado, texto);
}

// The folhas rule for the period: a refusal that a restart folha may lift is
// put to the one who asked.
ResultadoPreparacao PreparacaoLivro::folhasDoPeriodo(bool pergunta)
{
    const QList<EmissaoLivro> &emissoes = m_registro.emissoes;
    const int proxima = m_registro.proxima();
    int recomeco = m_pedido.folhaDeRecomeco;
    for (;;) {
        m_folhas = DecideFolhas(m_livro.codigo, emissoes, proxima, m_pedido.inicio, m_pedido.fim, recomeco);
        if (!m_folhas.recusada())
            break;
        ResultadoPreparacao r;
        r.motivo = m_folhas.motivo == MotivoFolhas::PeriodoAnterior  ? MotivoPreparacao::PeriodoAnterior
                   : m_folhas.motivo == MotivoFolhas::RecomecoNoMeio ? MotivoPreparacao::RecomecoNoMeio
                                                                     : MotivoPreparacao::RegistroDefeituoso;
        r.texto = m_folhas.texto;
        r.folhaSugerida = m_folhas.folhaSugerida;
        if (r.motivo == MotivoPreparacao::RegistroDefeituoso || !pergunta)
            return r;
        const std::optional<int> folha = m_perguntas.folhaDeRecomeco(r);
        if (!folha || *folha == recomeco)
            return r;
        recomeco = *folha;
    }
    m_pedido.folhaDeRecomeco = recomeco;
    m_emissao = EmissaoLivro();
    m_emissao.codigoLivro = m_livro.codigo;
    m_emissao.periodoInicial = m_pedido.inicio;
    m_emissao.periodoFinal = m_pedido.fim;
    m_emissao.folhaInicial = m_folhas.primeiraFolha;
    return {};
}

ResultadoPreparacao PreparacaoLivro::confereEncaixe()
{
    // Each line takes at most kMaximoPaginasPorLinha pages: a period whose
    // lines could not fill what is left (of the volume, or of the last folha a
    // book has) needs no preview, unless the book goes to a file: laid out
    // before the writes, it is painted while they are made. The lines are the
    // formulas', or the items' in the state programme's book.
    if (m_pedido.arquivoPdf.isEmpty()) {
        const qint64 quantas =
            LivroFarmaciaDeMinas()
                ? m_dm.sqlcon1
                      .consulta(QStringLiteral("select count(*) from ITENS f join (") + SelecaoPedidosDoPeriodo()
                                    + QStringLiteral(") p on p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO"),
                                ValoresDoPeriodo(m_pedido.inicio, m_pedido.fim))
                      .linhas.value(0)
                      .value(0)
                      .toLongLong()
                : ContaFormulasDoPeriodo(m_dm, m_pedido.inicio, m_pedido.fim);
        const qint64 livres = qint64(LimiteDeFolhas(m_livro.folhas)) - m_emissao.folhaInicial + 1;
        if (quantas * kMaximoPaginasPorLinha + 1 <= livres)
            return {};
    }

    // The run and the assembly work out their numbers, marks and lines from
    // the period's rows without a write; the lines are laid out as the book
    // prints them.
    InterfaceEnsaio previsao(m_ui, QStringLiteral("Conferindo as folhas do livro"));
    ResumoPreparacao resumo;
    QList<QByteArray> linhas;
    {
        PreviaDoPeriodo previa(m_dm);
        if (numera(previsao, resumo, linhas) != MotivoPreparacao::Concluida)
            return {};
        etapa("previa.numera");
        if (!monta(previsao, resumo, linhas).concluida())
            return {};
        etapa("previa.monta");
    }
    ResultadoPreparacao r = dispoeFolhas(&linhas);
    etapa("previa.dispoeFolhas");
    // Only the fit refuses here: what else the preview met, the run meets
    // again and tells.
    if (r.motivo == MotivoPreparacao::LivroCheio)
        return r;
    if (r.concluida() && m_relatorio) {
        m_linhasDispostas = std::move(linhas);
        antecipaPdf();
    } else {
        m_relatorio.reset();
    }
    return {};
}

void PreparacaoLivro::guardaPeriodo()
{
    ClientDataSet &p = m_dm2.Periodo;
    // A station whose interface database cannot be opened stops here, before
    // the mark: nothing is deleted, and the book is not called incomplete.
    try {
        if (!p.Active())
            p.Open();
    } catch (const EErro &e) {
        throw EFirebirdError(QStringLiteral("Não foi possível abrir o banco de dados de interface %1: %2")
                                 .arg(m_dm2.SQLConnection1.parametro(QStringLiteral("Database")), e.mensagem()),
                             e.causa());
    }
    // Storing the period is a convenience for the next time: a refused post does not stop the run.
    try {
        p.Edit();
        p.FieldByName(QStringLiteral("DATAINICIAL")).setAsDate(m_pedido.inicio);
        p.FieldByName(QStringLiteral("DATAFINAL")).setAsDate(m_pedido.fim);
        p.Post();
    } catch (const std::exception &) {
    }
    try {
        p.Close();
    } catch (const std::exception &) {
    }
}

void PreparacaoLivro::marca() { MarcaInicioDaPreparacao(m_dm, m_livro.codigo, m_pedido.inicio, m_pedido.fim); }

void PreparacaoLivro::apagaDados() { ApagaDadosAntesDaPreparacao(m_dm); }

MotivoPreparacao PreparacaoLivro::numera(InterfaceUsuario &ui, ResumoPreparacao &resumo, QList<QByteArray> &linhas)
{
    return PreparaLivros(m_dm, ui, m_pedido.inicio, m_pedido.fim, m_pedido.renumerar,
                         LivroEmPreparacao{m_livro.codigo, m_livro.numeroInicial, m_folhas.primeiroNumeroSubstituido,
                                           m_numeracao.primeiro, m_numeracao.ocupados, m_laboratorio, true},
                         resumo, &linhas);
}

ResultadoPreparacao PreparacaoLivro::monta(InterfaceUsuario &ui, ResumoPreparacao &resumo, QList<QByteArray> &linhas)
{
    if (LivroFarmaciaDeMinas())
        return {};
    ApoioDaMontagem apoio;
    // Deleted by the confirmation, unless the run wrote item lines since
    // (a setting that is neither book): the assembly replaces them.
    apoio.linhasApagadas = LivroNumeraFormulas();
    apoio.consultas = m_consultas.get();
    apoio.linhas = &linhas;
    if (!MontaLivrosPorPeriodo(m_dm, ui, m_pedido.inicio, m_pedido.fim, m_livro.codigo, resumo, apoio))
        return Resultado(MotivoPreparacao::ClientesNaoAchados);
    return {};
}

// `linhas`: the lines as a preview works them out, laid out without reading
// the table; null: the store's lines as the table holds them.
ResultadoPreparacao PreparacaoLivro::dispoeFolhas(const QList<QByteArray> *linhasPrevistas)
{
    m_pdf.reset(); // a painting of an earlier layout stops before that layout goes
    m_rm.rvpj1.Close();
    if (linhasPrevistas)
        AbreConsultaLivroCom(m_dm, OrdenaPorCodigoLivro(), *linhasPrevistas);
    else
        ExecutaConsultaLivro(m_dm, OrdenaPorCodigoLivro());
    m_rm.rvpj1.Close();
    ClientDataSet &linhas = m_dm.SQLqryLivroSC;
    if (linhas.RecordCount() == 0)
        return Resultado(MotivoPreparacao::SemLinhas,
                         QStringLiteral("O livro %1 não tem linhas neste período: nada foi impresso nem registrado, e "
                                        "nenhuma folha foi usada.")
                             .arg(m_livro.codigo));
    m_rm.rvpj1.valores = {{QStringLiteral("FolhaInicial"), m_emissao.folhaInicial}};
    {
        // The header prints the store's row as read under the lock.
        const DadosGerDoLivro cabecalho(m_dm, m_livro);
        m_relatorio = m_rm.rvpj1.prepara(relatorio());
    }
    m_rm.rvpj1.valores.clear();
    if (!m_relatorio)
        return {}; // a project without the report: nothing to print or record
    const RelatorioDisposto &paginas = m_relatorio->paginas();
    const EncaixeFolhas encaixe = EncaixaFolhas(m_livro.folhas, m_emissao.folhaInicial, paginas.paginas(),
                                                DatasDasLinhas(m_dm), paginas.paginaDeCadaLinha());
    if (!encaixe.cabe) {
        ResultadoPreparacao r =
            Resultado(MotivoPreparacao::LivroCheio,
                      MensagemLivroCheio(m_livro, m_emissao.folhaInicial, paginas.paginas(), encaixe));
        r.ultimaDataQueCabe = encaixe.ultimaDataQueCabe;
        m_relatorio.reset();
        return r;
    }
    // The printout as it will be recorded.
    qint64 menor = 0, maior = 0;
    QDate primeira, ultima;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const qint64 n = linhas.FieldByName(QStringLiteral("NUMERO")).AsInteger();
        const QDate d = linhas.FieldByName(QStringLiteral("DATA")).AsDate();
        menor = menor == 0 ? n : std::min(menor, n);
        maior = std::max(maior, n);
        if (d.isValid() && (!primeira.isValid() || d < primeira))
            primeira = d;
        if (d.isValid() && (!ultima.isValid() || d > ultima))
            ultima = d;
    }
    m_emissao.dataInicial = primeira;
    m_emissao.dataFinal = ultima;
    m_emissao.numeroInicial = menor;
    m_emissao.numeroFinal = maior;
    m_emissao.paginas = paginas.paginas();
    m_emissao.folhaFinal = m_emissao.folhaInicial + m_emissao.paginas - 1;
    return {};
}

void PreparacaoLivro::registra()
{
    m_emissao.emitida = QDateTime::currentDateTime();
    m_emissao.usuario = NomeUsuario;
    m_emissao.estacao = CodEstacao;
    m_emissao.resumos = ResumosDasPaginas(m_relatorio->paginas());
    // The store's data the header printed: the row read under the lock, which
    // kept the book's settings from changing since.
    GravaEmissao(m_dm, m_emissao, m_folhas.substituiDesde, DadosDaLoja(m_livro));
    m_resumo.primeiraFolha = m_emissao.folhaInicial;
    m_resumo.ultimaFolha = m_emissao.folhaFinal;
    m_registrada = true;
}

void PreparacaoLivro::encerra()
{
    MarcaConclusaoDaPreparacao(m_dm);
    // Checked inside the lock: another station starting now cannot change
    // what the summary reports.
    m_resumo.problemas = int(VerificaLivro(m_dm, m_pedido.inicio, m_pedido.fim, &m_livro).size());
    // The book's folhas as the run left them, read once for the summary.
    const QList<EmissaoLivro> emissoes = EmissoesDaLoja(m_dm, m_livro.codigo);
    const int definida = ProximaFolhaDefinida(m_dm, m_livro.codigo);
    if (m_registrada)
        m_resumo.proximaFolha = TextoProximaFolha(definida, m_emissao);
    m_resumo.folhas =
        SituacaoDoLivro(m_livro.codigo, m_livro.folhas, ProximaFolha(definida, emissoes), emissoes, QDate::currentDate())
            .texto();
    m_trava.libera();
}

void PreparacaoLivro::antecipaPdf()
{
    if (m_pedido.arquivoPdf.isEmpty() || !m_relatorio)
        return;
    // A file that cannot be opened now (or a thread that cannot start) is
    // not painted early: the end paints it as usual and says why it cannot
    // be written.
    try {
        m_pdf = std::make_unique<PdfAntecipado>(m_pedido.arquivoPdf, m_rm.rvstm1.TitlePreview, m_rm.rvpdf1,
                                                m_relatorio->paginas());
    } catch (const std::exception &) {
    }
}

void PreparacaoLivro::etapa(const char *nome)
{
    m_resumo.tempos.append({QString::fromLatin1(nome), double(m_relogio.nsecsElapsed()) / 1e9});
    m_relogio.restart();
}

void PreparacaoLivro::apresenta(const ResultadoPreparacao &resultado)
{
    // The summary is made before the report is drawn: nothing it says depends
    // on what happens while the pages are painted.
    const QString resumo = m_resumo.texto();
    if (!resultado.texto.isEmpty())
        m_ui.mostraMensagem(resultado.texto);
    if (m_relatorio) {
        if (m_pdf) {
            const auto fim = qScopeGuard([this] { m_ui.statusRelatorioFim(); });
            m_pdf->conclui([this](int pagina) { m_ui.statusRelatorio(pagina); });
            m_resumo.tempos.append({QStringLiteral("pintura, ao lado"), m_pdf->segundosPintando()});
            m_pdf.reset();
        } else {
            m_rm.rvpj1.apresenta(*m_relatorio, 1, 0, m_pedido.arquivoPdf);
        }
        m_resumo.arquivoGravado = m_pedido.arquivoPdf;
    }
    m_pdf.reset();
    m_relatorio.reset();
    m_ui.mostraResumo(resumo);
}

ResultadoPreparacao PreparacaoLivro::executa(const PedidoPreparacao &pedido)
{
    m_relogio.start();
    ResultadoPreparacao r = inicia(pedido);
    if (!r.concluida())
        return r;
    etapa("inicia");
    // The period read once for the preview, the run and the assembly, with
    // the store's laboratory and the customers and lots the assembly looks up.
    m_leitura = std::make_unique<RetencaoDoPeriodo>(m_dm);
    m_dm.ServeDetalhesDaPreparacao(m_pedido.inicio, m_pedido.fim, LivroFarmaciaDeMinas());
    m_laboratorio = LeLaboratorioDaLoja(m_dm);
    m_consultas = std::make_unique<ConsultasDaMontagem>(m_dm);
    struct Libera {
        PreparacaoLivro &p;
        ~Libera()
        {
            p.m_pdf.reset(); // a PDF not concluded by now is abandoned
            p.m_leitura.reset();
            p.m_consultas.reset();
        }
    } libera{*this};
    etapa("leitura");

    r = confereEncaixe();
    if (!r.concluida())
        return r;
    etapa("confereEncaixe");
    guardaPeriodo();
    m_perguntas.iniciando();
    // A confirmation's delete that fails (a row another program holds)
    // deleted nothing: the mark goes back to what it was, and the book is
    // not called incomplete.
    // As read under the lock, which no one else's mark passes.
    const std::optional<MarcaPreparacao> anterior = m_registro.marca;
    marca();
    try {
        apagaDados();
    } catch (...) {
        try {
            RestauraMarca(m_dm, anterior);
        } catch (...) {
        }
        throw;
    }
    etapa("apagaDados");
    QList<QByteArray> gravadas;
    if (const MotivoPreparacao fim = numera(m_ui, m_resumo, gravadas); fim != MotivoPreparacao::Concluida)
        return Resultado(fim); // the run told why; the book stays incomplete
    m_resumo.concluida = true;
    etapa("numera");
    r = monta(m_ui, m_resumo, gravadas);
    etapa("monta");
    m_leitura.reset();
    m_consultas.reset();
    if (r.concluida()) {
        // The preview's layout holds when the lines written are those it laid
        // out; otherwise (another program changed the period meanwhile, or a
        // trigger a written row) the lines are laid out again as written.
        m_resumo.dispostoNaPrevia = m_relatorio && gravadas == m_linhasDispostas;
        if (!m_resumo.dispostoNaPrevia) {
            m_pdf.reset();
            m_relatorio.reset();
            r = dispoeFolhas(nullptr);
            if (r.concluida())
                antecipaPdf();
        }
        m_linhasDispostas.clear();
        if (r.motivo == MotivoPreparacao::LivroCheio) {
            // The preview found room: the data changed since. The lines
            // are written but not printed.
            r.motivo = MotivoPreparacao::FolhasRecusadas;
            m_resumo.livroRecusado = true;
        }
        etapa("dispoeFolhas");
        if (r.concluida() && m_relatorio)
            registra();
        etapa("registra");
    }
    encerra();
    etapa("encerra");
    apresenta(r);
    etapa("apresenta");
    return r;
}
