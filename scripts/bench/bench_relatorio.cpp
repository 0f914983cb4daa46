// The book report straight into a PDF file: 10,000 book lines with
// prescriptions of every length up to the column's 1,500 characters. Every
// page is laid out once and then painted, so memory grows with the laid-out
// pages as well as with the dataset.
// Beside it, the toolkit's own limit: a bare loop that lays out and paints
// the same lines' texts in the same cells, fonts and frames on landscape A4
// pages, with nothing of the engine.
#include "bench.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "reports/desenhorelatorio.h"
#include "reports/urm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <cstdio>

namespace {

const QString kLoja = QStringLiteral("11222333000181");

// The book's detail cells (left and width in cm) and the texts they show.
struct Celula {
    double x, largura;
    int alinhamento;
    QStringList colunas;
};

} // namespace

// Pages of the bare loop: the lines flowed into framed rows of the cells'
// heights, the header and footer texts on every page.
int PintaSemMotor(ClientDataSet &livro, const QString &pdf, const QList<int> &quebras)
{
    QPdfWriter w(pdf);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageOrientation(QPageLayout::Landscape);
    w.setPageMargins(QMarginsF(10, 10, 10, 8), QPageLayout::Millimeter);
    w.setResolution(1200);
    QPainter p(&w);
    const double cm = w.resolution() / 2.54;
    QFont normal(QStringLiteral("DejaVu Sans")), titulo(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    normal.setPointSizeF(7.5);
    const QList<Celula> celulas{{0, 1.3, Qt::AlignHCenter, {QStringLiteral("NUMERO")}},
                                {1.3, 1.8, Qt::AlignHCenter, {QStringLiteral("DATA")}},
                                {3.1, 4.0, Qt::AlignLeft, {QStringLiteral("NOMECLIENTE")}},
                                {7.1, 4.6, Qt::AlignLeft, {QStringLiteral("ENDERECO"), QStringLiteral("COMPLEMENTO")}},
                                {11.7, 9.3, Qt::AlignLeft, {QStringLiteral("PRESCRICOES")}},
                                {21.0, 3.9, Qt::AlignLeft, {QStringLiteral("MEDICO"), QStringLiteral("CRM")}},
                                {24.9, 1.6, Qt::AlignHCenter, {QStringLiteral("NPEDIDO")}},
                                {26.5, 1.2, Qt::AlignHCenter, {QStringLiteral("CONTROLADO")}}};
    const double altura = w.height();
    int pagina = 1;
    double y = 0;
    auto cabecalho = [&] {
        p.setFont(titulo);
        p.drawText(QRectF(4 * cm, 0, 19.7 * cm, 0.6 * cm), Qt::AlignHCenter,
                   QStringLiteral("LIVRO DE REGISTRO DE RECEITUÁRIO MÉDICO GERAL"));
        p.setFont(normal);
        p.drawText(QRectF(23.7 * cm, 0, 4 * cm, 0.6 * cm), Qt::AlignRight, QStringLiteral("Folha %1").arg(pagina, 4, 10, QLatin1Char('0')));
        p.drawText(QRectF(0, altura - 0.4 * cm, 20 * cm, 0.4 * cm), Qt::AlignLeft, QStringLiteral("Receituário Médico Geral — Livro 001"));
        y = 1.2 * cm;
    };
    cabecalho();
    // Each cell's text is laid out once (the least a wrapped text needs), its
    // height decides the row's, then it is drawn where it fell.
    QList<QTextLayout *> layouts;
    for (int i = 0; i < celulas.size(); ++i)
        layouts << new QTextLayout(QString(), normal, &w);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int linhaAtual = 0, proximaQuebra = 0;
    for (livro.First(); !livro.Eof(); livro.Next(), ++linhaAtual) {
        double h = 0;
        for (int i = 0; i < celulas.size(); ++i) {
            QStringList partes;
            for (const QString &col : celulas[i].colunas)
                partes << livro.FieldByName(col).AsString();
            QTextLayout &l = *layouts[i];
            l.setText(partes.join(QChar(0x2028)));
            opcao.setAlignment(Qt::Alignment(celulas[i].alinhamento));
            l.setTextOption(opcao);
            l.beginLayout();
            double alto = 0;
            for (QTextLine linha = l.createLine(); linha.isValid(); linha = l.createLine()) {
                linha.setLineWidth(celulas[i].largura * cm - 0.1 * cm);
                linha.setPosition(QPointF(0, alto));
                alto += linha.height();
            }
            l.endLayout();
            h = qMax(h, alto);
        }
        h += 0.1 * cm;
        const bool quebra = quebras.isEmpty() ? y + h > altura - 0.5 * cm
                                              : proximaQuebra < quebras.size() && quebras[proximaQuebra] == linhaAtual;
        if (quebra) {
            ++proximaQuebra;
            w.newPage();
            ++pagina;
            cabecalho();
        }
        for (int i = 0; i < celulas.size(); ++i) {
            const QRectF r(celulas[i].x * cm, y, celulas[i].largura * cm, h);
            p.drawRect(r);
            layouts[i]->draw(&p, r.topLeft() + QPointF(0.05 * cm, 0.05 * cm));
        }
        y += h;
    }
    qDeleteAll(layouts);
    p.end();
    return pagina;
}

namespace {

void LivroPdf(int linhas)
{
    const QString raiz = RaizTemporaria();
    QDir().mkpath(raiz + QStringLiteral("/rpt"));
    QFile::copy(QStringLiteral(RMG_FONTE_DIR "/rpt/rptTombario.rav"), raiz + QStringLiteral("/rpt/rptTombario.rav"));
    AtribuiCamposConstantes();
    InterfaceSilenciosa ui;
    TDM dm(ui);
    dm.DataModuleCreate();
    TRM rm(ui);
    rm.LigaDados(dm);
    CnpjLoja = kLoja;
    dm.sqlcon1.executa(QStringLiteral("INSERT INTO DADOSGER (CGC, CODIGOLIVRO, FIRMA, FARMACIA, CIDADE, ESTADO) VALUES "
                                      "('%1', '001', 'Farmácia Torvênia Manipulação Ltda', 'Farmácia Torvênia', "
                                      "'Belo Horizonte', 'MG')").arg(kLoja));
    // One statement writes every line; the prescription grows from 60 to 1,500 characters in a cycle of 50 lines.
    dm.sqlcon1.executa(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE p VARCHAR(1500); BEGIN "
        "WHILE (i <= %2) DO BEGIN "
        "p = 'Fluoxetina 20mg (Fab: 01/02/26, Val: 01/02/27), Lactose QSP. '; "
        "WHILE (CHAR_LENGTH(p) < 60 + MOD(i, 50) * 29) DO p = p || 'Melatonina 0,21mg (Fab: 16/05/25), '; "
        "INSERT INTO LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, PRESCRICOES, MEDICO, "
        "CRM, NPEDIDO, CONFERIDO, CONTROLADO) VALUES ('%1', '001', :i, DATE '2026-11-01' + MOD(:i, 30), "
        "'Paciente ' || :i || ' da Conceição', 'Rua da Bahia, ' || :i || ' - Centro', 'Fone: (31) 3333-4444', "
        "LEFT(:p || 'Posologia: 1 cápsula ao dia.', 1500), 'Dra. Ângela Drummond', 'CRM: 31877 - MG', "
        "'01.' || :i || '.1', 'S', IIF(MOD(:i, 3) = 0, 'S', ' ')); "
        "i = i + 1; END END").arg(kLoja).arg(linhas));

    ExecutaConsultaLivro(dm, false);
    const double memoriaDados = PicoMemoriaMiB();
    const QString pdf = raiz + QStringLiteral("/livro.pdf");
    // The engine in its two halves: the layout, then the drawing into the file.
    std::unique_ptr<RelatorioPreparado> r;
    const double sLayout = Cronometra([&] { r = rm.rvpj1.prepara(QStringLiteral("rpt_LivroRMG")); });
    if (!r) {
        std::printf("  [relatório ausente]\n");
        return;
    }
    const double sDesenho = Cronometra([&] { rm.rvpj1.apresenta(*r, 1, 0, pdf); });
    const double s = sLayout + sDesenho;
    const int paginasMotor = r->paginas().paginas();
    const double memoriaFim = PicoMemoriaMiB();
    std::printf("  %d linhas: %d páginas em %.2f s (disposição %.2f s, desenho %.2f s) = %.1f páginas/s; PDF %.1f MiB\n",
                linhas, paginasMotor, s, sLayout, sDesenho, paginasMotor / s, QFileInfo(pdf).size() / 1048576.0);
    std::printf("  pico de memória: %.1f MiB com o livro lido, %.1f MiB ao fim do PDF (+%.1f MiB)\n", memoriaDados,
                memoriaFim, memoriaFim - memoriaDados);
    // The bare loop breaks its pages where the engine did: the same lines on
    // the same pages, so that the drawing compares line for line.
    QList<int> quebras;
    const std::vector<int> &paginaDaLinha = r->paginas().paginaDeCadaLinha();
    for (int i = 1; i < int(paginaDaLinha.size()); ++i)
        if (paginaDaLinha[size_t(i)] != paginaDaLinha[size_t(i) - 1])
            quebras << i;
    const QString nu = raiz + QStringLiteral("/pintura.pdf");
    int paginas = 0;
    if (!dm.sqlLivroSC.Active())
        dm.sqlLivroSC.Open();
    const double sNu = Cronometra([&] { paginas = PintaSemMotor(dm.sqlLivroSC, nu, quebras); });
    std::printf("  pintura sem o motor, quebrando as páginas onde o motor quebrou (mesmos textos, células e páginas A4 "
                "paisagem): %d páginas em %.2f s; por linha: desenho do motor %.3f ms, pintura %.3f ms, motor / pintura "
                "= %.2f (meta <= 1,2)\n",
                paginas, sNu, sDesenho * 1e3 / linhas, sNu * 1e3 / linhas, sNu > 0 ? sDesenho / sNu : 0.0);
    std::fflush(stdout);
}

Medicao livroPdf1k("relatorio_livro_1000", [] { LivroPdf(1000); });
Medicao livroPdf10k("relatorio_livro_10000", [] { LivroPdf(10000); });
}
