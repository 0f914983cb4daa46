#pragma once
// The report preview: modal, maximised, at zoom 100, opened at the top of the
// first page, with page navigation (also Ctrl+Home, Ctrl+End, Page Up, Page
// Down) and a zoom box that always shows the zoom in use; printing through the
// system's print dialog (printers only: copies, collation, duplex), the
// printer set-up, and saving to a PDF file, proposed in the documents folder
// under the report's and the book's name. Every button has an access
// key and Tab reaches it; Ctrl+P prints, Ctrl+S saves the PDF, Esc closes.
// While pages are generated a status window tells which page is being done.
#include <QDialog>
#include <functional>

class InterfaceUsuario;
class QBoxLayout;
class QLabel;
class QToolBar;
class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QComboBox;
class QGraphicsView;

class PreviaRelatorio : public QDialog {
    Q_OBJECT
public:
    PreviaRelatorio(QPrinter &impressora, InterfaceUsuario &ui, const QString &titulo,
                    std::function<void(QPagedPaintDevice &)> desenha, QWidget *pai = nullptr);
    ~PreviaRelatorio() override;

    // The preview on screen now (the status window belongs to it), or null.
    static PreviaRelatorio *ativa();

    // Page `pagina` is being generated (or printed).
    void mostraStatus(int pagina);
    void ocultaStatus();
    QString textoStatus() const;
    bool statusVisivel() const;

    QPrintPreviewWidget *previa() const { return m_previa; }
    int paginaAtual() const;
    int totalPaginas() const;

    // The commands of the tool bar (also used by tests).
    void imprime();
    void salvaPdf(const QString &arquivo);
    // "Salvar PDF": the file the user chose is written and the user told where.
    void salvaPdfInformando(const QString &arquivo);
    // Shows the page from its top.
    void irPara(int pagina);
    void defineZoom(int porcento);
    // The zoom box's text ("100%").
    QString textoZoom() const;

    // The file "Salvar PDF" proposes: `nome` in the user's documents folder.
    void defineNomeArquivo(const QString &nome) { m_nomeArquivo = nome; }
    QString arquivoProposto() const;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void atualizaNavegacao();
    void atualizaZoom();
    void mostraTopo(int pagina);
    void salvaPdfComo();

    QPrinter &m_impressora;
    InterfaceUsuario &m_ui;
    QString m_titulo;
    std::function<void(QPagedPaintDevice &)> m_desenha;
    QBoxLayout *m_topo = nullptr;  // the bars, side by side or one above the other
    QList<QToolBar *> m_barras;     // moving through the pages; the commands
    QPrintPreviewWidget *m_previa = nullptr;
    QGraphicsView *m_vista = nullptr; // the preview's scrolling view of the pages
    QSpinBox *m_pagina = nullptr;
    QLabel *m_total = nullptr;
    QComboBox *m_zoom = nullptr;
    QWidget *m_status = nullptr;
    QLabel *m_textoStatus = nullptr;
    bool m_imprimindo = false;
    bool m_zoomInicial = false;
    // Until the user moves through the pages, a change of the view's size
    // (the window being maximised) keeps the current page's top in view.
    bool m_posicaoInicial = true;
    QString m_nomeArquivo;
    PreviaRelatorio *m_anterior = nullptr;
};

// The system's dialog that chooses the process-wide printer and its settings,
// centred on the screen. True when the user confirmed it.
bool ConfiguraImpressoraSistema(QPrinter &impressora, QWidget *pai);
