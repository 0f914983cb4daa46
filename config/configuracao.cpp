#include "config/configuracao.h"
#include "config/arquivocompartilhado.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
QHash<QString, QString> &valores()
{
    static QHash<QString, QString> v;
    return v;
}

// The settings this system reads afterwards.
QString *destinoDe(const QString &nome)
{
    static const QHash<QString, QString *> destinos = {
        {QStringLiteral("IP DO SERVIDOR CENTRAL"), &IpServidorCentral},
        {QStringLiteral("CONTEUDO DO LIVRO DE RECEITUARIO MEDICO"), &ConteudoLivro},
        {QStringLiteral("LABORATORIO PADRAO"), &LaboratorioPadrao},
        {QStringLiteral("ORDENAR LIVRO RECEIT. PELO COD. LIVRO"), &OrdenarPorCodLivro},
        {QStringLiteral("SO INCLUIR NO LIVRO CLIENTES COM ENDER COMPLETO"), &SoEnderecoCompleto},
        {QStringLiteral("INCLUIR NO LIVRO A DATA VALIDADE OU FABRICACAO"), &DataValidadeOuFabricacao},
        {QStringLiteral("PROGRAMA FARMACIA DE MINAS?"), &ProgramaFarmaciaDeMinas},
    };
    return destinos.value(nome, nullptr);
}

// The file's lines one at a time, read in blocks: of each line only the
// first `guarda` bytes are kept (the columns a setting uses), so a line of
// megabytes or millions of lines take no more memory than one block. CR LF,
// LF or CR alone end a line; a UTF-8 byte-order mark at the start is skipped
// (editors that save "UTF-8 with signature" put one before the first label).
class LeitorDeLinhas {
public:
    LeitorDeLinhas(QFile &arquivo, const QString &caminho, qsizetype guarda)
        : m_arquivo(arquivo), m_caminho(caminho), m_guarda(guarda)
    {
        leBloco();
        if (m_bloco.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    // The next line in `linha`; false at the end of the file.
    bool proxima(QByteArray &linha)
    {
        linha.clear();
        bool temTexto = false;
        for (;;) {
            if (m_pos >= m_bloco.size() && !leBloco())
                return temTexto;
            const char *d = m_bloco.constData();
            const qsizetype n = m_bloco.size();
            if (m_saltaLf) {
                m_saltaLf = false;
                if (d[m_pos] == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            qsizetype i = m_pos;
            while (i < n && d[i] != '\r' && d[i] != '\n')
                ++i;
            if (i > m_pos) {
                temTexto = true;
                if (linha.size() < m_guarda)
                    linha.append(d + m_pos, qMin(i - m_pos, m_guarda - linha.size()));
            }
            if (i < n) {
                m_saltaLf = d[i] == '\r';
                m_pos = i + 1;
                return true;
            }
            m_pos = n;
        }
    }

private:
    bool leBloco()
    {
        // No more than the file may hold, should it grow while read.
        m_bloco = m_arquivo.read(qMin<qint64>(64 * 1024, m_resta));
        m_resta -= m_bloco.size();
        m_pos = 0;
        if (m_arquivo.error() != QFileDevice::NoError)
            throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                  .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString()));
        return !m_bloco.isEmpty();
    }

    QFile &m_arquivo;
    const QString m_caminho;
    const qsizetype m_guarda;
    QByteArray m_bloco;
    qsizetype m_pos = 0;
    qint64 m_resta = kLimiteArquivoConfiguracao;
    bool m_saltaLf = false; // the last line ended in CR: a LF right after belongs to it
};
} // namespace

const QList<RotuloConfiguracao> &RotulosConfiguracao()
{
    static const QList<RotuloConfiguracao> rotulos = {
#include "rotulos.inc"
    };
    return rotulos;
}

QString RotuloCompleto(const QString &nome)
{
    QString r = nome.left(47);
    while (r.size() < 47)
        r += QLatin1Char('.');
    return r + QLatin1Char(':');
}

QString ValorConfiguracao(const QString &nome)
{
    return valores().value(nome);
}

bool ConfiguracaoPresente(const QString &nome)
{
    return valores().contains(nome);
}

void ReiniciaGlobais()
{
    NomeUsuario.clear();
    CodEstacao.clear();
    CnpjLoja.clear();
    AcessoUsuario.clear();
    IpServidorCentral.clear();
    CorFundo = 0;
    ConteudoLivro.clear();
    LaboratorioPadrao.clear();
    OrdenarPorCodLivro.clear();
    SoEnderecoCompleto.clear();
    DataValidadeOuFabricacao.clear();
    ProgramaFarmaciaDeMinas = QStringLiteral("N");
    DiretorioPrograma.clear();
    valores().clear();
}

bool LeArquivoConfiguracao(InterfaceUsuario &ui)
{
    return LeArquivoConfiguracao(ui, QCoreApplication::applicationDirPath());
}

bool LeArquivoConfiguracao(InterfaceUsuario &ui, const QString &diretorioPrograma)
{
    DiretorioPrograma = QDir::toNativeSeparators(QDir::cleanPath(diretorioPrograma)) + QDir::separator();
    const QString caminho = DiretorioPrograma + QStringLiteral("TORVENIA.INI");
    // Opened without waiting and only as a regular file: a FIFO or a device
    // by that name would hold the start forever.
    QFile arquivo(caminho);
    bool ausente = false;
    const QString motivo = AbreParaLeitura(arquivo, kLimiteArquivoConfiguracao, &ausente);
    if (ausente) {
        ui.mostraMensagem(QStringLiteral(
            "Arquivo TORVENIA.INI não encontrado. Execute o programa Crisolar.exe para criá-lo."));
        return false;
    }
    ProgramaFarmaciaDeMinas = QStringLiteral("N");
    if (!motivo.isEmpty())
        throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                              .arg(QDir::toNativeSeparators(caminho), motivo));

    QHash<QString, const RotuloConfiguracao *> porRotulo;
    for (const RotuloConfiguracao &r : RotulosConfiguracao())
        porRotulo.insert(RotuloCompleto(r.nome), &r);

    // Columns 1 to 109: the label, column 49 and the value.
    LeitorDeLinhas leitor(arquivo, caminho, 109);
    QByteArray bytes;
    qsizetype rotulosLidos = 0;
    for (qsizetype n = 0; leitor.proxima(bytes); ++n) {
        const QString linha = DeWin1252(bytes);
        const QString rotulo = linha.left(48);
        const QString valor = linha.size() >= 50 ? linha.mid(49, 60) : QString();
        const RotuloConfiguracao *r = porRotulo.value(rotulo, nullptr);
        if (!r)
            continue;
        ++rotulosLidos;
        const QString limpo = TiraEspacos(valor);
        if (r->tipo == TipoConfiguracao::Inteiro) {
            // A failure stops the reading here; the message says where.
            try {
                CorFundo = StrToInt(limpo);
            } catch (const EConvertError &e) {
                throw EConvertError(QStringLiteral("%1 (%2, linha %3)")
                                        .arg(e.mensagem(), QDir::toNativeSeparators(caminho))
                                        .arg(n + 1));
            }
            valores().insert(r->nome, QString::number(CorFundo));
            continue;
        }
        const QString texto = Corta(limpo, r->largura);
        valores().insert(r->nome, texto);
        if (QString *destino = destinoDe(r->nome))
            *destino = texto;
    }
    if (rotulosLidos == 0) {
        // Not a settings file this program can use: going on would reach the
        // embedded database with empty settings and change the book.
        ui.mostraMensagem(QStringLiteral("O arquivo %1 não tem nenhuma configuração que este programa reconheça "
                                         "(vazio, danificado, gravado em outra codificação ou com os rótulos fora "
                                         "das colunas). Execute o programa Crisolar.exe para criá-lo novamente.")
                              .arg(QDir::toNativeSeparators(caminho)));
        return false;
    }
    return true;
}

QString NomeUsuarioWindows()
{
    QString nome;
#ifdef Q_OS_WIN
    char buffer[50];
    DWORD tamanho = sizeof buffer;
    if (GetUserNameA(buffer, &tamanho))
        nome = DeWin1252(QByteArray(buffer));
#else
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        nome = QString::fromLocal8Bit(pw->pw_name);
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USER");
#endif
    return Corta(nome, 49);
}
