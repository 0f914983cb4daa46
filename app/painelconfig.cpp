// The book configuration panel: the store's DADOSGER row (book code, last
// formula number and the wording of the opening and closing terms) and the
// book content setting, which is only shown here.
#include "app/dbedit.h"
#include "app/esperaestacao.h"
#include "app/paletapainel.h"
#include "app/utombario.h"
#include "book/registros/emissoes.h"
#include "book/registros/gravacaolivro.h"
#include "book/regras/motivopreparacao.h"
#include "book/registros/numeracaolivro.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/limites.h"
#include "config/textos.h"
#include "data/dadosgervazios.h"
#include "data/tabelas.h"
#include "data/udm.h"
#include "reports/urm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {
// Leaving a control (a radio button, the next folha) runs its action. Focus
// going to a menu or to another window is not leaving.
class FiltroSaida : public QObject {
public:
    FiltroSaida(std::function<void()> acao, QObject *pai) : QObject(pai), m_acao(std::move(acao)) {}
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::FocusOut) {
            const auto motivo = static_cast<QFocusEvent *>(ev)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason
                && static_cast<QWidget *>(obj)->isVisible())
                m_acao();
        }
        return false;
    }

private:
    std::function<void()> m_acao;
};

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

// A field about as wide as `caracteres` characters of typical text.
DBEdit *campo(const QString &nome, int caracteres, QWidget *pai)
{
    auto *e = new DBEdit(pai);
    e->setObjectName(nome);
    const QFontMetrics fm(e->font());
    e->setFixedWidth(fm.horizontalAdvance(QLatin1Char('M')) * 2 / 3 * caracteres + 14);
    e->defineGravaAoSair(true);
    EnterAvancaFoco(e);
    return e;
}

// What "Nº Últ. Fórm." and "Próx. Folha" take: whole numbers in the ranges
// where no sum of folhas or numbers overflows.
const QString kMsgNumeroForaDoLimite =
    QStringLiteral("\"Nº Últ. Fórm.\" é o número da última fórmula do livro anterior: informe um número inteiro de "
                   "%1 a %2.")
        .arg(kNumeroMinimo)
        .arg(kNumeroMaximo);
const QString kMsgFolhaForaDoLimite =
    QStringLiteral("\"Próx. Folha\" é a folha em que começa a próxima impressão do livro: informe um número inteiro "
                   "de %1 a %2.")
        .arg(kFolhaMinima)
        .arg(kFolhaMaxima);

std::optional<qint64> Inteiro(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Empty is no number (the column goes NULL).
QString RecusaDoNumero(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QString();
    const std::optional<qint64> n = Inteiro(texto);
    return n && NumeroNoLimite(*n) ? QString() : kMsgNumeroForaDoLimite;
}

QString RecusaDaFolha(const QString &texto)
{
    const std::optional<qint64> n = Inteiro(texto);
    return n && FolhaNoLimite(*n) ? QString() : kMsgFolhaForaDoLimite;
}

// The next folha as typed (unchanged: nothing to check); a refused one is
// said and gets the focus back.
bool ConfereFolha(TFormLivros &j)
{
    const QString folha = j.EditProximaFolha->text().trimmed();
    if (folha == j.EditProximaFolha->property("mostrada").toString())
        return true;
    const QString recusa = RecusaDaFolha(folha);
    if (recusa.isEmpty())
        return true;
    j.ui().mostraMensagem(recusa);
    j.EditProximaFolha->setFocus(Qt::OtherFocusReason);
    return false;
}

// One line of the term's wording: texts and fields in reading order.
QHBoxLayout *linha(QVBoxLayout *grupo, std::initializer_list<QWidget *> partes)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget *w : partes)
        h->addWidget(w);
    h->addStretch(1);
    grupo->addLayout(h);
    return h;
}
}

void TFormLivros::criaPainelConfigLivro()
{
    PainelConfigLivro = new QFrame(areaCliente);
    PainelConfigLivro->setObjectName(QStringLiteral("PainelConfigLivro"));
    PainelConfigLivro->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel keeps the ordinary face colour whatever the window's colour.
    PainelConfigLivro->setPalette(PaletaPainel());
    PainelConfigLivro->setAutoFillBackground(true);
    PainelConfigLivro->setGeometry(58, 4, 522, 407);
    PainelConfigLivro->setVisible(false);

    auto *v = new QVBoxLayout(PainelConfigLivro);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(0);

    QLabel *titulo = BarraDeTitulo(QStringLiteral("Parâmetros dos Livros de Registro de Receituário Médico Geral"),
                                   PainelConfigLivro);
    titulo->setObjectName(QStringLiteral("TituloConfigLivro"));
    titulo->setMinimumHeight(26);
    v->addWidget(titulo);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 8, 14, 8);
    corpo->setSpacing(6);
    v->addLayout(corpo, 1);

    // The book content setting, shown and not changed here.
    auto *moldura = new QFrame(PainelConfigLivro);
    moldura->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *hr = new QHBoxLayout(moldura);
    hr->setContentsMargins(8, 4, 8, 4);
    hr->setSpacing(10);
    RB1 = new QRadioButton(QStringLiteral("Livro Completo"), PainelConfigLivro);
    RB2 = new QRadioButton(QStringLiteral("Somente Controladas"), PainelConfigLivro);
    RB3 = new QRadioButton(QStringLiteral("Somente Não Controladas"), PainelConfigLivro);
    int n = 1;
    for (QRadioButton *rb : {RB1, RB2, RB3}) {
        rb->setObjectName(QStringLiteral("RB%1").arg(n++));
        rb->setToolTip(QStringLiteral("Configurar em TORVENIA.INI"));
        hr->addWidget(rb);
        // Clicking or leaving any of them shows the setting again.
        connect(rb, &QRadioButton::clicked, this, [this] { comando(&TFormLivros::MostraConteudoLivro); });
        rb->installEventFilter(new FiltroSaida([this] { comando(&TFormLivros::MostraConteudoLivro); }, rb));
    }
    auto *nota = new QLabel(QStringLiteral("<----  Esta configuração é feita no arquivo TORVENIA.INI"), moldura);
    nota->setObjectName(QStringLiteral("NotaConteudoLivro"));
    nota->setWordWrap(true); // a narrow window breaks the note instead of cutting it
    {
        QFont f = nota->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        nota->setFont(f);
        QPalette p = nota->palette();
        p.setColor(QPalette::WindowText, Qt::darkGray);
        nota->setPalette(p);
    }
    hr->addWidget(nota, 1);
    corpo->addWidget(moldura);

    // The wording of the opening and closing terms, line by line.
    auto *termo = new QGroupBox(QStringLiteral("  Termo de Abertura / Encerramento  "), PainelConfigLivro);
    termo->setObjectName(QStringLiteral("GrupoTermo"));
    auto *vt = new QVBoxLayout(termo);
    vt->setContentsMargins(10, 6, 10, 8);
    vt->setSpacing(3);
    DBEdit29 = campo(QStringLiteral("DBEdit29"), 6, termo);
    DBEdit29->setToolTip(QStringLiteral("Qde. de páginas liberadas pela Visa Local"));
    DBEdit30 = campo(QStringLiteral("DBEdit30"), 40, termo);
    DBEdit31 = campo(QStringLiteral("DBEdit31"), 40, termo);
    DBEdit32 = campo(QStringLiteral("DBEdit32"), 40, termo);
    DBEdit33 = campo(QStringLiteral("DBEdit33"), 40, termo);
    DBEdit34 = campo(QStringLiteral("DBEdit34"), 44, termo);
    DBEdit35 = campo(QStringLiteral("DBEdit35"), 6, termo);
    DBEdit36 = campo(QStringLiteral("DBEdit36"), 30, termo);
    DBEdit37 = campo(QStringLiteral("DBEdit37"), 3, termo);
    DBEdit38 = campo(QStringLiteral("DBEdit38"), 18, termo);
    DBEdit39 = campo(QStringLiteral("DBEdit39"), 18, termo);
    DBEdit40 = campo(QStringLiteral("DBEdit40"), 22, termo);
    DBEdit41 = campo(QStringLiteral("DBEdit41"), 18, termo);
    DBEdit42 = campo(QStringLiteral("DBEdit42"), 3, termo);
    DBEdit43 = campo(QStringLiteral("DBEdit43"), 10, termo);
    DBEdit44 = campo(QStringLiteral("DBEdit44"), 5, termo);
    linha(vt, {rotulo(QStringLiteral("Este livro que contém"), termo), DBEdit29,
               rotulo(QStringLiteral("páginas numeradas e sevirá/serviu para"), termo)});
    linha(vt, {rotulo(QStringLiteral("Registro"), termo), DBEdit30});
    linha(vt, {rotulo(QStringLiteral("da Firma"), termo), DBEdit31});
    linha(vt, {rotulo(QStringLiteral("Farmácia"), termo), DBEdit32});
    linha(vt, {rotulo(QStringLiteral("Farmacêutico"), termo), DBEdit33});
    linha(vt, {rotulo(QStringLiteral("Estabelecida à"), termo), DBEdit34, rotulo(QStringLiteral("Nº"), termo), DBEdit35});
    linha(vt, {rotulo(QStringLiteral("na cidade de"), termo), DBEdit36, rotulo(QStringLiteral("UF"), termo), DBEdit37});
    linha(vt, {rotulo(QStringLiteral("Inscrição Estadual nº"), termo), DBEdit38});
    linha(vt, {rotulo(QStringLiteral("CNPJ Nº"), termo), DBEdit39});
    linha(vt, {rotulo(QStringLiteral("Registrada na Junta Comercial do estado"), termo), DBEdit40});
    linha(vt, {rotulo(QStringLiteral("sob o nº"), termo), DBEdit41, rotulo(QStringLiteral("por despacho em sessão"), termo)});
    linha(vt, {rotulo(QStringLiteral("de"), termo), DBEdit42, rotulo(QStringLiteral("de"), termo), DBEdit43,
               rotulo(QStringLiteral("de"), termo), DBEdit44});
    corpo->addWidget(termo);

    // The current book: its code and the previous book's last formula number.
    auto *geral = new QGroupBox(QStringLiteral("  Receituário Geral  "), PainelConfigLivro);
    geral->setObjectName(QStringLiteral("GrupoReceituarioGeral"));
    auto *vg = new QVBoxLayout(geral);
    vg->setContentsMargins(10, 6, 10, 8);
    DBEdit48 = campo(QStringLiteral("DBEdit48"), 4, geral);
    DBEdit47 = campo(QStringLiteral("DBEdit47"), 9, geral);
    // The row keeps the first number of the new book; the field shows and
    // takes the last formula of the previous book, as its label says.
    DBEdit47->defineDeslocamento(-1);
    auto *hg = linha(vg, {rotulo(QStringLiteral("Livro"), geral), DBEdit48});
    hg->insertSpacing(2, 24);
    hg->insertWidget(3, rotulo(QStringLiteral("Nº Últ. Fórm."), geral));
    hg->insertWidget(4, DBEdit47);
    // The folha the book's next printout starts at: a book begun on paper or
    // by another system continues where it stopped.
    EditProximaFolha = new QLineEdit(geral);
    EditProximaFolha->setObjectName(QStringLiteral("EditProximaFolha"));
    EditProximaFolha->setFixedWidth(DBEdit47->width());
    EditProximaFolha->setToolTip(QStringLiteral("Folha em que começa a próxima impressão deste livro"));
    EnterAvancaFoco(EditProximaFolha);
    hg->insertSpacing(5, 24);
    hg->insertWidget(6, rotulo(QStringLiteral("Próx. Folha"), geral));
    hg->insertWidget(7, EditProximaFolha);
    // The number the book gives next: the one after the highest it has given,
    // or the first typed for a new book. Shown, never typed.
    EditProximoNumero = new QLineEdit(geral);
    EditProximoNumero->setObjectName(QStringLiteral("EditProximoNumero"));
    EditProximoNumero->setFixedWidth(DBEdit47->width());
    EditProximoNumero->setReadOnly(true);
    EditProximoNumero->setFocusPolicy(Qt::NoFocus);
    EditProximoNumero->setToolTip(QStringLiteral("Número que o livro dará à próxima fórmula"));
    hg->insertSpacing(8, 24);
    hg->insertWidget(9, rotulo(QStringLiteral("Próx. Número"), geral));
    hg->insertWidget(10, EditProximoNumero);
    // Both follow the book code and the last number as typed.
    DBEdit47->defineConferencia(RecusaDoNumero);
    connect(DBEdit48, &DBEdit::saiu, this, [this] {
        comando(&TFormLivros::confereCodigoDigitado);
        comando(&TFormLivros::mostraProximosDoLivro);
    });
    connect(DBEdit47, &DBEdit::saiu, this, [this] { comando(&TFormLivros::mostraProximosDoLivro); });
    EditProximaFolha->installEventFilter(new FiltroSaida([this] { ConfereFolha(*this); }, EditProximaFolha));
    corpo->addWidget(geral);
    corpo->addStretch(1);

    BitBtn36 = new QPushButton(QStringLiteral("Sa&ir"), PainelConfigLivro);
    BitBtn36->setObjectName(QStringLiteral("BitBtn36"));
    BitBtn36->setMinimumHeight(30);
    {
        QFont f = BitBtn36->font();
        f.setBold(true);
        BitBtn36->setFont(f);
        QPalette p = BitBtn36->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        BitBtn36->setPalette(p);
    }
    corpo->addWidget(BitBtn36);

    // The columns of the store's DADOSGER row.
    const QList<QPair<DBEdit *, const char *>> vinculos = {
        {DBEdit29, "QDEFOLHAS"},    {DBEdit30, "REGISTRO"},     {DBEdit31, "FIRMA"},       {DBEdit32, "FARMACIA"},
        {DBEdit33, "FARMACEUTICO"}, {DBEdit34, "ENDERECO"},     {DBEdit35, "NUMERO"},      {DBEdit36, "CIDADE"},
        {DBEdit37, "ESTADO"},       {DBEdit38, "INSCRICAOEST"}, {DBEdit39, "CGC"},         {DBEdit40, "ESTADOEXT"},
        {DBEdit41, "NUMEROJUNTA"},  {DBEdit42, "DIADESPACHO"},  {DBEdit43, "MESDESPACHO"}, {DBEdit44, "ANODESPACHO"},
        {DBEdit48, "CODIGOLIVRO"},  {DBEdit47, "NUMEROINICIAL"}};
    // The data module comes after the window: the fields are bound when the
    // panel opens.
    for (const auto &[e, coluna] : vinculos)
        e->setProperty("coluna", QString::fromLatin1(coluna));

    // Tab order: "Sair", the three buttons, the term's fields, the book's fields.
    QList<QWidget *> ordem = {BitBtn36, RB1, RB2, RB3};
    for (const auto &[e, coluna] : vinculos)
        ordem << e;
    ordem << EditProximaFolha;
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    connect(BitBtn36, &QPushButton::clicked, this, [this] { comando(&TFormLivros::BitBtn36Click); });
}

void TFormLivros::MostraConteudoLivro()
{
    const QString conteudo = MaiusculasAZ(ConteudoLivro);
    if (conteudo == QLatin1String("COMPLETO"))
        RB1->setChecked(true);
    else if (conteudo == QLatin1String("SOMENTE CONTROLADOS"))
        RB2->setChecked(true);
    else if (conteudo == QLatin1String("SOMENTE NAO CONTROLADOS"))
        RB3->setChecked(true);
}

void TFormLivros::Configurao2Click()
{
    MostraConteudoLivro();
    PainelConfigLivro->setGeometry(58, 4, 522, 407);
    PainelConfigLivro->setGeometry(areaCliente->rect()); // aligned to fill the client area
    PainelConfigLivro->setVisible(true);
    PainelConfigLivro->raise();
    botaoCancelar = BitBtn36;
    editaDadosGerDaLoja();
    DBEdit29->setFocus(Qt::OtherFocusReason);
}

void TFormLivros::editaDadosGerDaLoja()
{
    ClientDataSet &dados = DM->DadosGer;
    for (DBEdit *e : PainelConfigLivro->findChildren<DBEdit *>())
        if (e->dataSet() != &dados)
            e->vincula(&dados, e->property("coluna").toString());
    dados.Close();
    m_configRecusada = false;
    m_livroEmBrancoAvisado = false;
    SelecionaDadosGerDaLoja(*DM);
    dados.Open();
    // A store without a row: editing the empty selection starts its row,
    // which receives the store's CNPJ.
    dados.Edit();
    EditProximaFolha->clear();
    EditProximaFolha->setProperty("mostrada", QString());
    DBEdit48->setProperty("conferido", DBEdit48->text().trimmed()); // the code as stored
    mostraProximosDoLivro();
}

void TFormLivros::mostraProximosDoLivro()
{
    const QString codigo = DBEdit48->text().trimmed();
    // A folha typed for the book stays; the one shown follows the code.
    if (EditProximaFolha->text().trimmed() == EditProximaFolha->property("mostrada").toString()) {
        const QString proxima = codigo.isEmpty() ? QString() : QString::number(ProximaFolha(*DM, codigo));
        EditProximaFolha->setText(proxima);
        EditProximaFolha->setProperty("mostrada", proxima);
    }
    // The row as it will be saved: this code and the first number after the
    // last one typed (the field shows the stored first number less one).
    qint64 inicial = 0;
    if (RecusaDoNumero(DBEdit47->text()).isEmpty())
        inicial = Inteiro(DBEdit47->text()).value_or(-1) + 1;
    EditProximoNumero->setText(codigo.isEmpty() ? QString()
                                                : QString::number(ProximoNumero(inicial, MaiorNumeroDoLivro(*DM, codigo))));
}

void TFormLivros::confereCodigoDigitado()
{
    // Checked when it changes: a code the database cannot hold, or another
    // store's book, is said as it is typed and the field keeps it, with the
    // focus (the save decides it again, under the preparation lock).
    const QString codigo = DBEdit48->text().trimmed();
    if (codigo == DBEdit48->property("conferido").toString())
        return;
    const ResultadoGravacaoLivro r = ConfereCodigoLivro(*DM, codigo);
    if (!r.recusada()) {
        DBEdit48->setProperty("conferido", codigo);
        return;
    }
    DBEdit48->setProperty("conferido", codigo); // said once; "Sair" says it again
    ui().mostraMensagem(r.texto);
    DBEdit48->setFocus(Qt::OtherFocusReason);
}

bool TFormLivros::confereFolhaENumero()
{
    if (const QString recusa = DBEdit47->recusaDoDigitado(); !recusa.isEmpty()) {
        ui().mostraMensagem(recusa);
        DBEdit47->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return ConfereFolha(*this);
}

namespace {
const QString kMsgOutraEstacao = QStringLiteral(
    "Outra estação está alterando os dados desta loja. Os valores digitados continuam no painel: "
    "tente gravar novamente em instantes.");
const QString kMsgLivroEmBranco = QStringLiteral(
    "Informe o código do livro em \"Livro\": sem ele os dados desta loja não são gravados.\n"
    "Para sair sem gravar o que foi digitado, pressione \"Sair\" novamente.");

bool LivroEmBranco(ClientDataSet &dados)
{
    return dados.FieldByName(QStringLiteral("CODIGOLIVRO")).AsString().trimmed().isEmpty();
}
}

void TFormLivros::imprimeTermo(ResultadoRelatorio (*termo)(TDM &, TRM &, const QString &))
{
    // The term saves the row being edited and closes it. What the field with
    // the focus holds goes into the row first, and afterwards the panel goes
    // on editing the store's row as saved, so that nothing typed later is lost.
    const bool editando = PainelConfigLivro->isVisible() && DM->DadosGer.Active();
    if (editando)
        DBEdit::atualizaRegistros(PainelConfigLivro);
    const auto retoma = [&] {
        if (!editando || !PainelConfigLivro->isVisible())
            return;
        if (!DM->DadosGer.Active())
            editaDadosGerDaLoja();
        else if (DM->DadosGer.ChangeCount() > 0)
            m_configRecusada = true; // the save was refused: the typed values stay
    };
    // The save waits no longer than the panel's own (the preview that
    // follows ends the line).
    AvisoEspera espera(*this);
    std::optional<EsperaBloqueioLimitada> curta;
    if (editando)
        curta.emplace(DM->sqlcon1, kEsperaPainelConfigSegundos);
    try {
        termo(*DM, *RM, QString()); // to the preview
    } catch (const EErro &e) {
        retoma();
        if (editando && e.esperaDeBloqueioEsgotada()) {
            espera.encerra();
            ui().mostraMensagem(kMsgOutraEstacao);
            return;
        }
        throw;
    } catch (...) {
        retoma();
        throw;
    }
    retoma();
}

void TFormLivros::BitBtn36Click()
{
    ClientDataSet &dados = DM->DadosGer;
    // The folha and the number typed are checked first: a refused one is
    // said, gets the focus, and nothing is saved.
    if (!confereFolhaENumero())
        return;
    // Whatever is typed goes into the row and the row into the database. A
    // text that does not convert goes to the general error report and the
    // panel stays, still holding what was typed.
    DBEdit::atualizaRegistros(PainelConfigLivro);
    // The clean-up removes rows without data only; a row with data and no
    // book code is not saved that way: the code is asked for. The second
    // "Sair" leaves, the row staying as the database holds it.
    if (dados.Active() && LivroEmBranco(dados) && DadosGerTemDados(dados)) {
        if (!m_livroEmBrancoAvisado) {
            m_livroEmBrancoAvisado = true;
            ui().mostraMensagem(kMsgLivroEmBranco);
            DBEdit48->setFocus(Qt::OtherFocusReason);
            return;
        }
        saiDoPainelConfig(QStringLiteral("Os valores digitados não foram gravados."));
        return;
    }
    // The next folha, when changed, is saved with the row (in range: checked above).
    PedidoGravacaoLivro pedido;
    const QString proxima = EditProximaFolha->text().trimmed();
    if (proxima != EditProximaFolha->property("mostrada").toString())
        pedido.proximaFolha = int(Inteiro(proxima).value_or(0));
    ResultadoGravacaoLivro r;
    {
        AvisoEspera espera(*this);
        const EsperaBloqueioLimitada curta(DM->sqlcon1, kEsperaPainelConfigSegundos);
        try {
            r = GravaLivroDaLoja(*DM, pedido);
        } catch (const EErro &recusa) {
            // A row that another station holds refuses nothing: every try
            // says so and keeps the typed values, saved once the row is free.
            if (recusa.esperaDeBloqueioEsgotada()) {
                espera.encerra();
                ui().mostraMensagem(kMsgOutraEstacao);
                return;
            }
            // The database refused the row. The first time its reason is
            // reported and the panel stays with the typed values, to be
            // corrected or saved again. The next "Sair" leaves, saying that
            // they were not saved: the row that counts is the one in the
            // database, read again at the next opening.
            if (!m_configRecusada) {
                m_configRecusada = true;
                throw;
            }
            espera.encerra();
            saiDoPainelConfig(QStringLiteral("Os valores digitados não foram gravados.\n%1").arg(recusa.mensagem()));
            return;
        }
    }
    if (r.recusada()) {
        // The book does not change under a running preparation: the panel
        // stays, with what was typed, until it ends.
        if (r.motivo == MotivoGravacaoLivro::Preparando) {
            ui().mostraMensagem(r.texto + QStringLiteral(": os valores digitados não foram gravados. Aguarde o término e "
                                                         "saia de novo."));
            return;
        }
        // A code or a folha refused: said, with the focus on its field and
        // the typed values kept. The next "Sair" leaves without saving.
        if (m_configRecusada) {
            saiDoPainelConfig(QStringLiteral("Os valores digitados não foram gravados."));
            return;
        }
        m_configRecusada = true;
        const bool folha =
            r.motivo == MotivoGravacaoLivro::FolhaJaImpressa || r.motivo == MotivoGravacaoLivro::FolhaForaDaFaixa;
        ui().mostraMensagem(r.texto + QStringLiteral("\rOs valores digitados continuam no painel; nada foi gravado."));
        (folha ? static_cast<QLineEdit *>(EditProximaFolha) : DBEdit48)->setFocus(Qt::OtherFocusReason);
        return;
    }
    saiDoPainelConfig(r.texto); // saved (the next folha may have been refused by the database: said)
}

void TFormLivros::saiDoPainelConfig(const QString &aviso)
{
    m_configRecusada = false;
    m_livroEmBrancoAvisado = false;
    DM->DadosGer.Close();
    PainelConfigLivro->setVisible(false);
    if (botaoCancelar == BitBtn36) // Esc goes back to the period panel, when it is open below
        botaoCancelar = PainelPeriodo5->isVisible() ? BotCancelaDesfazer : nullptr;
    if (!aviso.isEmpty())
        ui().mostraMensagem(aviso);
}
