#pragma once
// The user interface of a rehearsal (a run whose writes are undone, as a
// reprint's) or of a preview (a run that writes nothing, as a preparation's
// fit): the progress is the pharmacist's, under its own title; every message
// and the report are kept back, since what it met is told by whoever runs it.
#include "config/interfaceusuario.h"

class InterfaceEnsaio : public InterfaceUsuario {
public:
    InterfaceEnsaio(InterfaceUsuario &ui, const QString &titulo) : m_ui(ui), m_titulo(titulo) {}
    void mostraMensagem(const QString &) override {}
    void mostraErro(const QString &) override {}
    void mostraAviso(const QString &, const QString &) override {}
    void mostraResumo(const QString &) override {}
    void processaMensagensPendentes() override { m_ui.processaMensagensPendentes(); }
    void progressoMostra(const QString &, int maximo) override { m_ui.progressoMostra(m_titulo, maximo); }
    void progressoPosicao(int posicao) override { m_ui.progressoPosicao(posicao); }
    void progressoPedido(const QString &texto) override { m_ui.progressoPedido(texto); }
    void progressoOcultaPedido() override { m_ui.progressoOcultaPedido(); }
    void progressoOculta() override { m_ui.progressoOculta(); }
    void apresentaRelatorio(const QString &, const std::function<void(QPagedPaintDevice &)> &) override {}
    void configuraImpressora() override {}
    void verificaInterrupcao() override { m_ui.verificaInterrupcao(); }

private:
    InterfaceUsuario &m_ui;
    QString m_titulo;
};
