#include "config/marcadores.h"
#include "config/arquivosemlink.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/regional.h"
#include "config/textos.h"
#include <QDateTime>
#include <QDir>
#include <QFile>

bool LoginDispensado()
{
    return QFile::exists(CaminhoLocal(QStringLiteral("c:\\torvenia\\SaltaLiv.db")));
}

void GravaUltimaAtividade()
{
    const QString caminho = CaminhoLocal(QStringLiteral("c:\\torvenia\\ULTATIV.LLF"));
    QFile f(caminho);
    const auto falha = [&caminho](const QString &motivo) {
        return EInOutError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
    };
    const QString motivo = AbreSemSeguirLink(f, QIODevice::WriteOnly | QIODevice::Truncate);
    if (!motivo.isEmpty())
        throw falha(motivo);
    const QDateTime agora = QDateTime::currentDateTime();
    const QString texto = FormataDataHora(agora, QStringLiteral("dd/mm/yy")) + QStringLiteral("\r\n")
                          + FormataDataHora(agora, QStringLiteral("hh:nn:ss")) + QStringLiteral("\r\n");
    if (f.write(ParaWin1252(texto)) < 0 || !f.flush())
        throw falha(f.errorString());
}

void ApagaMarcadorEmUso()
{
    QFile::remove(CaminhoLocal(QStringLiteral("C:\\TORVENIA\\Em_Uso.txt")));
}
