#include "WaitNotice.h"

#include "WriteTurn.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

QPointer<QLabel> &line()
{
    static QPointer<QLabel> label;
    return label;
}

QWidget *windowToShowIn()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && !window->isMinimized())
            return window;
    }
    return nullptr;
}

} // namespace

namespace WaitNotice {

QString text()
{
    return QStringLiteral("Cơ sở dữ liệu bận, đang chờ lượt ghi…");
}

void install()
{
    WriteTurn::setWaitNotice(&show);
}

void show(bool waiting)
{
    QPointer<QLabel> &label = line();
    if (!waiting) {
        if (label)
            label->hide();
        return;
    }
    QWidget *window = windowToShowIn();
    if (!window)
        return;
    if (!label || label->window() != window) {
        delete label;
        label = new QLabel(text(), window);
        label->setObjectName(QStringLiteral("lblDangCho"));
        label->setAccessibleName(text());
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Panel);
        label->setMargin(4);
    }
    label->adjustSize();
    label->move(8, std::max(0, window->height() - label->height() - 8));
    label->show();
    label->raise();
    label->repaint();
}

} // namespace WaitNotice
