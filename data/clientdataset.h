#pragma once
// A cached, navigable selection with event hooks: the command (its SELECT),
// the resolver (how posted changes go back to the table) and the client
// dataset in one object.
#include "data/firebird.h"
#include "data/grupoescritas.h"
#include "data/tabelas.h"
#include <array>
#include <QObject>
#include <QDate>
#include <QHash>
#include <functional>

class ClientDataSet;
class EErro;

enum class EstadoDataSet { Inativo, Navegacao, Edicao, Insercao };

// One column of the dataset, read and written on the current row.
class Campo {
public:
    Campo(ClientDataSet *ds, int indice, DefCampo def) : m_ds(ds), m_indice(indice), m_def(std::move(def)) {}

    const QString &FieldName() const { return m_def.nome; }
    TipoCampo tipo() const { return m_def.tipo; }
    int Size() const { return m_def.tamanho; }
    bool Required = false;
    QString EditMask;

    QVariant Value() const;
    bool IsNull() const;
    // Integer as decimal digits, date as the regional short date, float with
    // the regional decimal separator; NULL as empty text.
    QString AsString() const;
    // NULL reads 0; a text must hold a whole number ("'%s' is not a valid
    // integer value"); a float rounds half to even.
    int AsInteger() const;
    double AsFloat() const;
    QDate AsDate() const; // NULL reads an invalid date

    // Setting requires edit or insert state; a text longer than the column is
    // cut; an empty text stores NULL.
    void setValue(const QVariant &v);
    void setAsString(const QString &s);
    void setAsInteger(int v);
    void setAsFloat(double v);
    void setAsDate(const QDate &d);
    void Clear();

private:
    ClientDataSet *m_ds;
    int m_indice;
    DefCampo m_def;
};

// Where posted changes go: the table, and the key columns that find a row
// again (none: every non-BLOB column with its old value).
struct Resolvedor {
    QString tabela;
    QStringList chave;
    bool somenteInsercao = false; // only new rows are sent
    bool somenteLeitura = false;  // nothing is sent
};

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    using Gancho = std::function<void(ClientDataSet &)>;
    using GanchoErro = std::function<void(ClientDataSet &, const EErro &)>;

    // `campos` empty: the columns come from the selection itself.
    ClientDataSet(QString nome, ConexaoFirebird &conexao, QList<DefCampo> campos, Resolvedor resolvedor,
                  QStringList obrigatorios, QString comandoInicial, QObject *parent = nullptr);
    ~ClientDataSet() override;

    const QString &nome() const { return m_nome; }
    const QString &TabelaDoResolvedor() const { return m_resolvedor.tabela; }
    ConexaoFirebird &conexao() { return m_conexao; }

    // The command's statement text.
    QString CommandText;
    // Sets the statement from its form with '?' markers and their values:
    // CommandText reads with the values written in, and the open binds them to
    // the statement prepared once for that form. Assigning CommandText
    // directly afterwards runs that text as it is.
    void DefineComando(const QString &comMarcadores, const ValoresSql &valores);
    // The selection of a detail dataset: the same statement on an open
    // dataset (nothing moved) is not run again at once; it runs when the
    // dataset is next used, so that a move past the last row that the walk
    // never looks at costs nothing.
    void SelecionaDetalhe(const QString &comMarcadores, const ValoresSql &valores);
    // The same for a detail that a walk may never read (the items of an order
    // outside the state-programme book): open at once, selected on first use.
    void SelecionaAoUsar(const QString &comMarcadores, const ValoresSql &valores);

    // Rows read elsewhere (one selection serving several) in the form the
    // dataset keeps them: the declared columns found by name in `colunas`
    // (OrigemDasColunas), each row converted as an open converts it.
    QList<int> OrigemDasColunas(const QList<ColunaResultado> &colunas);
    QByteArray LinhaGuardada(const QList<QVariant> &bruta, const QList<int> &origem) const;
    // Opens on such rows, as if the statement of DefineComando(comMarcadores,
    // valores) had selected them: the hooks run as an open runs them, a
    // re-read runs that statement.
    void AbreComLinhasGuardadas(const QString &comMarcadores, const ValoresSql &valores, QList<QByteArray> linhas);
    // The kept rows as the database holds them: a row whose change is not
    // written yet as it was read; a new row not written yet left out.
    QList<QByteArray> LinhasGuardadasGravadas() const;
    // Whether the kept rows changed since the dataset opened (a post, a
    // direct statement's values taken in, a re-read).
    bool AlteradaDesdeAbertura() const { return m_alteradaDesdeAbertura; }

    // A direct statement wrote these columns of the current row: the cache
    // takes them as the database now holds them; nothing is sent or left pending.
    void AtualizaLinhaAtual(const QList<QPair<QString, QVariant>> &valores);
    // The columns a write of this dataset brings back ("RETURNING" list: every
    // declared column but BLOBs), and such a returned row taken into the
    // current row: what the database's triggers made of a row that a direct
    // statement changed.
    QString ListaRetorno() const { return listaRetorno(); }
    void TomaRetornoNaLinhaAtual(const QList<QVariant> &retorno);
    // The pending changes taken as the stored rows, nothing sent: a preview
    // works out what its writes would leave without making them.
    void AceitaSemGravar();

    // Writes in groups (data/grupoescritas.h): the pending changes as a group
    // writes them, each with its row's place and the row as it was before
    // (empty for a new row); the caller then takes them as stored with
    // AceitaSemGravar. A row given back (RepoeLinha) is again as it was: a
    // group the database refused leaves the rows as they were read.
    struct MudancaPendente {
        int linha = -1;
        QByteArray antes;
        EscritaDeLinha escrita;
    };
    QList<MudancaPendente> MudancasPendentes() const;
    void RepoeLinha(int linha, const QByteArray &valores);
    // The key of a kept row, and a kept row with a returned row (the
    // ListaRetorno columns) taken in: rows kept elsewhere (a period's) are
    // found and brought up to date with what the database holds.
    QList<QVariant> ChaveDaLinhaGuardada(const QByteArray &linha) const;
    QByteArray LinhaComRetorno(const QByteArray &linha, const QList<QVariant> &retorno) const
    {
        return comRetorno(linha, retorno);
    }
    // The row with this key takes the returned row; false when none has it.
    bool TomaRetornoPorChave(const QList<QVariant> &chave, const QList<QVariant> &retorno);
    // Makes row `recNo` (1-based) current, as a move does (its hooks run).
    void VaiPara(int recNo);

    Gancho AfterScroll, BeforeClose, AfterPost, AfterInsert;
    GanchoErro OnPostError;

    void Open();
    void Close();
    bool Active() const { return m_estado != EstadoDataSet::Inativo; }
    EstadoDataSet State() const { return m_estado; }

    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;
    int RecNo() const;

    // Makes the first row whose column reads `valor` (exact text) current.
    bool Locate(const QString &campo, const QString &valor);

    Campo &FieldByName(const QString &nome);
    Campo *FindField(const QString &nome);
    // The same for a name in Latin-1 (a C string), found without converting it.
    Campo &FieldByName(QLatin1StringView nome);
    Campo *FindField(QLatin1StringView nome);
    int FieldCount() const { return int(m_campos.size()); }
    Campo &Fields(int i) { return *m_campos[i]; }

    void Edit();
    void Append();
    void Post();
    void Cancel();
    void EmptyDataSet();

    // Sends every cached change through the resolver in one transaction,
    // stopping at no refusal; refused ones stay pending. Returns the number
    // refused.
    int ApplyUpdates();
    int ChangeCount() const;
    // Runs the SELECT again and replaces the cached rows; refuses with "Must
    // apply updates before refreshing data" while a change is pending.
    void Refresh();
    // The re-read after a post: with key columns the rows the last apply sent
    // came back with their writes (RETURNING), so nothing is read again;
    // otherwise the whole selection is. Same refusal as Refresh; when the last
    // apply itself had a change refused, the database's reason follows the
    // refusal's text on a line of its own.
    void RefreshAposAplicar();

signals:
    // The current row, its values or the state changed (for bound fields).
    void mudou();

private:
    friend class Campo;
    enum class Situacao : quint8 { Inalterada, Modificada, Inserida };
    struct Linha {
        QByteArray valores;   // compact (linhacompacta.h)
        QByteArray originais; // the values as read, while a change is pending
        Situacao situacao = Situacao::Inalterada;
    };

    void exigeAtivo() const;
    void garanteLido() const;
    void finalizaPendente();
    QVariant valorAtual(int indice) const;
    QVariant valorNaLinha(int linha, int indice) const;
    void defineValor(int indice, const QVariant &v);
    void iniciaBuffer(bool linhaNova);
    void descartaBuffer();
    QVariant converte(const QVariant &v, TipoCampo tipo, int tamanho) const;
    QList<Linha> leLinhas(bool definirCampos);
    QList<int> origemDasColunas(const QList<ColunaResultado> &colunas, bool definirCampos);
    Linha linhaDe(const QList<QVariant> &bruta, const QList<int> &origem, QList<QVariant> &valores) const;
    void abre(QList<Linha> linhas);
    bool comandoComValores() const;
    bool mesmaSelecao(const QString &comMarcadores, const ValoresSql &valores) const;
    const QList<int> &colunasDaCondicao(bool usaChave) const;
    QVariant valorParaBanco(const QVariant &v, const DefCampo &d) const;
    QString listaRetorno() const;
    QByteArray comRetorno(const QByteArray &valores, const QList<QVariant> &retorno) const;
    void tomaRetorno(int linha, const QList<QVariant> &retorno); // row `linha` as the database returned it
    ComandoAplicacao comandoInsercao(const Linha &l, const QString &retorno) const;
    bool comandoAtualizacao(const Linha &l, bool usaChave, const QString &retorno, ComandoAplicacao &c);
    int tomaAplicados(const QList<ComandoAplicacao> &comandos, const QList<int> &linhas, bool retorna);
    int indiceCampo(const QString &nome) const;
    int indiceCampo(QLatin1StringView nome) const;
    void posicionaPorChave(const QList<QVariant> &chaveAnterior, int posicaoAnterior);
    QList<QVariant> valoresChave(int linha) const;

    QString m_nome;
    ConexaoFirebird &m_conexao;
    QList<DefCampo> m_declarados;
    bool m_camposDaSelecao = false; // no declared columns: they come from each open
    QList<Campo *> m_campos;
    // Names already looked up (as the callers spell them) and the columns a
    // write brings back: both asked for on every row of a walk.
    mutable QHash<QString, int> m_indicePorNome;
    // The same, for names written as literals, by the address of their text:
    // a literal's text never moves nor changes, so no hashing of the name.
    struct IndiceDeLiteral {
        const QChar *texto = nullptr;
        qsizetype tamanho = 0;
        int indice = -1;
    };
    mutable std::array<IndiceDeLiteral, 256> m_indicePorLiteral{};
    // Latin-1 names by the address of their text, each checked against the
    // name it was found for (a C string's buffer may be reused).
    struct IndiceDeLatin1 {
        QByteArray nome;
        int indice = -1;
    };
    mutable std::array<IndiceDeLatin1, 64> m_indicePorLatin1{};
    mutable QString m_listaRetorno;
    mutable QString m_clausulaRetorno; // " RETURNING " and the list
    mutable QList<int> m_colunasDaCondicao; // the columns that find a row again
    // UPDATE statements by form (which columns changed, which finding columns are NULL).
    QHash<QByteArray, QPair<QString, QByteArray>> m_comandosAtualizacao;
    Resolvedor m_resolvedor;
    QStringList m_obrigatorios;
    QList<int> m_indicesChave;

    QString m_marcadores; // DefineComando's form and values, while CommandText reads as it set it
    ValoresSql m_valores;
    QString m_textoExibido;
    bool m_releituraAdiada = false;
    QString m_motivoRecusa; // the database's reason for the first change the last apply had refused
    CausaErro m_causaRecusa = CausaErro::Outra;

    QList<Linha> m_linhas;
    QList<int> m_pendentes; // rows whose change is not yet written, in any order
    int m_atual = -1;
    bool m_eof = true;
    EstadoDataSet m_estado = EstadoDataSet::Inativo;
    QList<QVariant> m_buffer;
    QList<bool> m_definidos; // the buffer's columns that hold a value (an edit reads the others from its row)
    bool m_bufferAlterado = false;
    bool m_alteradaDesdeAbertura = false;
};
