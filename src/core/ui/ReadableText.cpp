#include "ReadableText.h"

#include <QList>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

void makeReadable(QWidget *widget);

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &text, const QColor &background, double ratio)
{
    if (ContrastRatio(text, background) >= ratio)
        return text;
    const QColor end = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                  : QColor(Qt::white);
    // The least change that reads: halve the way until the step is below one shade.
    double low = 0;
    double high = 1;
    for (int i = 0; i < 16; ++i) {
        const double mid = (low + high) / 2;
        if (ContrastRatio(mix(text, end, mid), background) >= ratio)
            high = mid;
        else
            low = mid;
    }
    QColor result = mix(text, end, high);
    // Rounding to whole shades may fall just short: go on one shade at a time.
    for (int i = 0; i < 8 && ContrastRatio(result, background) < ratio; ++i)
        result = mix(result, end, 0.05);
    return result;
}

void MakeDisabledTextReadable(QWidget *window)
{
    if (!window)
        return;
    // The window, and each of its controls that has colours of its own (a grey
    // toolbar, a coloured frame): the others take theirs from the window.
    QList<QWidget *> owners{window};
    const auto controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls)
        if (control->testAttribute(Qt::WA_SetPalette))
            owners << control;
    for (QWidget *owner : owners)
        makeReadable(owner);
}

namespace {

void makeReadable(QWidget *widget)
{
    QPalette pal = widget->palette();
    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::ButtonText, QPalette::Button},
                 {QPalette::Text, QPalette::Base},
                 // Labels and check boxes stand on the window, whatever their role.
                 {QPalette::ButtonText, QPalette::Window},
                 {QPalette::Text, QPalette::Window}};
    bool changed = false;
    for (const auto &pair : pairs) {
        const QColor background = pal.color(QPalette::Disabled, pair.background);
        const QColor text = pal.color(QPalette::Disabled, pair.text);
        const QColor readable = ReadableOn(text, background, DisabledTextContrast);
        if (readable != text) {
            pal.setColor(QPalette::Disabled, pair.text, readable);
            changed = true;
        }
    }
    if (changed || widget->isWindow())
        widget->setPalette(pal);
}

} // namespace
