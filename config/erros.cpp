/*
 * Appends entries to the error log: RegistraErro stamps each with the local date and time and the
 * exception class, converts it to Windows-1252 and hands it to AcrescentaAoArquivo with private
 * access and kGuardaLogErros. When the file at the log's name is not the program's own, a warning
 * with the same stamp stands in for the earlier lines.
 */
#include "config/erros.h"
#include "config/arquivocompartilhado.h"
#include "config/caminhos.h"
#include "config/falhas.h"
#include "config/textos.h"
#include <QDateTime>

QString CaminhoLogErros()
{
    return CaminhoLocal(QStringLiteral("c:\\torvenia\\ErrosReceituario.log"));
}

QString AvisoLogAlheio(Alheio alheio)
{
    return QStringLiteral("Aviso: o arquivo que estava com este nome era %1, que o programa não toma como seu: foi "
                          "substituído sem ser lido.")
        .arg(DescreveAlheio(alheio));
}

void RegistraErro(const QString &classe, const QString &mensagem)
{
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString linha = agora + QStringLiteral(" ") + classe + QStringLiteral(": ") + mensagem + QStringLiteral("\r\n");
    // The lambda holds agora by reference, which lasts only as long as this call.
    AcrescentaAoArquivo(CaminhoLogErros(), ParaWin1252(linha), AcessoArquivo::Privado, kGuardaLogErros,
                        [&agora](Alheio alheio) {
                            return ParaWin1252(agora + QStringLiteral(" ") + AvisoLogAlheio(alheio)
                                               + QStringLiteral("\r\n"));
                        });
}
