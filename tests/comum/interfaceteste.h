#pragma once
// A user interface for tests: records every message, answers every box at
// once, and writes every report to a PDF file whose text can be read back.
#include "config/interfaceusuario.h"
#include <QStringList>
#include <QTemporaryDir>

struct MensagemRegistrada {
    QString tipo;   // "mensagem", "erro", "aviso"
    QString titulo; // the warning box's caption
    QString texto;
};

struct RelatorioRegistrado {
    QString titulo;
    QString pdf;   // the file written
    QString texto; // pdftotext -layout of it
    int paginas = 0;
};

class InterfaceTeste : public InterfaceUsuario {
public:
    InterfaceTeste();

    void mostraMensagem(const QString &texto) override;
    void mostraErro(const QString &texto) override;
    void mostraAviso(const QString &titulo, const QString &texto) override;
    void mostraResumo(const QString &texto) override { resumos << texto; }
    void processaMensagensPendentes() override { ++eventosProcessados; }
    void progressoMostra(const QString &titulo, int maximo) override;
    void progressoPosicao(int posicao) override
    {
        progresso << posicao;
        if (aoProgresso)
            aoProgresso(posicao);
    }
    void progressoPedido(const QString &texto) override
    {
        pedidos << texto;
        if (aoPedido)
            aoPedido(texto);
    }
    void progressoOcultaPedido() override {}
    void progressoOculta() override { progressoVisivel = false; }
    void apresentaRelatorio(const QString &titulo,
                            const std::function<void(QPagedPaintDevice &)> &desenha) override;
    void configuraImpressora() override { ++configuracoesImpressora; }
    // Records the question (kind "numero", its text and the number offered)
    // and gives `respostaNumero`.
    std::optional<int> pedeNumero(const QString &titulo, const QString &texto, int sugerido) override
    {
        mensagens << MensagemRegistrada{QStringLiteral("numero"), titulo,
                                        texto + QStringLiteral(" [%1]").arg(sugerido)};
        return respostaNumero;
    }
    std::optional<int> respostaNumero;
    // Records the question (kind "confirma") and gives `respostaConfirma`.
    bool confirma(const QString &titulo, const QString &texto) override
    {
        mensagens << MensagemRegistrada{QStringLiteral("confirma"), titulo, texto};
        return respostaConfirma;
    }
    bool respostaConfirma = false;

    // Texts of the recorded messages of one kind (all kinds when empty).
    QStringList textos(const QString &tipo = QString()) const;

    QList<MensagemRegistrada> mensagens;
    QList<RelatorioRegistrado> relatorios;
    QStringList resumos; // the summaries of finished preparations
    QStringList titulosProgresso;
    QList<int> maximosProgresso;
    QList<int> progresso;
    QStringList pedidos;
    bool progressoVisivel = false;
    int eventosProcessados = 0;
    int configuracoesImpressora = 0;
    // Called when a message is shown (a test may act while the box is "open").
    std::function<void(const MensagemRegistrada &)> aoMostrar;
    // Called when a report is about to be shown.
    std::function<void()> aoRelatorio;
    // Called when the progress gauge moves (a test may act in the middle of a run).
    std::function<void(int)> aoProgresso;
    // Called when a run shows the order it is on (a test may act between the
    // reading of the order's formulas and their writing).
    std::function<void(const QString &)> aoPedido;

private:
    QTemporaryDir m_dir;
};

// Text of a PDF file through pdftotext (-layout).
QString TextoDoPdf(const QString &arquivo);
int PaginasDoPdf(const QString &arquivo);
