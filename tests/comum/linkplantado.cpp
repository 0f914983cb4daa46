/*
 * Plants a symbolic link over a target file that the test owns. Afterwards the test checks, by
 * content and mode, that the target is unchanged, and whether the name now holds a regular file.
 */
#include "comum/linkplantado.h"
#include <QFileInfo>
#include <stdexcept>

namespace {
constexpr QFileDevice::Permissions kModoAlvo =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
}

LinkPlantado::LinkPlantado(const QString &nome, const QString &alvo) : m_nome(nome), m_alvo(alvo)
{
    QFile f(alvo);
    if (!f.open(QIODevice::WriteOnly) || f.write(kConteudoAlvo) < 0)
        throw std::runtime_error("cannot create the link's target");
    f.close();
    // Clears whatever is at the name first, because QFile::link fails when the name already
    // exists.
    QFile::remove(nome);
    if (!QFile::setPermissions(alvo, kModoAlvo) || !QFile::link(alvo, nome))
        throw std::runtime_error("cannot plant the link");
    // Read back after setting, so alvoIntacto compares against the mode the filesystem actually
    // reports.
    m_modoAlvo = QFile::permissions(alvo);
}

bool LinkPlantado::alvoIntacto() const
{
    QFile f(m_alvo);
    return f.open(QIODevice::ReadOnly) && f.readAll() == kConteudoAlvo && QFile::permissions(m_alvo) == m_modoAlvo;
}

bool LinkPlantado::nomeEArquivoComum() const
{
    const QFileInfo i(m_nome);
    return !i.isSymLink() && i.isFile();
}

QByteArray LinkPlantado::conteudoDoNome() const
{
    // Without this check the read would follow a remaining link and return the target's content.
    if (!nomeEArquivoComum())
        return QByteArray("<não é um arquivo comum>");
    QFile f(m_nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
}

QFileDevice::Permissions LinkPlantado::permissoesDoNome() const { return QFile::permissions(m_nome); }
