#include "config/arquivoprivado.h"
#include "config/arquivosemlink.h"

QString AbreArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo)
{
    // Creation applies the permissions; a file left by an earlier version
    // keeps its own until they are set.
    return AbreSemSeguirLink(arquivo, modo, kPermissoesPrivadas, true);
}
