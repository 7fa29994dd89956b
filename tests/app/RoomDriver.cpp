// A hand for the real program in a process of its own: a Qt generic plugin the
// test loads into bin/dayhoc (QT_QPA_GENERIC_PLUGINS=dayhocroomdriver). It
// knows none of the program's code, only its windows' object names, as a
// person knows the screen. It writes what it sees, one line each, to the file
// DAYHOC_ROOM_DRIVER_OUT:
//   "box<TAB>title<TAB>text"   a message box (then answered with its default button)
//   "main"                     the main window is shown
//   "grid<TAB>cell<TAB>cell…"  a row of the grade table, after
//                              DAYHOC_ROOM_DRIVER_GRADES="subject|class" was chosen and built
// and "done" once the grade table has been read. With DAYHOC_ROOM_DRIVER_EXIT naming
// a file, it clicks the main window's exit button once the window is shown and
// the file exists (the test makes it when the moment has come).
// With DAYHOC_ROOM_DRIVER_HOLD_COPY=1, the day's copy of a database file never
// gets past its start: once the copy's new file is opened in backup/, the file
// Database.mdb is busy to every thread but the windows' (as if another program
// held it in a write), so the copy waits for it, step after step, however small
// the file, until the program stops it.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

namespace hold {

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
const sqlite3_io_methods *g_realMethods = nullptr;
sqlite3_io_methods g_heldMethods;
std::atomic<bool> g_copyStarted{false};

int lock(sqlite3_file *file, int level)
{
    const bool windowsThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (g_copyStarted && level == SQLITE_LOCK_SHARED && !windowsThread)
        return SQLITE_BUSY;
    return g_realMethods->xLock(file, level);
}

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !name || !(flags & SQLITE_OPEN_MAIN_DB) || !file->pMethods)
        return rc;
    const QFileInfo info(QString::fromUtf8(name));
    if (info.fileName().startsWith(QLatin1Char('.')) && info.absoluteDir().dirName() == QLatin1String("backup"))
        g_copyStarted = true;
    if (info.fileName() == QLatin1String("Database.mdb") && (!g_realMethods || file->pMethods == g_realMethods)) {
        if (!g_realMethods) {
            g_realMethods = file->pMethods;
            g_heldMethods = *g_realMethods;
            g_heldMethods.xLock = lock;
        }
        file->pMethods = &g_heldMethods;
    }
    return rc;
}

void install()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "dayhoc-room-hold";
    g_vfs.xOpen = open;
    sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace hold

class Driver : public QObject {
public:
    Driver()
        : m_grades(qEnvironmentVariable("DAYHOC_ROOM_DRIVER_GRADES")),
          m_exitWhen(qEnvironmentVariable("DAYHOC_ROOM_DRIVER_EXIT"))
    {
        if (qEnvironmentVariable("DAYHOC_ROOM_DRIVER_HOLD_COPY") == QLatin1String("1"))
            hold::install();
        m_out.setFileName(qEnvironmentVariable("DAYHOC_ROOM_DRIVER_OUT"));
        m_out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Driver::look);
        timer->start(100);
    }

private:
    void write(const QStringList &fields)
    {
        m_out.write(fields.join(QLatin1Char('\t')).replace(QLatin1Char('\n'), QLatin1String("\\n")).toUtf8() + '\n');
        m_out.flush();
    }

    static QWidget *shown(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // Clicks later, from the event loop: a click that opens a modal window
    // returns only when it closes, and the driver must go on looking meanwhile.
    static void clickLater(QAbstractButton *button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    void look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || box->property("dayhocAnswered").toBool())
                continue;
            box->setProperty("dayhocAnswered", true);
            write({QStringLiteral("box"), box->windowTitle(), box->text()});
            if (QAbstractButton *button = box->defaultButton() ? static_cast<QAbstractButton *>(box->defaultButton()) : box->buttons().value(0))
                clickLater(button);
        }
        QWidget *main = shown(QStringLiteral("FrmMain"));
        if (main && !m_mainSeen) {
            m_mainSeen = true;
            write({QStringLiteral("main")});
        }
        if (main && !m_exitWhen.isEmpty() && !m_exitAsked && QFile::exists(m_exitWhen))
            if (auto *exit = main->findChild<QAbstractButton *>(QStringLiteral("SSC_Exit"))) {
                m_exitAsked = true;
                clickLater(exit);
            }
        if (m_grades.isEmpty() || !main || m_done)
            return;
        QWidget *table = shown(QStringLiteral("BangDiem"));
        if (!table) {
            if (!m_tableAsked)
                if (auto *button = main->findChild<QAbstractButton *>(QStringLiteral("Diem"))) {
                    m_tableAsked = true;
                    clickLater(button);
                }
            return;
        }
        auto *subject = table->findChild<QComboBox *>(QStringLiteral("Combo1"));
        auto *klass = table->findChild<QComboBox *>(QStringLiteral("Combo2"));
        auto *build = table->findChild<QAbstractButton *>(QStringLiteral("Command1"));
        auto *grid = table->findChild<QAbstractItemView *>(QStringLiteral("Grid"));
        if (!subject || !klass || !build || !grid)
            return;
        if (!m_built) {
            m_built = true;
            subject->setEditText(m_grades.section(QLatin1Char('|'), 0, 0));
            klass->setEditText(m_grades.section(QLatin1Char('|'), 1));
            clickLater(build);
            return;
        }
        const QAbstractItemModel *model = grid->model();
        if (!model)
            return;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row{QStringLiteral("grid")};
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->index(r, c).data().toString();
            write(row);
        }
        write({QStringLiteral("done")});
        m_done = true;
    }

    QFile m_out;
    const QString m_grades;
    const QString m_exitWhen;
    bool m_exitAsked = false;
    bool m_mainSeen = false;
    bool m_tableAsked = false;
    bool m_built = false;
    bool m_done = false;
};

} // namespace

class RoomDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "RoomDriver.json")
public:
    QObject *create(const QString &key, const QString &) override
    {
        return key.compare(QLatin1String("dayhocroomdriver"), Qt::CaseInsensitive) == 0 ? new Driver : nullptr;
    }
};

#include "RoomDriver.moc"
