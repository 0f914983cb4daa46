/*
 * Paints a laid-out report into a PDF on a thread started by the constructor. The painting thread
 * stores each page number in m_pagina and checks m_parar at each one, unwinding by a throw when
 * asked to stop. conclui polls until the painting ends, then rethrows its error or names the file;
 * the destructor abandons an unconcluded painting and waits for it.
 */
#include "reports/pdfantecipado.h"
#include "reports/desenhorelatorio.h"
#include "reports/urm.h"
#include <QElapsedTimer>
#include <QScopeGuard>
#include <chrono>

namespace {
// Raised on the painting thread when the caller abandons the file.
struct PinturaAbandonada {};
} // namespace

PdfAntecipado::PdfAntecipado(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
                             const RelatorioDisposto &paginas)
    : m_gravacao(arquivo)
{
    // `paginas` is held by reference, so the laid-out report must outlive the painting.
    m_pintura = std::async(std::launch::async, [this, titulo, configuracao, &paginas] {
        QElapsedTimer relogio;
        relogio.start();
        // Records the time even when painting throws.
        const auto mede = qScopeGuard([&] { m_segundos = double(relogio.nsecsElapsed()) / 1e9; });
        m_gravacao.pinta(titulo, configuracao, [&](QPagedPaintDevice &dispositivo) {
            paginas.pinta(dispositivo, [this](int pagina) {
                if (m_parar.load(std::memory_order_relaxed))
                    throw PinturaAbandonada{};
                m_pagina.store(pagina, std::memory_order_relaxed);
            });
        });
    });
}

PdfAntecipado::~PdfAntecipado() { abandona(); }

void PdfAntecipado::abandona() noexcept
{
    if (!m_pintura.valid())
        return;
    m_parar = true;
    try {
        // Waits for the thread to end and swallows its error, keeping the destructor from
        // throwing; the future then becomes invalid, so a second call returns early.
        m_pintura.get();
    } catch (...) {
    }
}

void PdfAntecipado::conclui(const std::function<void(int)> &status)
{
    try {
        while (m_pintura.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (status)
                status(m_pagina.load(std::memory_order_relaxed));
    } catch (...) {
        // A throwing status callback stops the painting before its error is passed on.
        abandona();
        throw;
    }
    // Rethrows before conclui, so a failed painting never takes the file's name.
    m_pintura.get(); // what the painting raised
    m_gravacao.conclui();
}
