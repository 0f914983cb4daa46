/*
 * Each message, progress step and report the engine sends is appended to a public list that a test
 * reads, and the matching optional hook is called after each record so a test can act in the
 * middle of a run. Reports are painted into numbered PDF files in a temporary folder, then read
 * back through the pdftotext and pdfinfo tools.
 */
#include "comum/interfaceteste.h"
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

InterfaceTeste::InterfaceTeste() = default;

void InterfaceTeste::mostraMensagem(const QString &texto)
{
    mensagens.append({QStringLiteral("mensagem"), QString(), texto});
    // The hook gets the record just appended, so it sees the same entry that a later textos()
    // returns.
    if (aoMostrar)
        aoMostrar(mensagens.last());
}

void InterfaceTeste::mostraErro(const QString &texto)
{
    mensagens.append({QStringLiteral("erro"), QString(), texto});
    if (aoMostrar)
        aoMostrar(mensagens.last());
}

void InterfaceTeste::mostraAviso(const QString &titulo, const QString &texto)
{
    mensagens.append({QStringLiteral("aviso"), titulo, texto});
    if (aoMostrar)
        aoMostrar(mensagens.last());
}

void InterfaceTeste::progressoMostra(const QString &titulo, int maximo)
{
    titulosProgresso << titulo;
    maximosProgresso << maximo;
    progressoVisivel = true;
}

void InterfaceTeste::apresentaRelatorio(const QString &titulo,
                                        const std::function<void(QPagedPaintDevice &)> &desenha)
{
    // The hook runs before anything is painted, so a test can change state that the report then
    // draws.
    if (aoRelatorio)
        aoRelatorio();
    RelatorioRegistrado r;
    r.titulo = titulo;
    // Numbered by the count before appending, so the first report is relatorio1.pdf and the second
    // relatorio2.pdf.
    r.pdf = m_dir.filePath(QStringLiteral("relatorio%1.pdf").arg(relatorios.size() + 1));
    {
        // Scoped so the writer is destroyed, which finishes the file, before the external tools
        // read it.
        QPdfWriter pdf(r.pdf);
        desenha(pdf);
    }
    r.texto = TextoDoPdf(r.pdf);
    r.paginas = PaginasDoPdf(r.pdf);
    relatorios.append(r);
}

QStringList InterfaceTeste::textos(const QString &tipo) const
{
    QStringList l;
    for (const auto &m : mensagens)
        if (tipo.isEmpty() || m.tipo == tipo)
            l << m.texto;
    return l;
}

QString TextoDoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          arquivo, QStringLiteral("-")});
    // The text is whatever output arrived, so a missing tool or one that runs past 60 s gives
    // empty or partial text.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginasDoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    // Gives 0 when pdfinfo printed no Pages line, for example when it could not read the file.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
