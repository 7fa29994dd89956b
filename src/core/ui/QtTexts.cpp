#include "QtTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <clocale>

void InstallQtTexts()
{
    static QTranslator *texts = nullptr;
    if (texts)
        return;
    texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(QStringLiteral(":/i18n/qtbase_vi.qm")))
        QCoreApplication::installTranslator(texts);
}

VietnameseDates::VietnameseDates()
{
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    m_had = qEnvironmentVariableIsSet("LC_TIME");
    m_before = qgetenv("LC_TIME");
    m_set = qputenv("LC_TIME", "vi_VN.UTF-8");
}

void VietnameseDates::settle()
{
    if (!m_set)
        return;
    m_set = false;
    (void)QLocale::system(); // read now, while LC_TIME says so
    if (m_had)
        qputenv("LC_TIME", m_before);
    else
        qunsetenv("LC_TIME");
    // The application object set the C library's locale from the changed
    // LC_TIME, which it may not have: all of it again, as the computer has it.
    std::setlocale(LC_ALL, "");
}
