/*
 * Writes the failed look-ups through ArquivoNovo, keeping each line in memory as well. With
 * soLista only the memory list is kept.
 */
#include "book/preparacao/logerroslivro.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/textos.h"

QString CaminhoErrosLivro() { return CaminhoLocal(QStringLiteral("c:\\torvenia\\ErrosLivro.txt")); }

LogErrosLivro::LogErrosLivro(bool soLista)
    : m_arquivo(CaminhoErrosLivro(), AcessoArquivo::Privado), m_soLista(soLista)
{
    // With soLista no file is opened and m_aberto stays false, so fecha and the destructor do
    // nothing.
    if (soLista)
        return;
    const QString motivo = m_arquivo.abre();
    if (!motivo.isEmpty())
        throw EInOutError(ComCaminho(CaminhoErrosLivro(), motivo));
    // m_aberto is set only after a successful open.
    m_aberto = true;
}

LogErrosLivro::~LogErrosLivro()
{
    // The destructor concludes the file but ignores its result, so it raises nothing.
    if (m_aberto)
        m_arquivo.conclui();
}

void LogErrosLivro::registra(const QString &texto)
{
    // Control characters are escaped before storing, so the list and the file hold the same text.
    const QString linha = EscapaControles(texto);
    m_linhas << linha;
    if (m_soLista)
        return;
    if (m_arquivo.arquivo().write(ParaWin1252(linha + QStringLiteral("\r\n"))) < 0)
        throw EInOutError(ComCaminho(CaminhoErrosLivro(), m_arquivo.arquivo().errorString()));
}

void LogErrosLivro::fecha()
{
    if (!m_aberto)
        return;
    // m_aberto is cleared before conclui, so the destructor never concludes a second time, even
    // when this throws.
    m_aberto = false;
    const QString motivo = m_arquivo.conclui();
    if (!motivo.isEmpty())
        throw EInOutError(ComCaminho(CaminhoErrosLivro(), motivo));
}

void ExigeLogErrosLivroGravavel()
{
    const QString motivo = VerificaGravacao(CaminhoErrosLivro());
    if (!motivo.isEmpty())
        throw EInOutError(ComCaminho(CaminhoErrosLivro(), motivo));
}
