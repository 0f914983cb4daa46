/*
 * Sets the application and desktop file names, makes the system locale the default for dates and
 * numbers, and installs the toolkit's translations for that locale. The single translator lives in
 * a function-local static, so a later call can take it out again.
 */
#include "app/aplicacao.h"
#include "config/regional.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator> &traducaoInstalada()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}
}

bool InstalaTraducoesToolkit(const QLocale &idioma)
{
    std::unique_ptr<QTranslator> &atual = traducaoInstalada();
    if (atual) {
        // The old translator is removed even when the new one then fails to load.
        QCoreApplication::removeTranslator(atual.get());
        atual.reset();
    }
    auto nova = std::make_unique<QTranslator>();
    if (!nova->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(nova.get());
    atual = std::move(nova);
    return true;
}

void PreparaAplicacao()
{
    QApplication::setApplicationName(QStringLiteral("Receituário Médico Geral"));
    QGuiApplication::setDesktopFileName(QStringLiteral("receituario"));
    // Dates, numbers and the toolkit's texts follow the regional settings.
    const QLocale idioma = LocaleDoSistema();
    QLocale::setDefault(idioma);
    InstalaTraducoesToolkit(idioma);
}
