#include "SingleInstance.h"

#include "ProgramLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace {

QString serverNameFor(const QString &folder)
{
    const QByteArray key = QDir(folder).canonicalPath().toUtf8();
    return QStringLiteral("dayhoc-%1").arg(
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24)));
}

// Whether the lock's owner, a program on this computer, is no longer running.
bool ownerHasEnded(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent),
      m_serverName(serverNameFor(programFolder)),
      m_lock(std::make_unique<QLockFile>(ProgramLock::pathIn(programFolder)))
{
    // A running program holds its lock for days: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    // A folder where no lock can be written cannot hold a database that takes
    // writes either; the start goes on and the database says what is wrong.
    if (!m_first && m_lock->error() != QLockFile::LockFailedError)
        m_first = true;
    // A lock left by a program that has ended, in a folder this account may not
    // write (the shared folder, for an account outside its group): nobody runs
    // there, and the lock cannot be taken over. The start goes on as in a folder
    // where no lock can be written, rather than send the user to a window that
    // is not there.
    if (!m_first && ownerHasEnded(*m_lock) && !QFileInfo(programFolder).isWritable())
        m_first = true;
    if (!m_first)
        return;
    m_server = new QLocalServer(this);
    // A socket left by a crashed program would keep the name taken.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName)) {
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                socket->disconnectFromServer();
                emit comeForwardRequested();
            }
        });
    }
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool SingleInstance::askRunningToComeForward() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(500))
        return false;
    socket.disconnectFromServer();
    return true;
}

QString SingleInstance::refusalText()
{
    return QStringLiteral("Chương trình đang chạy trong thư mục này; hãy dùng cửa sổ đang mở.");
}

void BringForward(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showMaximized();
    window->show();
    window->raise();
    window->activateWindow();
}
