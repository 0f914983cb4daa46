#include "book/iniciopreparacao.h"
#include "book/folhas.h"
#include "book/montagem.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/textos.h"
#include "data/udm.h"

#include <QDir>
#include <QFile>

const QString kMsgPeriodoInvertido =
    QStringLiteral("A Data Final é anterior à Data Inicial. Corrija o período e tente novamente.");
const QString kMsgLivroNaoConfigurado = QStringLiteral(
    "O livro desta loja não está configurado: nada foi feito.\rPreencha os campos \"Livro\" e \"Nº Últ. Fórm.\" na "
    "tela ARQUIVO/CONFIGURAÇÃO DO LIVRO e prepare o livro novamente.");
const QString kMsgOutraEstacaoPreparando = QStringLiteral(
    "Outra estação está preparando o livro desta loja neste momento: nada foi feito.\rAguarde o término e tente "
    "novamente.");

namespace {

// The store's book: a code and a first number, else the run would number
// formulas that no book line can ever hold.
bool LivroConfigurado(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODIGOLIVRO, NUMEROINICIAL from DADOSGER where CGC = '") + EscapaSql(CnpjLoja)
        + QLatin1Char('\''));
    if (r.linhas.isEmpty())
        return false;
    const QList<QVariant> &linha = r.linhas.first();
    return !TiraEspacos(linha[0].toString()).isEmpty() && !linha[1].isNull() && linha[1].toInt() > 0;
}

// The assembly rewrites the error log: a log that cannot be created would stop
// it after the numbers and marks are committed and the lines deleted.
void ExigeLogCriavel()
{
    QFile log(CaminhoErrosLivro());
    const bool existia = log.exists();
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(log.fileName()), log.errorString()));
    log.close();
    if (!existia)
        log.remove();
}

bool ConflitoDeTrava(const QString &mensagem)
{
    return mensagem.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)
           || mensagem.contains(QLatin1String("concurrent"), Qt::CaseInsensitive)
           || mensagem.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

} // namespace

TravaPreparacao::~TravaPreparacao() { LiberaTravaDaLoja(m_dm); }

QString TravaPreparacao::inicia(const QDate &inicio, const QDate &fim)
{
    if (fim < inicio)
        return kMsgPeriodoInvertido;
    if (!LivroConfigurado(m_dm))
        return kMsgLivroNaoConfigurado;
    if (const QString recusa = ConfereRegraDasFolhas(m_dm, inicio, fim, m_folhaDeRecomeco); !recusa.isEmpty())
        return recusa;
    if (MaiusculasAZ(ProgramaFarmaciaDeMinas) != QLatin1String("S"))
        ExigeLogCriavel();
    try {
        m_dm.sqlcon1.executaRetendo(QStringLiteral("update DADOSGER set CGC = CGC where CGC = '") + EscapaSql(CnpjLoja)
                                    + QLatin1Char('\''));
    } catch (const EFirebirdError &e) {
        if (ConflitoDeTrava(e.mensagem()))
            return kMsgOutraEstacaoPreparando;
        throw;
    }
    return QString();
}

void LiberaTravaDaLoja(TDM &dm) { dm.sqlcon1.liberaRetida(); }
