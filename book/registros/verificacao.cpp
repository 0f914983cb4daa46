#include "book/registros/verificacao.h"
#include "book/registros/emissoes.h"
#include "book/registros/formulasdoperiodo.h"
#include "book/registros/leituras.h"
#include "book/registros/livroloja.h"
#include "book/registros/numeracaolivro.h"
#include "book/registros/marcapreparacao.h"
#include "book/regras/pedidosdoperiodo.h"
#include "book/regras/regraslivro.h"
#include "book/regras/textoslivro.h"
#include "config/globais.h"
#include "config/limites.h"
#include "config/regional.h"
#include "config/textos.h"
#include "config/variantelivro.h"
#include "data/udm.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace {

QString DataTexto(const QDate &data) { return data.isValid() ? FormataData(data, QStringLiteral("dd/mm/yyyy")) : QString(); }

QString Txt(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

struct Linha {
    QString codigo;
    int numero = 0;
    QDate data;
    QString nome, medico, crm, pedido;
    bool semPrescricao = false;
};

using Formula = FormulaDoPeriodo;

// A formula carrying a number of the book, anywhere in time.
struct NumeroDado {
    qint64 numero = 0;
    QString pedido;
    QDate data;
};

// Numbers a run of printouts carries without a break: [inicio, fim].
struct Faixa {
    qint64 inicio = 0, fim = 0;
};

QString Referencia(const QVariant &estacao, const QVariant &npedido, const QVariant &nformula)
{
    return Txt(estacao) + QLatin1Char('.') + Txt(npedido) + QLatin1Char('.') + Txt(nformula);
}

QList<Linha> LeLinhas(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select CODLIVRO, NUMERO, DATA, NOMECLIENTE, MEDICO, CRM, NPEDIDO, "
                       "case when trim(coalesce(PRESCRICOES, '')) = '' then 1 else 0 end from LIVROSC where LOJA = ? "
                       "order by CODLIVRO, NUMERO, DATA, NPEDIDO"),
        {CnpjLoja});
    QList<Linha> linhas;
    for (const QList<QVariant> &c : r.linhas)
        linhas << Linha{Txt(c[0]), c[1].toInt(), c[2].toDate(), Txt(c[3]),   Txt(c[4]),
                        Txt(c[5]), Txt(c[6]),    c[7].toInt() == 1};
    return linhas;
}

// Every formula that carries a number of the book, by number.
QList<NumeroDado> LeNumerosDados(TDM &dm, const QString &codigo)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select F.CODLIVRO, F.ESTACAO, F.NPEDIDO, F.NFORMULA, P.DATAPEDIDO from PEDIFORM F "
                       "left join PEDIDOS P on P.ESTACAO = F.ESTACAO and P.NPEDIDO = F.NPEDIDO "
                       "where F.LIVRO = ? and F.CODLIVRO between 1 and ? " // the others are out of range
                       "order by F.CODLIVRO, P.DATAPEDIDO, F.ESTACAO, F.NPEDIDO, F.NFORMULA"),
        {codigo, kNumeroMaximo});
    QList<NumeroDado> dados;
    for (const QList<QVariant> &c : r.linhas)
        dados << NumeroDado{c[0].toLongLong(), Referencia(c[1], c[2], c[3]), c[4].toDate()};
    return dados;
}

// "a impressão do período 01/11/2026 a 15/11/2026 (folhas 1 a 20)"
QString Impressao(const EmissaoLivro &e)
{
    return QStringLiteral("a impressão do período %1 (%2)")
        .arg(TextoPeriodo(e.periodoInicial, e.periodoFinal), TextoFolhas(e.folhaInicial, e.folhaFinal));
}

QString Numeros(qint64 primeiro, qint64 ultimo)
{
    return primeiro == ultimo ? QStringLiteral("o número %1").arg(primeiro)
                              : QStringLiteral("os números %1 a %2").arg(primeiro).arg(ultimo);
}

// The council number inside a line's CRM text: "CRM: 12345 - MG" or "12345".
QString NumeroDoConselho(const QString &crm)
{
    QString numero = crm;
    if (const qsizetype dois = numero.indexOf(QStringLiteral(": ")); dois >= 0) {
        numero = numero.mid(dois + 2);
        if (const qsizetype traco = numero.lastIndexOf(QStringLiteral(" - ")); traco >= 0)
            numero = numero.left(traco);
    }
    return numero.trimmed();
}

QString Junta(const QStringList &partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}

// The last preparation's period, else the lines'.
std::optional<QPair<QDate, QDate>> PeriodoAVerificar(TDM &dm, const std::optional<MarcaPreparacao> &marca)
{
    if (marca && marca->defeito.isEmpty())
        return QPair<QDate, QDate>(marca->inicio, marca->fim);
    return PeriodoDasLinhas(dm);
}

class Verificacao {
public:
    Verificacao(TDM &dm) : dm(dm) {}
    QList<ProblemaLivro> executa(std::optional<QDate> inicio, std::optional<QDate> fim, const LivroDaLoja &livro);

private:
    void sequencia();
    void linhasIncompletas();
    void linhasSemPrescricao();
    void repeticoes();
    void numerosAnteriores(const QDate &inicio);
    void formulasSemLinha();
    void formulasSemNumero();
    void volume(bool numeros);
    void volume(const QString &livro, const QList<EmissaoLivro> &emissoes, bool numeros);
    void anota(TipoProblemaLivro tipo, int numero, const QString &pedido, const QDate &data, const QString &texto)
    {
        problemas << ProblemaLivro{tipo, numero, pedido, data, texto};
    }
    bool temLinha(const Formula &f) const;

    TDM &dm;
    QString codigo;
    QList<Linha> linhas;
    QSet<QString> chavesDasLinhas; // "code|number|reference" of every line
    QList<Formula> formulas;
    QString laboratorioDaLoja;
    QMap<int, QList<const Formula *>> numeradas; // the period's formulas with a number of this book
    QList<ProblemaLivro> problemas;
};

QList<ProblemaLivro> Verificacao::executa(std::optional<QDate> inicio, std::optional<QDate> fim,
                                          const LivroDaLoja &livro)
{
    codigo = Txt(livro.valor(QStringLiteral("CODIGOLIVRO")));
    linhas = LeLinhas(dm);
    for (const Linha &l : linhas)
        chavesDasLinhas.insert(l.codigo + QLatin1Char('|') + QString::number(l.numero) + QLatin1Char('|') + l.pedido);
    const std::optional<MarcaPreparacao> marca = UltimaPreparacao(dm);
    if (marca && !marca->defeito.isEmpty())
        anota(TipoProblemaLivro::MarcaDefeituosa, 0, QString(), marca->iniciada.date(),
              TextoMarcaDefeituosa(*marca)
                  + QStringLiteral(" Nenhum período pode ser preparado: limpe a marca (a janela oferece limpá-la ao "
                                   "preparar; na linha de comando, livro limpar-marca)."));
    else if (marca && !marca->terminou())
        anota(TipoProblemaLivro::PreparacaoInacabada, 0, QString(), marca->iniciada.date(),
              TextoLivroIncompleto(*marca));
    if (const QString defeitos = livro.defeitos(); !defeitos.isEmpty())
        for (const QString &d : defeitos.split(QLatin1Char('\r')))
            anota(TipoProblemaLivro::ValorForaDaFaixa, 0, QString(), QDate(),
                  d + QStringLiteral(" Corrija-o na tela ARQUIVO/CONFIGURAÇÃO DO LIVRO."));
    if (const auto periodo = PeriodoAVerificar(dm, marca); periodo) {
        if (!inicio)
            inicio = periodo->first;
        if (!fim)
            fim = periodo->second;
    }
    // The period's formulas are numbered only in the general book with a book code.
    const bool semCodigo = TiraEspacos(codigo).isEmpty();
    const bool numeraFormulas = !semCodigo && LivroNumeraFormulas();
    const bool verificaFormulas = numeraFormulas && inicio && fim;
    if (verificaFormulas) {
        laboratorioDaLoja = LeLaboratorioDaLoja(dm).daLoja();
        formulas = LeFormulasDoPeriodo(dm, *inicio, *fim);
        for (const Formula &f : formulas)
            if (f.livro == codigo && f.numero && *f.numero > 0)
                numeradas[*f.numero] << &f;
    }

    if (semCodigo)
        anota(TipoProblemaLivro::LivroNaoConfigurado, 0, QString(), QDate(),
              QStringLiteral("A loja não tem livro configurado: preencha \"Livro\" e \"Nº Últ. Fórm.\" na "
                             "Configuração do Livro."));
    sequencia();
    if (verificaFormulas) {
        repeticoes();
        numerosAnteriores(*inicio);
        formulasSemLinha();
        formulasSemNumero();
    }
    linhasIncompletas();
    linhasSemPrescricao();
    if (!semCodigo)
        volume(numeraFormulas);
    return problemas;
}

// Gaps between consecutive numbers of the lines of one book code, and numbers
// that several lines carry (a table without its key allows it). A number that
// several formulas of the period carry is listed once, with the formulas.
void Verificacao::sequencia()
{
    for (int i = 1; i < linhas.size(); ++i) {
        const Linha &antes = linhas[i - 1];
        const Linha &depois = linhas[i];
        if (antes.codigo != depois.codigo)
            continue;
        const QString doLivro = antes.codigo != codigo ? QStringLiteral(" do livro %1").arg(antes.codigo) : QString();
        if (depois.numero == antes.numero) {
            if (antes.codigo != codigo || numeradas.value(depois.numero).size() < 2)
                anota(TipoProblemaLivro::NumeroRepetido, depois.numero, depois.pedido, depois.data,
                      QStringLiteral("Número também na linha de %1%2.").arg(antes.pedido, doLivro));
            continue;
        }
        if (qint64(depois.numero) - antes.numero <= 1)
            continue;
        const int primeiro = antes.numero + 1, ultimo = depois.numero - 1;
        const QString texto = primeiro == ultimo
                                  ? QStringLiteral("Falta o número %1").arg(primeiro)
                                  : QStringLiteral("Faltam os números %1 a %2").arg(primeiro).arg(ultimo);
        anota(TipoProblemaLivro::NumeroFaltando, primeiro, QString(), QDate(),
              texto + QStringLiteral(", entre a linha %1 (%2) e a linha %3 (%4)%5.")
                          .arg(antes.numero)
                          .arg(antes.pedido)
                          .arg(depois.numero)
                          .arg(depois.pedido, doLivro));
    }
}

bool Verificacao::temLinha(const Formula &f) const
{
    // The reference is cut as the line keeps it.
    return chavesDasLinhas.contains(codigo + QLatin1Char('|') + QString::number(*f.numero) + QLatin1Char('|')
                                    + Corta(f.pedido, 12));
}

// One number of the book given to more than one formula of the period: only one
// of them can have the line.
void Verificacao::repeticoes()
{
    for (auto it = numeradas.cbegin(); it != numeradas.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList pedidos;
        const Formula *semLinha = nullptr;
        for (const Formula *f : *it) {
            pedidos << f->pedido;
            if (!semLinha && !temLinha(*f))
                semLinha = f;
        }
        if (!semLinha)
            semLinha = it->at(1);
        anota(TipoProblemaLivro::NumeroRepetido, it.key(), semLinha->pedido, semLinha->data,
              QStringLiteral("Número dado a %1 fórmulas do período: %2.").arg(it->size()).arg(Junta(pedidos)));
    }
}

// Numbers of this book that formulas of earlier orders already carry: the
// book was started again at a number already used.
void Verificacao::numerosAnteriores(const QDate &inicio)
{
    // The book's numbers: its lines and the period's numbered formulas, with
    // the formulas that carry them here (a line dated before a period given
    // by hand is not its own earlier use).
    QMap<int, QPair<QString, QDate>> doLivro; // number -> reference and date in this book
    QHash<int, QSet<QString>> proprias;
    for (auto it = numeradas.cbegin(); it != numeradas.cend(); ++it) {
        doLivro.insert(it.key(), {it->first()->pedido, it->first()->data});
        for (const Formula *f : *it)
            proprias[it.key()] << Corta(f->pedido, 12);
    }
    for (const Linha &l : linhas)
        if (l.codigo == codigo) {
            doLivro.insert(l.numero, {l.pedido, l.data});
            proprias[l.numero] << l.pedido;
        }
    if (doLivro.isEmpty())
        return;

    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select F.CODLIVRO, F.ESTACAO, F.NPEDIDO, F.NFORMULA, P.DATAPEDIDO "
                       "from PEDIFORM F join PEDIDOS P on P.ESTACAO = F.ESTACAO and P.NPEDIDO = F.NPEDIDO "
                       "where F.LIVRO = ? and F.CODLIVRO between ? and ? and P.DATAPEDIDO < ? "
                       "order by F.CODLIVRO, P.DATAPEDIDO, F.ESTACAO, F.NPEDIDO, F.NFORMULA"),
        {codigo, doLivro.firstKey(), doLivro.lastKey(), inicio});
    QMap<int, QStringList> anteriores; // number -> "01.900.1 de 15/10/2026"
    for (const QList<QVariant> &c : r.linhas) {
        const int numero = c[0].toInt();
        const QString referencia = Referencia(c[1], c[2], c[3]);
        if (doLivro.contains(numero) && !proprias.value(numero).contains(Corta(referencia, 12)))
            anteriores[numero] << referencia + QStringLiteral(" de ") + DataTexto(c[4].toDate());
    }
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
        const auto &[pedido, data] = doLivro.value(it.key());
        anota(TipoProblemaLivro::NumeroJaUsado, it.key(), pedido, data,
              QStringLiteral("Número já dado antes do período (%1): o \"Nº Últ. Fórm.\" não foi avançado.")
                  .arg(Junta(*it)));
    }
}

// Numbered formulas the assembly books (number of this book; with components
// or not, as a number once given keeps its line) whose line is missing. A repeated number is listed once, as a repetition.
void Verificacao::formulasSemLinha()
{
    for (auto it = numeradas.cbegin(); it != numeradas.cend(); ++it) {
        if (it->size() > 1)
            continue;
        const Formula &f = *it->first();
        if (!temLinha(f))
            anota(TipoProblemaLivro::FormulaSemLinha, it.key(), f.pedido, f.data,
                  QStringLiteral("A fórmula tem o número %1 do livro %2, mas o livro montado não tem a sua linha.")
                      .arg(it.key())
                      .arg(codigo));
    }
}

// Formulas the preparation would number (the store's laboratory, the book
// content, the complete-address rule, with components) that have none yet: the
// period was not prepared since they were recorded. Formulas cleared by an
// earlier run (book code empty, number 0) were left out on purpose and are not
// listed.
void Verificacao::formulasSemNumero()
{
    for (const Formula &f : formulas) {
        if (RecebeNumero(f, false, laboratorioDaLoja)) {
            anota(TipoProblemaLivro::FormulaSemNumero, 0, f.pedido, f.data,
                  QStringLiteral("Fórmula do laboratório da loja ainda sem número no livro: prepare o livro do "
                                 "período."));
            continue;
        }
        // The store's laboratory in other capitals: the preparation numbers
        // the laboratory only as written, and a renumbering clears only that.
        Formula comoDaLoja = f;
        comoDaLoja.laboratorio = laboratorioDaLoja;
        if (f.laboratorio != laboratorioDaLoja && MaiusculasAZ(f.laboratorio) == MaiusculasAZ(laboratorioDaLoja)
            && RecebeNumero(comoDaLoja, false, laboratorioDaLoja))
            anota(TipoProblemaLivro::FormulaSemNumero, 0, f.pedido, f.data,
                  QStringLiteral("Fórmula do laboratório \"%1\", o da loja (\"%2\") escrito de outra forma, sem "
                                 "número: a preparação só numera o laboratório escrito como o da loja. Corrija o "
                                 "laboratório da fórmula e prepare o livro do período.")
                      .arg(f.laboratorio, laboratorioDaLoja));
    }
}

// What the register requires of every line: the patient, the prescriber and
// the prescriber's council number.
void Verificacao::linhasIncompletas()
{
    for (const Linha &l : linhas) {
        QStringList faltam;
        if (l.nome.trimmed().isEmpty())
            faltam << QStringLiteral("nome do paciente");
        if (l.medico.trimmed().isEmpty())
            faltam << QStringLiteral("prescritor");
        if (NumeroDoConselho(l.crm).isEmpty())
            faltam << QStringLiteral("número do conselho");
        if (!faltam.isEmpty())
            anota(TipoProblemaLivro::LinhaIncompleta, l.numero, l.pedido, l.data,
                  QStringLiteral("Linha sem %1.").arg(Junta(faltam)));
    }
}

// A numbered formula whose components were removed: its line stands, with
// the order's data, but the prescription is missing.
void Verificacao::linhasSemPrescricao()
{
    for (const Linha &l : linhas)
        if (l.semPrescricao)
            anota(TipoProblemaLivro::LinhaSemPrescricao, l.numero, l.pedido, l.data,
                  QStringLiteral("A fórmula %1 tem o número %2 mas não tem componentes: a linha está sem prescrição.")
                      .arg(l.pedido)
                      .arg(l.numero));
}

// Every volume of the store, whatever the period (the current book and the
// earlier ones, which keep their numbers once closed): its recorded printouts
// are sound and have lines, no number is in two of them, and every number the
// book gave is in one. Numbers below a book's first recorded printout were
// given before the record began and are not asked for.
void Verificacao::volume(bool numeros)
{
    QMap<QString, QList<EmissaoLivro>> porLivro;
    porLivro.insert(codigo, {});
    for (const EmissaoLivro &e : EmissoesDaLoja(dm))
        porLivro[e.codigoLivro] << e;
    for (auto it = porLivro.cbegin(); it != porLivro.cend(); ++it)
        volume(it.key(), *it, numeros);
}

void Verificacao::volume(const QString &livro, const QList<EmissaoLivro> &emissoes, bool numeros)
{
    if (const ProximaFolhaGravada proxima = LeProximaFolhaDefinida(dm, livro); !proxima.defeito.isEmpty())
        anota(TipoProblemaLivro::ValorForaDaFaixa, 0, QString(), QDate(),
              QStringLiteral("Livro %1: %2 (RMG_LIVROS). Defina a próxima folha em ARQUIVO/CONFIGURAÇÃO DO LIVRO "
                             "(\"Próx. Folha\") ou com livro configurar --proxima-folha N.")
                  .arg(livro, proxima.defeito));
    for (const NumeroDeFormula &f : NumerosForaDaFaixa(dm, livro))
        anota(TipoProblemaLivro::ValorForaDaFaixa, int(std::clamp<qint64>(f.numero, INT_MIN, INT_MAX)), f.pedido,
              f.data,
              QStringLiteral("Livro %1: %2, fora da faixa. ").arg(livro, TextoNumeroForaDaFaixa(f))
                  + kMsgCorrijaNumeroForaDaFaixa);
    QList<EmissaoLivro> impressas;
    for (const EmissaoLivro &e : emissoes) {
        if (!e.defeito.isEmpty())
            anota(TipoProblemaLivro::RegistroDefeituoso, 0, QString(), e.dataInicial, EmissoesDefeituosas({e}).first());
        else if (e.numeroFinal <= 0)
            anota(TipoProblemaLivro::ImpressaoSemLinhas, 0, QString(), e.periodoInicial,
                  QStringLiteral("Livro %1: %2 foi registrada sem linhas; %3 sem registros.")
                      .arg(livro, Impressao(e),
                           e.folhaInicial == e.folhaFinal ? QStringLiteral("a folha ficou") : QStringLiteral("as folhas ficaram")));
        else
            impressas << e;
    }
    if (!numeros || impressas.isEmpty())
        return;
    std::stable_sort(impressas.begin(), impressas.end(), [](const EmissaoLivro &a, const EmissaoLivro &b) {
        return a.numeroInicial < b.numeroInicial;
    });
    for (int i = 0; i < impressas.size(); ++i)
        for (int j = i + 1; j < impressas.size() && impressas[j].numeroInicial <= impressas[i].numeroFinal; ++j) {
            const qint64 primeiro = impressas[j].numeroInicial;
            const qint64 ultimo = std::min(impressas[i].numeroFinal, impressas[j].numeroFinal);
            anota(TipoProblemaLivro::NumeroEmDuasImpressoes, int(primeiro), QString(), impressas[j].dataInicial,
                  QStringLiteral("Livro %1: %2 em duas impressões, %3 e %4.")
                      .arg(livro, Numeros(primeiro, ultimo).replace(0, 1, QStringLiteral("O")), Impressao(impressas[i]),
                           Impressao(impressas[j])));
        }

    // The runs of numbers the printouts carry, merged.
    std::vector<Faixa> faixas;
    for (const EmissaoLivro &e : impressas) {
        if (!faixas.empty() && e.numeroInicial <= faixas.back().fim + 1)
            faixas.back().fim = std::max(faixas.back().fim, e.numeroFinal);
        else
            faixas.push_back({e.numeroInicial, e.numeroFinal});
    }
    const auto impresso = [&](qint64 n) {
        const auto depois = std::upper_bound(faixas.begin(), faixas.end(), n,
                                             [](qint64 v, const Faixa &f) { return v < f.inicio; });
        return depois != faixas.begin() && n <= std::prev(depois)->fim;
    };
    std::set<qint64> dados;
    for (const NumeroDado &d : LeNumerosDados(dm, livro)) {
        dados.insert(d.numero);
        if (d.numero >= faixas.front().inicio && !impresso(d.numero))
            anota(TipoProblemaLivro::NumeroSemImpressao, int(d.numero), d.pedido, d.data,
                  QStringLiteral("A fórmula tem o número %1 do livro %2, mas nenhuma impressão registrada do livro o "
                                 "traz: o número não está em nenhuma folha.")
                      .arg(d.numero)
                      .arg(livro));
    }
    // Between two runs: the numbers no formula carries are missing from the
    // book (those a formula carries were named above).
    for (std::size_t i = 1; i < faixas.size(); ++i) {
        qint64 de = faixas[i - 1].fim + 1;
        const qint64 ate = faixas[i].inicio - 1;
        const auto falta = [&](qint64 primeiro, qint64 ultimo) {
            if (primeiro <= ultimo)
                anota(TipoProblemaLivro::NumeroForaDasImpressoes, int(primeiro), QString(), QDate(),
                      QStringLiteral("Livro %1: %2 %3 em nenhuma impressão nem em nenhuma fórmula, entre o "
                                     "número %4 e o número %5 impressos.")
                          .arg(livro, Numeros(primeiro, ultimo).replace(0, 1, QStringLiteral("O")),
                               primeiro == ultimo ? QStringLiteral("não está") : QStringLiteral("não estão"))
                          .arg(faixas[i - 1].fim)
                          .arg(faixas[i].inicio));
        };
        for (auto it = dados.lower_bound(de); it != dados.end() && *it <= ate; ++it) {
            falta(de, *it - 1);
            de = *it + 1;
        }
        falta(de, ate);
    }
}

} // namespace

QString NomeProblema(TipoProblemaLivro tipo)
{
    switch (tipo) {
    case TipoProblemaLivro::LivroNaoConfigurado: return QStringLiteral("Livro não configurado");
    case TipoProblemaLivro::NumeroFaltando: return QStringLiteral("Número faltando");
    case TipoProblemaLivro::NumeroRepetido: return QStringLiteral("Número repetido");
    case TipoProblemaLivro::NumeroJaUsado: return QStringLiteral("Número já usado");
    case TipoProblemaLivro::FormulaSemLinha: return QStringLiteral("Fórmula sem linha");
    case TipoProblemaLivro::FormulaSemNumero: return QStringLiteral("Fórmula sem número");
    case TipoProblemaLivro::LinhaIncompleta: return QStringLiteral("Linha incompleta");
    case TipoProblemaLivro::LinhaSemPrescricao: return QStringLiteral("Linha sem prescrição");
    case TipoProblemaLivro::PreparacaoInacabada: return QStringLiteral("Preparação inacabada");
    case TipoProblemaLivro::NumeroSemImpressao: return QStringLiteral("Número sem impressão");
    case TipoProblemaLivro::NumeroEmDuasImpressoes: return QStringLiteral("Número em duas impressões");
    case TipoProblemaLivro::NumeroForaDasImpressoes: return QStringLiteral("Número fora das impressões");
    case TipoProblemaLivro::ImpressaoSemLinhas: return QStringLiteral("Impressão sem linhas");
    case TipoProblemaLivro::RegistroDefeituoso: return QStringLiteral("Registro defeituoso");
    case TipoProblemaLivro::ValorForaDaFaixa: return QStringLiteral("Valor fora da faixa");
    case TipoProblemaLivro::MarcaDefeituosa: return QStringLiteral("Marca defeituosa");
    }
    return QString();
}

std::optional<QPair<QDate, QDate>> PeriodoDasLinhas(TDM &dm)
{
    const ResultadoConsulta r = dm.sqlcon1.consulta(
        QStringLiteral("select min(DATA), max(DATA) from LIVROSC where LOJA = ?"), {CnpjLoja});
    if (r.linhas.isEmpty() || !r.linhas.first().value(0).isValid())
        return std::nullopt;
    return QPair<QDate, QDate>(r.linhas.first()[0].toDate(), r.linhas.first()[1].toDate());
}

std::optional<QPair<QDate, QDate>> PeriodoAVerificar(TDM &dm) { return PeriodoAVerificar(dm, UltimaPreparacao(dm)); }

QList<ProblemaLivro> VerificaLivro(TDM &dm, std::optional<QDate> inicio, std::optional<QDate> fim,
                                   const LivroDaLoja *livro)
{
    return Verificacao(dm).executa(inicio, fim, livro ? *livro : LeLivroDaLoja(dm));
}

QString TabelaProblemas(const QList<ProblemaLivro> &problemas)
{
    if (problemas.isEmpty())
        return QStringLiteral("Nenhum problema encontrado no livro.\n");
    QList<QStringList> tabela{{QStringLiteral("Problema"), QStringLiteral("Nº"), QStringLiteral("Pedido"),
                               QStringLiteral("Data"), QStringLiteral("Descrição")}};
    for (const ProblemaLivro &p : problemas)
        tabela << QStringList{NomeProblema(p.tipo), p.numero ? QString::number(p.numero) : QString(), p.pedido,
                              DataTexto(p.data), p.descricao};
    return TabelaAlinhada(tabela, {1}); // the numbers to the right
}
