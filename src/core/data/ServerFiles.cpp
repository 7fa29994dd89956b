/*
 * Keeps a server's pictures and report files in step with a local folder, using the table
 * dayhoc_tep and SHA-256 checksums. Going up, a file's bytes and checksum are stored together in
 * one row per name, in a transaction. Coming down, the stored checksum is compared with that of
 * the local copy, and the bytes are written only where the two differ. Both directions pass names
 * through the same filter, so a name one side skips is skipped by the other.
 */
#include "ServerFiles.h"

#include "AppError.h"
#include "Database.h"
#include "FileWriter.h"
#include "Server.h"
#include "Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The isFile test is needed because bytesOf gives empty bytes for a missing file too, which would
// match the checksum of a stored empty file.
bool holds(const QString &path, const QString &checksum)
{
    return QFileInfo(path).isFile() && ServerFiles::checksumOf(bytesOf(path)) == checksum;
}

// Relies on `ten` being unique: a second file of the same name replaces the bytes and checksum of
// the first. Both come from the same `bytes`, so they agree in the row.
void upsert(QSqlDatabase &db, const QString &name, const QByteArray &bytes)
{
    const QString sql = QStringLiteral("INSERT INTO dayhoc_tep (ten, noi_dung, tong_kiem) VALUES (?, ?, ?) "
                                       "ON CONFLICT (ten) DO UPDATE SET noi_dung = EXCLUDED.noi_dung, "
                                       "tong_kiem = EXCLUDED.tong_kiem");
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(name);
    q.addBindValue(bytes);
    q.addBindValue(ServerFiles::checksumOf(bytes));
    if (!q.exec())
        Database::raise(q.lastError(), sql);
}

} // namespace

namespace ServerFiles {

bool carried(const QString &name)
{
    static const QStringList kinds{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("png"),
                                   QStringLiteral("gif"), QStringLiteral("rpt")};
    // Names are joined to a folder path later, so one with a separator could lead out of it. The
    // suffix is what follows the last dot, in any case: "Hinh.1.JPG" is carried, ".png" is not.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
        return false;
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

QString checksumOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString localPath(const QString &database, const QString &name)
{
    const QString path = QDir(Database::folderOf(database)).filePath(name);
    if (!Server::isServer(database) || !carried(name))
        return path;
    try {
        QSqlDatabase db = Database::connection(database);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT tong_kiem FROM dayhoc_tep WHERE ten = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return path;
        const QString checksum = q.value(0).toString();
        // Ends the first result before the same connection runs the next query.
        q.finish();
        if (holds(path, checksum))
            return path;
        QSqlQuery fetch(db);
        // Asks for the checksum just read: if another computer replaced the file in between, no
        // row comes back and the folder's copy stays until the next call.
        fetch.prepare(QStringLiteral("SELECT noi_dung FROM dayhoc_tep WHERE ten = ? AND tong_kiem = ?"));
        fetch.addBindValue(name);
        fetch.addBindValue(checksum);
        if (fetch.exec() && fetch.next())
            FileWriter::write(path, fetch.value(0).toByteArray());
    } catch (const AppError &) {
        // The folder's own copy, if any, is shown; the next write says what is wrong with the server.
    }
    return path;
}

void put(const QString &database, const QString &path)
{
    if (!Server::isServer(database) || !carried(QFileInfo(path).fileName()))
        return;
    Transaction t(database);
    QSqlDatabase db = t.connection();
    putWithin(db, path);
    t.commit();
}

void putWithin(QSqlDatabase &server, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (!carried(name))
        return;
    QFile f(path);
    // Unlike bytesOf, an unreadable file throws here; empty bytes would otherwise replace the
    // server's good copy.
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không đọc được tệp %1").arg(path));
    upsert(server, name, f.readAll());
}

int putFolder(QSqlDatabase &server, const QString &folder)
{
    int count = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!carried(name))
            continue;
        putWithin(server, dir.filePath(name));
        ++count;
    }
    return count;
}

QStringList bringAll(QSqlDatabase &server, const QString &folder)
{
    QStringList written;
    const QString sql = QStringLiteral("SELECT ten, noi_dung, tong_kiem FROM dayhoc_tep ORDER BY ten");
    QSqlQuery q(server);
    // Must be set before exec; rows are read once, in order, so Qt need not keep those already
    // passed.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        Database::raise(q.lastError(), sql);
    const QDir dir(folder);
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (!carried(name))
            continue;
        const QString path = dir.filePath(name);
        if (holds(path, q.value(2).toString()))
            continue;
        FileWriter::write(path, q.value(1).toByteArray());
        written << name;
    }
    return written;
}

} // namespace ServerFiles
