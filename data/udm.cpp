/*
 * Builds the data module: one Firebird connection and the datasets over it. Each dataset has its
 * columns from the table catalogue, its resolver, its key columns and its selection, plus hooks
 * for scroll, close, insert and post. Moving through orders opens their items and formulas; moving
 * through formulas opens their components. Those rows come from a served period, read once for its
 * whole date range, or from a query for each order. Closing formulas or components hands their
 * edited rows back to the period's rows, in a preview layer while a preview or a group is open.
 * Posts go through GravaOuAceita: a preview only accepts locally, an open group may take the
 * write, and otherwise the write is applied and read back.
 */
#include "data/udm.h"
#include "config/arquivocompartilhado.h"
#include "config/caminhos.h"
#include "config/erros.h"
#include "config/globais.h"
#include "config/interfaceusuario.h"
#include "config/textos.h"
#include <QFile>
#include <QFileInfo>

namespace {
QList<DefCampo> campos(const QString &tabela, int quantos = -1)
{
    QList<DefCampo> c = Tabela(tabela).campos;
    if (quantos >= 0)
        c = c.mid(0, quantos);
    return c;
}
Resolvedor porChave(const QString &tabela)
{
    // Writes by this resolver find their rows by the table's own key.
    return {tabela, Tabela(tabela).chave, false, false};
}
}

QString BibliotecaClienteConfigurada()
{
    const QString local = CaminhoLocal(QStringLiteral("c:\\torvenia\\CaminhoGDS.txt"));
    QByteArray conteudo;
    bool ausente = false;
    // The file's first line names the folder of the client library.
    const QString motivo = LeArquivo(local, 64 * 1024, conteudo, &ausente);
    // A missing file falls back to the default library name; any other read error is raised.
    if (ausente)
        return QStringLiteral("gds32.dll");
    if (!motivo.isEmpty())
        throw EInOutError(ComCaminho(local, motivo));
    // Keeps the first line with its newline. If the file has no newline, indexOf gives -1, left(0)
    // is empty, and the whole content is taken.
    QByteArray linha = conteudo.left(conteudo.indexOf('\n') + 1);
    if (linha.isEmpty())
        linha = conteudo;
    // Strips a trailing CR and LF, so Windows line endings work.
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    QString pasta = Corta(DeWin1252(linha), 100);
    if (pasta.isEmpty())
        return QStringLiteral("gds32.dll");
    // For example, a folder of C:\fb becomes C:\fb\GDS32.DLL.
    if (!pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('\\');
    return pasta + QStringLiteral("GDS32.DLL");
}

void DefineParametrosPadrao(ConexaoFirebird &c)
{
    // Read-committed transactions that wait on locks, SQL dialect 3 and the Windows-1252 character
    // set.
    c.defineParametro(QStringLiteral("DriverName"), QStringLiteral("Interbase"));
    c.defineParametro(QStringLiteral("User_Name"), QStringLiteral("sysdba"));
    c.defineParametro(QStringLiteral("Password"), QStringLiteral("quartzine"));
    c.defineParametro(QStringLiteral("RoleName"), QStringLiteral("RoleName"));
    c.defineParametro(QStringLiteral("ServerCharSet"), QStringLiteral("win1252"));
    c.defineParametro(QStringLiteral("SQLDialect"), QStringLiteral("3"));
    c.defineParametro(QStringLiteral("BlobSize"), QStringLiteral("-1"));
    c.defineParametro(QStringLiteral("CommitRetain"), QStringLiteral("False"));
    c.defineParametro(QStringLiteral("WaitOnLocks"), QStringLiteral("True"));
    c.defineParametro(QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited"));
    c.defineParametro(QStringLiteral("Trim Char"), QStringLiteral("False"));
    c.defineParametro(QStringLiteral("ErrorResourceFile"), QString());
    c.defineParametro(QStringLiteral("LocaleCode"), QStringLiteral("0000"));
}

TDM::TDM(InterfaceUsuario &ui)
    : cdsPedidos(QStringLiteral("cdsPedidos"), sqlcon1, campos(QStringLiteral("PEDIDOS")),
                 porChave(QStringLiteral("PEDIDOS")), {QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO")}, QString()),
      cdsPediform(QStringLiteral("cdsPediform"), sqlcon1, campos(QStringLiteral("PEDIFORM")),
                  porChave(QStringLiteral("PEDIFORM")),
                  {QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO"), QStringLiteral("NFORMULA")},
                  QStringLiteral("Select ") + ListaCampos(QStringLiteral("PEDIFORM")) + QStringLiteral(" from PEDIFORM")),
      cdsCompedid(QStringLiteral("cdsCompedid"), sqlcon1, campos(QStringLiteral("COMPEDID")),
                  porChave(QStringLiteral("COMPEDID")),
                  {QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO"), QStringLiteral("NFORMULA"), QStringLiteral("COMPONENTE")},
                  QStringLiteral("Select ") + ListaCampos(QStringLiteral("COMPEDID")) + QStringLiteral(" from COMPEDID")),
      // The selection names 32 columns; the cached copy keeps the first 30.
      cdsItens(QStringLiteral("cdsItens"), sqlcon1, campos(QStringLiteral("ITENS"), 30), porChave(QStringLiteral("ITENS")),
               {QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO"), QStringLiteral("CODPROD")},
               QStringLiteral("Select ") + ListaCampos(QStringLiteral("ITENS")) + QStringLiteral(" from ITENS")),
      DadosGer(QStringLiteral("DadosGer"), sqlcon1, campos(QStringLiteral("DADOSGER")), {QStringLiteral("DADOSGER"), {}, false, false},
               {}, QStringLiteral("Select ") + ListaCampos(QStringLiteral("DADOSGER")) + QStringLiteral(" from DADOSGER")),
      Usuarios(QStringLiteral("Usuarios"), sqlcon1, campos(QStringLiteral("USUARIOS")), porChave(QStringLiteral("USUARIOS")),
               {QStringLiteral("USUARIO")},
               QStringLiteral("select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, "
                              "DEFVIDEOTORV from USUARIOS order by USUARIO")),
      Estacoes(QStringLiteral("Estacoes"), sqlcon1, campos(QStringLiteral("ESTACOES")), porChave(QStringLiteral("ESTACOES")),
               {QStringLiteral("ESTACAO")}, QString()),
      Clientes(QStringLiteral("Clientes"), sqlcon1, campos(QStringLiteral("CLIENTES")), porChave(QStringLiteral("CLIENTES")),
               {QStringLiteral("ESTACAO"), QStringLiteral("CODIGO")}, QString()),
      Compras(QStringLiteral("Compras"), sqlcon1, campos(QStringLiteral("COMPRAS")), porChave(QStringLiteral("COMPRAS")),
              {QStringLiteral("ESTACAO"), QStringLiteral("CODCOMPRA"), QStringLiteral("DATA"), QStringLiteral("NOTAFISCAL"),
               QStringLiteral("CODIGO"), QStringLiteral("CODIGOFORNECEDOR"), QStringLiteral("COMPONENTE")},
              QString()),
      LivroSC(QStringLiteral("LivroSC"), sqlcon1, campos(QStringLiteral("LIVROSC")),
              {QStringLiteral("LIVROSC"), Tabela(QStringLiteral("LIVROSC")).chave, true, false},
              {QStringLiteral("LOJA"), QStringLiteral("CODLIVRO"), QStringLiteral("NUMERO")}, QString()),
      sqlLivroSC(QStringLiteral("sqlLivroSC"), sqlcon1, campos(QStringLiteral("LIVROSC")),
                 {QStringLiteral("LIVROSC"), {}, false, true},
                 {QStringLiteral("LOJA"), QStringLiteral("CODLIVRO"), QStringLiteral("NUMERO")},
                 QStringLiteral("SELECT * FROM LIVROSC ORDER BY Numero")),
      SQLQuery1(QStringLiteral("SQLQuery1"), sqlcon1, {}, {QString(), {}, false, true}, {}, QString()),
      m_ui(ui)
{
    DefineParametrosPadrao(sqlcon1);
    // A local database path, which DataModuleCreate later replaces with the path on the central
    // server.
    sqlcon1.defineParametro(QStringLiteral("Database"), QStringLiteral("c:\\torvenia\\dados\\torvenia.bd"));

    cdsPedidos.AfterScroll = [this](ClientDataSet &ds) { cdsPedidosAfterScroll(ds); };
    cdsPedidos.BeforeClose = [this](ClientDataSet &ds) { cdsPedidosBeforeClose(ds); };
    cdsPedidos.AfterPost = [this](ClientDataSet &ds) { GravaOuAceita(ds); };
    cdsPediform.AfterScroll = [this](ClientDataSet &ds) { cdsPediformAfterScroll(ds); };
    cdsPediform.BeforeClose = [this](ClientDataSet &ds) { cdsPediformBeforeClose(ds); };
    cdsPediform.AfterPost = [this](ClientDataSet &ds) { GravaOuAceita(ds); };
    cdsCompedid.AfterPost = [this](ClientDataSet &ds) { GravaOuAceita(ds); };
    DadosGer.AfterInsert = [this](ClientDataSet &ds) { DadosGerAfterInsert(ds); };
    // DadosGer bypasses GravaOuAceita: its posts are applied and read back even during a preview
    // or an open group.
    DadosGer.AfterPost = &TDM::GravaERele;
    LivroSC.AfterInsert = [this](ClientDataSet &ds) { LivroSCAfterInsert(ds); };
    LivroSC.AfterPost = [this](ClientDataSet &ds) { GravaOuAceita(ds); };
    // A failed post of a book line is shown to the user.
    LivroSC.OnPostError = [this](ClientDataSet &ds, const EErro &e) { LivroSCPostError(ds, e); };
}

void TDM::DataModuleCreate()
{
    const QString biblioteca = BibliotecaClienteConfigurada(); // a read error skips the rest
    // Set only after the configuration was read, so a read error leaves the connection's library
    // and database unchanged.
    sqlcon1.defineBibliotecaCliente(biblioteca);
    // Disconnects so the next connection uses the new library and database.
    sqlcon1.desconecta();
    sqlcon1.defineParametro(QStringLiteral("DataBase"),
                            Corta(IpServidorCentral + QStringLiteral(":C:\\torvenia\\dados\\torvenia.bd"), 90));
}

void TDM::cdsPedidosAfterScroll(ClientDataSet &ds)
{
    const Campo &estacao = ds.FieldByName(QStringLiteral("ESTACAO"));
    const Campo &pedido = ds.FieldByName(QStringLiteral("NPEDIDO"));
    // An order without a station or number opens no details.
    if (estacao.AsString().isEmpty() || pedido.IsNull())
        return;
    // The statements read, with their values written in, "... where ESTACAO =
    // '01' and NPEDIDO = 12"; each runs prepared once, with the values bound.
    const ValoresSql valores{estacao.AsString(), pedido.Value()};
    const QString itens = QStringLiteral("Select ") + CamposItens
                          + QStringLiteral(" from ITENS where ESTACAO = ? and NPEDIDO = ?");
    const QString formulas = QStringLiteral("Select ") + CamposPediform
                             + QStringLiteral(" from PEDIFORM where ESTACAO = ? and NPEDIDO = ?");
    // Not null only when the order's date lies within the served period.
    PeriodoServido *periodo = detalhesServidos(ds.FieldByName(QStringLiteral("DATAPEDIDO")).AsDate());
    // Items come from the period's rows only when the period read items; otherwise they are
    // selected when used.
    if (periodo && periodo->itens)
        cdsItens.AbreComLinhasGuardadas(itens, valores, periodo->itens->linhas(valores));
    else
        cdsItens.SelecionaAoUsar(itens, valores);
    // Closed before periodo->pedido changes, because its BeforeClose hands the previous order's
    // formulas back under the old key.
    cdsPediform.Close();
    if (periodo) {
        // Records which order the formulas belong to; devolve and the component lookup use it.
        periodo->pedido = valores;
        cdsPediform.AbreComLinhasGuardadas(formulas, valores, periodo->formulas->linhas(valores));
        return;
    }
    // Outside a period the formulas come from the database, through the provider's statement.
    sqldsPediform.DefineComando(formulas, valores);
    cdsPediform.Open();
}

void TDM::ServeDetalhesDoPeriodo(const QDate &inicio, const QDate &fim, bool itens, qint64 memoria)
{
    std::unique_ptr<PeriodoServido> &s = servidos();
    // A walk of the period already read (held): served from that reading.
    if (m_leitura && s && s->inicio == inicio && s->fim == fim && (s->comItens || !itens))
        return;
    // Replaces the previous period, dropping its rows.
    s = std::make_unique<PeriodoServido>();
    s->inicio = inicio;
    s->fim = fim;
    s->comItens = itens;
    // A memory budget shared by the period's row sets.
    s->memoria.livre = memoria;
}

void TDM::ServeDetalhesDaPreparacao(const QDate &inicio, const QDate &fim, bool itens)
{
    if (!m_leitura)
        throw EDatabaseError(QStringLiteral("The preparation's period is served only while it is held"));
    ServeDetalhesDoPeriodo(inicio, fim, itens);
    // The rows are built lazily, so a period made here applies the filter to its components when
    // it is first read.
    servidos()->semComponentesVazios = true;
}

void TDM::EsqueceDetalhesDoPeriodo()
{
    m_leitura = nullptr;
    m_daCaminhada.reset();
}

PeriodoServido *TDM::detalhesServidos(const QDate &data)
{
    PeriodoServido *s = servidos().get();
    // For example, with a period of Jan 1–31 an order dated Feb 1 gets nullptr and is queried by
    // itself.
    if (!s || !data.isValid() || data < s->inicio || data > s->fim)
        return nullptr;
    // The rows are built at the first order inside the period and reused after.
    if (s->formulas)
        return s;
    // The whole period at once: the orders have no index by date, so each
    // selection through them reads the whole table of orders once.
    const QStringList pedido{QStringLiteral("ESTACAO"), QStringLiteral("NPEDIDO")};
    s->formulas = std::make_unique<LinhasDoPeriodo>(sqlcon1, QStringLiteral("PEDIFORM"), CamposPediform, pedido,
                                                   s->inicio, s->fim, cdsPediform, s->memoria);
    // Components are keyed by order plus NFORMULA; formulas and items are keyed by order alone.
    s->componentes = std::make_unique<LinhasDoPeriodo>(sqlcon1, QStringLiteral("COMPEDID"), CamposCompedid,
                                                      pedido + QStringList{QStringLiteral("NFORMULA")}, s->inicio,
                                                      s->fim, cdsCompedid, s->memoria,
                                                      s->semComponentesVazios
                                                          ? QStringLiteral("d.COMPONENTE is not NULL and d.COMPONENTE <> ''")
                                                          : QString());
    if (s->comItens)
        s->itens = std::make_unique<LinhasDoPeriodo>(sqlcon1, QStringLiteral("ITENS"), CamposItens, pedido, s->inicio,
                                                    s->fim, cdsItens, s->memoria);
    return s;
}

void TDM::devolve(ClientDataSet &ds, LinhasDoPeriodo *linhas, ValoresSql &chave)
{
    // Nothing goes back without the period's rows or a key that was served.
    if (!linhas || chave.isEmpty())
        return;
    const ValoresSql servida = chave;
    // The key is cleared before the checks, so a second close or scroll hands nothing back twice.
    chave.clear();
    // Rows unchanged since opening are not copied back.
    if (!ds.Active() || !ds.AlteradaDesdeAbertura())
        return;
    if (EmPrevia() || m_grupo) // a group's rows wait beside the rows read until it is sent
        linhas->substituiNaPrevia(servida, ds.LinhasGuardadasGravadas());
    else
        linhas->substitui(servida, ds.LinhasGuardadasGravadas());
}

void TDM::cdsPedidosBeforeClose(ClientDataSet &ds)
{
    // Details close first, so their own BeforeClose hands back their edited rows.
    cdsPediform.Close();
    cdsItens.Close();
    PeriodoServido *s = servidos().get();
    // Without a held reading the walk's data is dropped. With one, the orders' rows are kept when
    // guardaPedidos asks for it, then the flag is cleared.
    if (!m_leitura) {
        m_daCaminhada.reset();
    } else if (s && s->guardaPedidos) {
        s->pedidos = ds.LinhasGuardadasGravadas();
        s->guardaPedidos = false;
    }
}

void TDM::AbrePedidosDoPeriodo()
{
    cdsPedidos.Close();
    PeriodoServido *s = m_leitura ? m_leitura->servido.get() : nullptr;
    if (s && s->pedidos) {
        // Reopens the orders from the kept rows instead of querying the table.
        cdsPedidos.AbreComLinhasGuardadas(cdsPedidos.CommandText, {}, *s->pedidos);
        // Outside a preview, the next close stores the edited orders; during a preview the rows
        // stay as they were read.
        s->guardaPedidos = !EmPrevia();
        return;
    }
    cdsPedidos.Open();
    if (s) {
        // A preview keeps them as read, for the walk that writes.
        if (EmPrevia())
            s->pedidos = cdsPedidos.LinhasGuardadasGravadas();
        s->guardaPedidos = !EmPrevia();
    }
}

void TDM::cdsPediformAfterScroll(ClientDataSet &ds)
{
    PeriodoServido *s = servidos().get();
    // Hands back the previous formula's components before the cursor moves on.
    if (s)
        devolve(cdsCompedid, s->componentes.get(), s->formula);
    // A move on an empty formula selection has no formula: no statement with
    // empty numbers is sent, the components stay closed.
    if (ds.FieldByName(QStringLiteral("NPEDIDO")).IsNull() || ds.FieldByName(QStringLiteral("NFORMULA")).IsNull()) {
        cdsCompedid.Close();
        return;
    }
    const QString componentes = QStringLiteral("Select ") + CamposCompedid
                                + QStringLiteral(" from COMPEDID where ESTACAO = ? and NPEDIDO = ? and NFORMULA = ?");
    const ValoresSql valores{ds.FieldByName(QStringLiteral("ESTACAO")).AsString(),
                             ds.FieldByName(QStringLiteral("NPEDIDO")).Value(),
                             ds.FieldByName(QStringLiteral("NFORMULA")).Value()};
    // A formula of the order served last: its components are in the period's rows.
    if (s && s->componentes && s->pedido == valores.mid(0, 2)) {
        s->formula = valores;
        cdsCompedid.AbreComLinhasGuardadas(componentes, valores, s->componentes->linhas(valores));
    } else {
        // Otherwise the components are selected as a detail by a query.
        cdsCompedid.SelecionaDetalhe(componentes, valores);
    }
}

void TDM::cdsPediformBeforeClose(ClientDataSet &ds)
{
    if (PeriodoServido *s = servidos().get()) {
        // Components go back first, then the formulas, each to its own row set.
        devolve(cdsCompedid, s->componentes.get(), s->formula);
        devolve(ds, s->formulas.get(), s->pedido);
    }
    cdsCompedid.Close();
}

// A new row takes the store's CNPJ.
void TDM::DadosGerAfterInsert(ClientDataSet &ds) { ds.FieldByName(QStringLiteral("CGC")).setAsString(CnpjLoja); }

void TDM::LivroSCAfterInsert(ClientDataSet &ds) { ds.FieldByName(QStringLiteral("LOJA")).setAsString(CnpjLoja); }

void TDM::LivroSCPostError(ClientDataSet &, const EErro &erro) { m_ui.mostraMensagem(erro.mensagem()); }

void TDM::GravaOuAceita(ClientDataSet &ds)
{
    // The preview is tested first, so a preview only accepts locally even with a group open.
    if (EmPrevia())
        ds.AceitaSemGravar();
    else if (!m_grupo || !agrupa(ds))
        GravaERele(ds);
}

void TDM::IniciaPrevia()
{
    // A preview needs a held reading, because its rows live in the period's row sets.
    if (!m_leitura)
        throw EDatabaseError(QStringLiteral("A preview needs the period held"));
    m_leitura->previa = true;
}

void TDM::EncerraPrevia()
{
    if (!m_leitura)
        return;
    m_leitura->previa = false;
    // Drops the preview layer of each of the period's row sets that was built.
    if (PeriodoServido *s = m_leitura->servido.get())
        for (LinhasDoPeriodo *l : {s->formulas.get(), s->componentes.get(), s->itens.get()})
            if (l)
                l->descartaPrevia();
}

void TDM::GravaERele(ClientDataSet &ds)
{
    ds.ApplyUpdates();
    // Runs only after the apply, so the refresh reads what the database now holds.
    ds.RefreshAposAplicar();
}
