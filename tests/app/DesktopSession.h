/*
 * Builds a private desktop in steps, each of which supplies what the next one needs: the X server
 * prints its display number, the bus started on that display prints its address, and the input
 * method is started with both. The environment gathered on the way is kept in m_env and handed to
 * the caller, whose program then types inside the session. Call missing() first to learn whether
 * the machine has the parts, then start(); stop() runs on failure and on destruction. Every
 * long-running child belongs to m_processes, whose order of starting decides the order of ending.
 */
#pragma once

// A desktop session of the test's own for typing through a real input method:
// an X server (Xvfb) on a free display, a D-Bus session bus on a Unix socket in
// a temporary folder (no service files, so nothing starts behind the test's
// back), temporary XDG folders, and the input method's daemon with Unikey in
// Telex. The test program runs itself again inside it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

class DesktopSession {
public:
    enum class Kind { Fcitx, IBus };
    enum class Style { Telex, Vni };

    explicit DesktopSession(Kind kind, Style style = Style::Telex) : m_kind(kind), m_style(style) {}
    // The destructor's body runs before the members go, so the daemons have been ended by the time
    // m_dir removes the folder they work in.
    ~DesktopSession() { stop(); }

    // Where the session's parts are missing: the packages to install, or empty.
    QString missing() const
    {
        QStringList gone;
        // Each failed check adds its package, and the checks go on, so one run names everything to
        // install: without Xvfb and xdotool the answer is "xvfb, xdotool".
        const auto need = [&](bool there, const char *package) {
            if (!there)
                gone << QLatin1String(package);
        };
        const auto program = [](const char *name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); };
        // Asked of the Qt this test runs with, since that is where its plugins are looked for; a
        // plugin installed for another Qt would not be loaded.
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforminputcontexts/");
        need(program("Xvfb"), "xvfb");
        need(program("xdotool"), "xdotool");
        need(program("dbus-daemon"), "dbus");
        need(QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so")),
             "qt6-qpa-plugins");
        if (m_kind == Kind::Fcitx) {
            need(program("fcitx5") && program("fcitx5-remote"), "fcitx5");
            need(QFile::exists(QStringLiteral("/usr/share/fcitx5/inputmethod/unikey.conf")), "fcitx5-unikey");
            need(QFile::exists(plugins + QStringLiteral("libfcitx5platforminputcontextplugin.so")), "fcitx5-frontend-qt6");
        } else {
            need(program("ibus-daemon") && program("ibus"), "ibus");
            need(QFile::exists(QStringLiteral("/usr/share/ibus/component/unikey.xml")), "ibus-unikey");
            need(QFile::exists(plugins + QStringLiteral("libibusplatforminputcontextplugin.so")), "libqt6gui6");
        }
        return gone.join(QStringLiteral(", "));
    }

    // Starts everything and waits until the input method answers; the
    // environment for the program that types, or an error text in why.
    QProcessEnvironment start(QString *why)
    {
        if (!m_dir.isValid())
            return failed(why, QStringLiteral("no temporary folder"));
        for (const char *sub : {"config", "data", "cache", "runtime", "home"})
            QDir(m_dir.path()).mkpath(QLatin1String(sub));
        // Mode 0700, which the XDG rules ask of a runtime folder. The bus socket lies in it too.
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // With -displayfd 1 the server picks a free display itself and prints the number on its
        // standard output once it is ready, so parallel runs do not fight over a fixed one.
        QProcess *x = launch(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                             QProcessEnvironment::systemEnvironment());
        const QString display = firstLine(x, 20000);
        if (display.isEmpty())
            return failed(why, QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(x->readAllStandardError()));
        // From "99" comes DISPLAY=:99. Everything started from here on gets m_env, not the user's
        // own environment.
        m_env = baseEnvironment(QLatin1Char(':') + display);

        writeFile(QStringLiteral("bus.conf"), busConfig().toUtf8());
        // Without --nofork the daemon could leave this QProcess behind, and stop() would no longer
        // reach it.
        QProcess *bus = launch(QStringLiteral("dbus-daemon"),
                               {"--config-file=" + path("bus.conf"), "--nofork", "--print-address=1"}, m_env);
        const QString address = firstLine(bus, 20000);
        if (address.isEmpty())
            return failed(why, QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus->readAllStandardError()));
        // Must be set before the input method starts: the daemon, the commands that question it
        // and the typing program have to meet on the same bus.
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);

        if (m_kind == Kind::Fcitx) {
            QDir(path("config")).mkpath(QStringLiteral("fcitx5"));
            // Written before fcitx5 starts, as it reads its profile then. The group is called
            // Telex in both styles; that is just a label, and unikey.conf below chooses between
            // Telex and VNI.
            writeFile(QStringLiteral("config/fcitx5/profile"), "[Groups/0]\nName=Telex\nDefault Layout=us\nDefaultIM=unikey\n\n"
                                                               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                                               "[Groups/0/Items/1]\nName=unikey\nLayout=\n\n"
                                                               "[GroupOrder]\n0=Telex\n");
            // Unikey is active from the start and its state is shared by all windows, so no
            // switching key has to be pressed before typing.
            writeFile(QStringLiteral("config/fcitx5/config"), "[Behavior]\nActiveByDefault=True\nShareInputState=All\n");
            QDir(path("config")).mkpath(QStringLiteral("fcitx5/conf"));
            writeFile(QStringLiteral("config/fcitx5/conf/unikey.conf"),
                      m_style == Style::Vni ? "InputMethod=VNI\n" : "InputMethod=Telex\n");
            launch(QStringLiteral("fcitx5"), {"--disable=all", "--enable=unikey,xcb,dbus,dbusfrontend,keyboard"}, m_env);
            // Early tries find no daemon and get an empty or different answer, which counts as not
            // ready yet. The wait ends when the current input method is Unikey itself, not merely
            // when the daemon runs.
            if (!pollUntil([&] { return output(QStringLiteral("fcitx5-remote"), {"-n"}) == QLatin1String("unikey"); }))
                return failed(why, QStringLiteral("fcitx5 did not answer with Unikey"));
            m_env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("fcitx"));
        } else {
            // ibus-unikey reads its settings through GSettings: a key file of the session's own.
            QDir(path("config")).mkpath(QStringLiteral("glib-2.0/settings"));
            writeFile(QStringLiteral("config/glib-2.0/settings/keyfile"),
                      m_style == Style::Vni ? "[org/freedesktop/ibus/engine/unikey]\ninput-method='vni'\n"
                                            : "[org/freedesktop/ibus/engine/unikey]\ninput-method='telex'\n");
            // Replaces the "memory" backend of baseEnvironment, which would not read the key file.
            // The file is found through XDG_CONFIG_HOME.
            m_env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
            launch(QStringLiteral("ibus-daemon"),
                   {"--panel=disable", "--emoji-extension=disable", "--config=disable", "--cache=none"}, m_env);
            // "ibus engine NAME" also sets the keyboard layout, which Xvfb may refuse; the engine is what counts.
            if (!pollUntil([&] {
                    // Asked for again on each try, since a request made before the daemon is up is
                    // lost. Its result is ignored; the question on the next line decides.
                    output(QStringLiteral("ibus"), {"engine", "Unikey"});
                    return output(QStringLiteral("ibus"), {"engine"}) == QLatin1String("Unikey");
                }))
                return failed(why, QStringLiteral("ibus-daemon did not take the Unikey engine"));
            m_env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("ibus"));
        }
        // Set last, for the typing program: it must open real X windows to receive keys, even when
        // the test itself was started with another platform.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return m_env;
    }

    // Ends the daemons, the bus and the X server, newest first.
    void stop()
    {
        // The input method needs the bus and the X server, so it goes before them. Each process
        // gets 5 seconds to end by itself before it is killed.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            QProcess &p = **it;
            if (p.state() == QProcess::NotRunning)
                continue;
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
        // Deletes the QProcess objects, so pointers got from launch() end here. A second stop()
        // finds an empty list and does nothing.
        m_processes.clear();
    }

private:
    QString path(const char *name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }

    QProcessEnvironment failed(QString *why, const QString &text)
    {
        *why = text;
        // The text was put together before this call, so it may quote the error output of a
        // process that stop() now deletes. The caller tells failure by *why, which a successful
        // start leaves untouched.
        stop();
        return {};
    }

    QProcessEnvironment baseEnvironment(const QString &display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These would lead programs to the user's own display, bus or input method instead of the
        // session's.
        for (const char *name : {"WAYLAND_DISPLAY", "XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE", "IBUS_ADDRESS",
                                 "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        return env;
    }

    QString busConfig() const
    {
        // A session bus lets a program take a name only where the policy allows it; own="*" lets
        // the input method claim its names. %1 becomes the socket's path in the runtime folder.
        return QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
            .arg(path("runtime") + QStringLiteral("/bus"));
    }

    void writeFile(const QString &relative, const QByteArray &content) const
    {
        // Opening does not create folders, so the caller makes them with mkpath first.
        QFile f(QDir(m_dir.path()).filePath(relative));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }

    QProcess *launch(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        // Held by pointer, so the returned address stays good when later launches make the vector
        // grow.
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess *p = m_processes.back().get();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(m_dir.path());
        p->start(program, args);
        // A program that cannot start is not reported here: firstLine() then sees it is not
        // running and returns an empty text, and start() fails on that.
        p->waitForStarted(10000);
        return p;
    }

    // The first line a process prints (a display number, a bus address).
    static QString firstLine(QProcess *p, int ms)
    {
        QElapsedTimer t;
        t.start();
        QByteArray seen;
        // Waits in slices of 200 ms, so a process that dies early is noticed long before the time
        // is up.
        while (!seen.contains('\n') && t.elapsed() < ms && p->state() == QProcess::Running) {
            p->waitForReadyRead(200);
            seen += p->readAllStandardOutput();
        }
        // Without a newline indexOf gives -1 and left(-1) is empty, so half a number is not taken
        // for a display. "99\n" gives "99".
        return QString::fromLocal8Bit(seen.left(seen.indexOf('\n'))).trimmed();
    }

    QString output(const QString &program, const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, args);
        // Also false when the program could not be started. The empty answer matches no engine
        // name, so the polls in start() simply try again.
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    template <class F>
    static bool pollUntil(F &&ready, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        // The clock is read between tries, not during one: the ibus check runs two commands of up
        // to 10 seconds each and can pass the limit by that much.
        while (t.elapsed() < ms) {
            if (ready())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    Kind m_kind;
    Style m_style;
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
