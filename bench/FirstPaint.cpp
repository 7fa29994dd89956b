// A hand for the bench in the real program: a Qt generic plugin loaded into
// bin/dayhoc (QT_QPA_GENERIC_PLUGINS=dayhocfirstpaint) that ends the process
// as soon as the main window has painted itself once, so that the process's
// whole life is its start to the first painted main window.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWidget>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && watched->objectName() == QLatin1String("FrmMain"))
            // Once this paint is done: the next turn of the event loop.
            QMetaObject::invokeMethod(this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class FirstPaintPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaint.json")
public:
    QObject *create(const QString &, const QString &) override
    {
        auto *watch = new FirstPaint;
        QCoreApplication::instance()->installEventFilter(watch);
        return watch;
    }
};

#include "FirstPaint.moc"
