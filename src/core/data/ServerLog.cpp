/*
 * Records server failures in a size-limited text log and turns the English wording of connection
 * errors into Vietnamese reasons. The two halves share no state: the log takes text as it comes,
 * while the reasons are found by searching the message for known words.
 */
#include "ServerLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// One older log is kept beside the current one; a room's log never grows past
// about twice this.
constexpr qint64 logLimit = 1024 * 1024;
} // namespace

namespace ServerLog {

QString fileName()
{
    return QStringLiteral("dayhoc-may-chu.log");
}

void write(const QString &server, const QString &text)
{
    const QString path = QDir::current().filePath(fileName());
    // The size is checked before the append, so the file can pass the limit by one entry. A
    // missing file has size 0 and is not renamed. The old ".1" is removed first because
    // QFile::rename does not overwrite.
    if (QFileInfo(path).size() > logLimit) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // Keeps an entry on one line: "ERROR: a\nDETAIL: b\n" becomes "ERROR: a | DETAIL: b".
    QString line = text.trimmed();
    line.replace(QLatin1Char('\n'), QLatin1String(" | "));
    // The three texts go in through a single arg call, so a "%1" inside the server's message is
    // not taken for a placeholder.
    file.write(QStringLiteral("%1 %2: %3\n")
                   .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), server, line)
                   .toUtf8());
}

} // namespace ServerLog

namespace ServerReason {

// The first match wins, so the order of the tests matters. "no pg_hba.conf entry for host ..., SSL
// off" also holds "ssl" and must meet the pg_hba.conf test first. "the database system is starting
// up" passes the database test because that one also needs "does not exist".
QString ofConnectFailure(const QString &libpqText)
{
    const QString t = libpqText.toLower();
    if (t.contains(QLatin1String("password")) || t.contains(QLatin1String("authentication")))
        return QStringLiteral("máy chủ không nhận tên người dùng hoặc mật khẩu (xem tệp .pgpass của người dùng)");
    // Of two servers named (host=a,b target_session_attrs=read-write), one
    // gone and the standby not yet made the primary.
    if (t.contains(QLatin1String("read-only")) || t.contains(QLatin1String("hot standby")))
        return QStringLiteral("không máy chủ nào nhận ghi (máy chủ dự phòng chưa được chuyển thành máy chủ chính)");
    if (t.contains(QLatin1String("role")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("máy chủ không có người dùng đã ghi");
    if (t.contains(QLatin1String("database")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("máy chủ không có cơ sở dữ liệu đã ghi");
    if (t.contains(QLatin1String("too many clients")) || t.contains(QLatin1String("connection slots")))
        return QStringLiteral("máy chủ đã nhận đủ số kết nối nó cho phép");
    if (t.contains(QLatin1String("pg_hba.conf")))
        return QStringLiteral("máy chủ không cho máy này kết nối (pg_hba.conf)");
    if (t.contains(QLatin1String("starting up")) || t.contains(QLatin1String("shutting down")) ||
        t.contains(QLatin1String("recovery")))
        return QStringLiteral("máy chủ đang khởi động hoặc đang tắt");
    if (t.contains(QLatin1String("ssl")))
        return QStringLiteral("không lập được kết nối mã hoá (SSL) với máy chủ");
    if (t.contains(QLatin1String("timeout")))
        return QStringLiteral("máy chủ không trả lời");
    return QStringLiteral("máy chủ không trả lời hoặc không nhận kết nối");
}

// Takes the first quoted name when there are several: null value in column "ten" of relation
// "dayhoc_tep" gives ten. Without a match the result is an empty string.
QString quotedName(const QString &serverText)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    return quoted.match(serverText).captured(1);
}

} // namespace ServerReason
