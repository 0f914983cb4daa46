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

void RegistraErro(const QString &classe, const QString &mensagem)
{
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                          + QStringLiteral(" ") + classe + QStringLiteral(": ") + mensagem
                          + QStringLiteral("\r\n");
    AcrescentaAoArquivo(CaminhoLogErros(), ParaWin1252(linha), AcessoArquivo::Privado, kGuardaLogErros);
}
