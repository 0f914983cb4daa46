#pragma once
// A report's PDF painted on a thread of its own while the caller goes on: the
// book laid out before its lines are written is painted while they are
// written, and the file takes its name only when the caller says the pages
// are the ones to keep (the lines written are those laid out, the printout is
// recorded). Abandoned, or ended without `conclui`, it stops painting and
// leaves the name as it was.
//
// While it paints, the caller must not change the laid-out report nor use
// its fonts; reading it (its pages, their summaries) is safe.
#include "reports/saidapdf.h"
#include <QString>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

class RelatorioDisposto;
struct SaidaPdf;

class PdfAntecipado {
public:
    // Opens the new file beside `arquivo` and starts painting `paginas` into
    // it. EInOutError naming the file when it cannot be opened.
    PdfAntecipado(const QString &arquivo, const QString &titulo, const SaidaPdf &configuracao,
                  const RelatorioDisposto &paginas);
    ~PdfAntecipado();
    PdfAntecipado(const PdfAntecipado &) = delete;
    PdfAntecipado &operator=(const PdfAntecipado &) = delete;

    // Waits for the painting to end, telling `status` the page being painted
    // now and then (on the caller's thread: what it raises, a stop asked
    // for, abandons the file), and gives the file its name. What the
    // painting raised is raised here.
    void conclui(const std::function<void(int pagina)> &status);
    // How long the painting took on its own thread (seconds), once concluded.
    double segundosPintando() const { return m_segundos; }

private:
    void abandona() noexcept;

    GravacaoPdf m_gravacao;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_pagina{0};
    double m_segundos = 0;
    std::future<void> m_pintura;
};
