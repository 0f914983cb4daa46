#include "config/arquivoprivado.h"

bool AbreArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo)
{
    if (!arquivo.open(modo, kPermissoesPrivadas))
        return false;
    // Creation applies the permissions; a file left by an earlier version
    // keeps its own until they are set.
    arquivo.setPermissions(kPermissoesPrivadas);
    return true;
}
