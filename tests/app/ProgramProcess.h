#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real program, bin/dayhoc copied into a program folder with the tool beside
// it (it works in the folder it lives in and converts old files through the
// tool there), on the offscreen screen, with the test's hand in it
// (RoomDriver.cpp: every message box is answered with its default button; the
// main window's exit button is clicked once the file `exitWhen` names exists;
// with `holdDaysCopy`, the day's copy of a file waits until the program stops it).
class ProgramProcess {
public:
    ProgramProcess(const QString &folder, const QString &grades = QString(), const QString &exitWhen = QString(),
                   bool holdDaysCopy = false)
        : m_log(QDir(folder).filePath(QStringLiteral("driver-%1.log").arg(++s_count)))
    {
        for (const char *name : {"dayhoc", "dayhoc-tool", "dayhoc-tool-full"}) {
            const QString file = QDir(folder).filePath(QLatin1String(name));
            if (!QFile::exists(file))
                QFile::copy(QStringLiteral(DAYHOC_PROGRAM_DIR "/") + QLatin1String(name), file);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(DAYHOC_ROOM_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("dayhocroomdriver"));
        env.insert(QStringLiteral("DAYHOC_ROOM_DRIVER_OUT"), m_log);
        env.insert(QStringLiteral("DAYHOC_ROOM_DRIVER_GRADES"), grades);
        if (!exitWhen.isEmpty())
            env.insert(QStringLiteral("DAYHOC_ROOM_DRIVER_EXIT"), exitWhen);
        if (holdDaysCopy)
            env.insert(QStringLiteral("DAYHOC_ROOM_DRIVER_HOLD_COPY"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setWorkingDirectory(QStringLiteral("/"));
        m_process.start(QDir(folder).filePath(QStringLiteral("dayhoc")), {});
    }
    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // What the hand has seen so far, one line each.
    QStringList seen() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

private:
    static inline int s_count = 0;
    QString m_log;
    QProcess m_process;
};
