#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Every window exists at most once: touching it creates it (running its load
// step), closing it destroys it, and the next touch starts from its design state.
// Windows of other subsystems are reached by name through the factory each
// subsystem registers, so that no folder needs the headers of one above it.
namespace Windows {

using Factory = std::function<QWidget *()>;

void registerFactory(const QString &name, Factory factory);
bool hasFactory(const QString &name);

// The loaded window of that name, or nullptr.
QWidget *find(const QString &name);

// The window of that name, created through its factory if not loaded. Throws
// AppError when no subsystem provides it.
QWidget *touch(const QString &name);

// Adopts a window made by the caller: it is forgotten once destroyed.
void adopt(QWidget *window);

template <class W>
W *find()
{
    return qobject_cast<W *>(find(QString::fromLatin1(W::staticMetaObject.className())));
}

// Typed touch for windows whose class the caller knows.
template <class W>
W *get()
{
    const QString name = QString::fromLatin1(W::staticMetaObject.className());
    if (W *w = qobject_cast<W *>(find(name)))
        return w;
    W *w = new W;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    adopt(w);
    return w;
}

// Closes and forgets every window (tests, and the exit command).
void closeAll();

} // namespace Windows
