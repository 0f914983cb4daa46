#pragma once
// A symbolic link planted at the name of a file the program writes, pointing
// at a file the test owns (its own content and mode), to show that the write
// never goes through the link.
#include <QFile>
#include <QString>

class LinkPlantado {
public:
    // Creates `alvo` (content and mode 0640, which no file of the program
    // has) and the link `nome` -> `alvo`.
    LinkPlantado(const QString &nome, const QString &alvo);

    // The target as it was created: same content, same mode.
    bool alvoIntacto() const;
    // The name holds a regular file now (the link was replaced).
    bool nomeEArquivoComum() const;
    // What the file at the name holds, when it is one.
    QByteArray conteudoDoNome() const;
    QFileDevice::Permissions permissoesDoNome() const;

    static constexpr const char *kConteudoAlvo = "alvo do teste: nada deve mudar aqui\n";

private:
    QString m_nome, m_alvo;
    QFileDevice::Permissions m_modoAlvo;
};
