/*
 * Loads and installs the translator once; the static pointer makes later calls return at once,
 * even after a failed load.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

void InstallQtTexts()
{
    static QTranslator *texts = nullptr;
    if (texts)
        return;
    texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(QStringLiteral(":/i18n/qtbase_vi.qm")))
        QCoreApplication::installTranslator(texts);
}
