#include "config/erros.h"
#include "config/arquivoprivado.h"
#include "config/caminhos.h"
#include "config/textos.h"
#include <QDateTime>
#include <QFile>

QString CaminhoLogErros()
{
    return CaminhoLocal(QStringLiteral("c:\\torvenia\\ErrosReceituario.log"));
}

void RegistraErro(const QString &classe, const QString &mensagem)
{
    QFile log(CaminhoLogErros());
    if (!AbreArquivoPrivado(log, QIODevice::WriteOnly | QIODevice::Append).isEmpty())
        return;
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                          + QStringLiteral(" ") + classe + QStringLiteral(": ") + mensagem
                          + QStringLiteral("\r\n");
    log.write(ParaWin1252(linha));
}
