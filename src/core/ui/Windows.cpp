/*
 * Keeps two tables by window name: factories that can build a window, and guarded pointers to the
 * windows now loaded. touch looks in the second, falls back on the first, and hands a new window
 * to adopt, which ties its entry to the window's lifetime.
 */
#include "Windows.h"

#include "AppError.h"
#include "WindowRules.h"

namespace {

QHash<QString, Windows::Factory> &factories()
{
    static QHash<QString, Windows::Factory> f;
    return f;
}

QHash<QString, QPointer<QWidget>> &loaded()
{
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}

} // namespace

namespace Windows {

void registerFactory(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool hasFactory(const QString &name)
{
    return factories().contains(name);
}

QWidget *find(const QString &name)
{
    auto it = loaded().find(name);
    if (it == loaded().end())
        return nullptr;
    // An accepted close clears delete-on-close and defers the deletion: such a
    // window is already unloaded, and the next touch must start a fresh one.
    if (!*it || !(*it)->testAttribute(Qt::WA_DeleteOnClose)) {
        loaded().erase(it);
        return nullptr;
    }
    return it->data();
}

void adopt(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    KeepWindowRules(window);
    const QString name = window->objectName();
    loaded().insert(name, window);
    // The name is captured by value because the window is being destroyed when this runs. Only a
    // null entry is erased: a new window under the same name keeps its entry.
    QObject::connect(window, &QObject::destroyed, [name] {
        auto it = loaded().find(name);
        if (it != loaded().end() && it->isNull())
            loaded().erase(it);
    });
}

QWidget *touch(const QString &name)
{
    if (QWidget *w = find(name))
        return w;
    auto it = factories().constFind(name);
    if (it == factories().cend())
        throw AppError(ErrorNumber::WindowUnavailable,
                       QStringLiteral("Cửa sổ %1 chưa có trong chương trình này").arg(name));
    QWidget *w = (*it)();
    // adopt files the window under its object name, so the name must be set first.
    w->setObjectName(name);
    adopt(w);
    return w;
}

void closeAll()
{
    // Works on a copy, since a deletion runs the destroyed handler, which erases from the table;
    // the guarded pointers skip windows deleted along with another.
    const auto windows = loaded().values();
    for (const QPointer<QWidget> &w : windows) {
        if (w)
            delete w.data();
    }
    loaded().clear();
}

} // namespace Windows
