/*
 * Checks, rewrites and deletes the family's marker files; each Windows-style path goes through
 * CaminhoLocal, which places it under the platform root.
 */
#include "config/marcadores.h"
#include "config/arquivocompartilhado.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/regional.h"
#include "config/textos.h"
#include <QDateTime>

bool LoginDispensado()
{
    return ArquivoComumPresente(CaminhoLocal(QStringLiteral("c:\\torvenia\\SaltaLiv.db")));
}

void GravaUltimaAtividade()
{
    const QString caminho = CaminhoLocal(QStringLiteral("c:\\torvenia\\ULTATIV.LLF"));
    const QDateTime agora = QDateTime::currentDateTime();
    // The text is converted to Windows-1252 bytes before it is written.
    const QString texto = FormataDataHora(agora, QStringLiteral("dd/mm/yy")) + QStringLiteral("\r\n")
                          + FormataDataHora(agora, QStringLiteral("hh:nn:ss")) + QStringLiteral("\r\n");
    // An empty reason means the write succeeded; any other reason becomes the exception message,
    // together with the path.
    const QString motivo = GravaArquivo(caminho, ParaWin1252(texto), AcessoArquivo::Comum);
    if (!motivo.isEmpty())
        throw EInOutError(ComCaminho(caminho, motivo));
}

void ApagaMarcadorEmUso()
{
    RemoveArquivo(CaminhoLocal(QStringLiteral("C:\\TORVENIA\\Em_Uso.txt")));
}
