/*
 * Makes pt_BR the default locale, then loads Qt's own Portuguese translations from Qt's
 * translations folder and installs them on the application.
 */
#include "core/idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool instalarIdioma(QCoreApplication *app)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // Owned by the application: it must outlive every window.
    auto *qt = new QTranslator(app);
    if (!qt->load(brasil, QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted rather than installed; the default locale
        // set above stays.
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}
