/*
 * Replaces a Jet file at the database's path with a converted file at the same path, once the user
 * agrees. offerConversion() has the converter write to a free name beside the old file, and swaps
 * the two by renaming only when no value was refused. A missing converter, a No or a refused value
 * ends in a notice and false; an AppError removes the converted file and is reported.
 * setConverter() has to run before the offer, or the old file is only explained.
 */
#include "OldDatabase.h"

#include "AppError.h"
#include "Database.h"
#include "ErrorTrap.h"
#include "JetFile.h"
#include "Messages.h"
#include "WaitPointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

namespace OldDatabase {

namespace {

Converter &converter()
{
    // Made on first use and empty until setConverter() fills it; offerConversion() tests for that.
    static Converter c;
    return c;
}

// A free name beside the database: base + suffix + number + ".mdb".
QString freeName(const QString &databaseName, const QString &suffix)
{
    const QFileInfo info(databaseName);
    const QDir folder = info.absoluteDir();
    const QString base = info.completeBaseName();
    for (int n = 1;; ++n) {
        // Only the last extension is dropped and the first try has no number: Lop.1.mdb with
        // suffix "new" gives Lop.1.new.mdb, then Lop.1.new2.mdb.
        const QString name = QStringLiteral("%1.%2%3.mdb").arg(base, suffix, n == 1 ? QString() : QString::number(n));
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
}

QString questionText(const QString &file, const QString &kept)
{
    return QStringLiteral("Tệp %1 là cơ sở dữ liệu của chương trình cũ.\n"
                          "Chuyển nó sang dạng mới để mở?\n"
                          "Tệp cũ được giữ lại bên cạnh với tên %2.")
        .arg(file, kept);
}

QString laterText(const QString &file)
{
    return QStringLiteral("Chương trình chưa mở được %1 vì đó là cơ sở dữ liệu của chương trình cũ.\n"
                          "Hãy khởi động lại chương trình và chọn \"Có\" để chuyển nó sang dạng mới.")
        .arg(file);
}

// The converter names a damaged table as "bảng T (hỏng)", a refused value as
// "bảng T, dòng R, cột C".
QString refusedText(const QString &file, const QStringList &refused)
{
    const QString damagedMark = QStringLiteral(" (hỏng)");
    QStringList tables;
    QStringList values;
    for (const QString &place : refused) {
        if (place.endsWith(damagedMark)) {
            // "bảng A B (hỏng)" is cut to "bảng A B"; taking everything after the first blank
            // gives "A B", so a table name with blanks stays whole.
            const QString table = place.chopped(damagedMark.size()).section(u' ', 1);
            if (!tables.contains(table))
                tables << table;
        }
        else
            values << place;
    }
    QStringList what;
    if (!tables.isEmpty())
        what << QStringLiteral("tệp cũ bị hỏng ở bảng %1").arg(tables.join(QStringLiteral(", ")));
    if (!values.isEmpty())
        what << QStringLiteral("%1 giá trị không đưa sang được, thứ nhất ở %2").arg(values.size()).arg(values.first());
    // Both texts go in with one arg() call, so a "%1" inside a file or table name is not taken for
    // a placeholder.
    QString text = QStringLiteral("Không chuyển được %1: %2.\nTệp cũ vẫn như trước. ").arg(file, what.join(QStringLiteral("; ")));
    // The system password never comes across without its row: a new file's
    // empty one would open authoring to everyone.
    const bool system = std::any_of(refused.cbegin(), refused.cend(),
                                    [](const QString &place) { return place.startsWith(QStringLiteral("bảng QLHeThong")); });
    // Here the command that accepts losses is not offered.
    if (system)
        return text + QStringLiteral("Mật khẩu hệ thống trong tệp cũ không đọc được, nên tệp này không chuyển được.");
    return text + QStringLiteral("Có thể chuyển phần còn lại bằng lệnh\n"
                                 "dayhoc-tool import-mdb %1 TỆP_MỚI.mdb --accept-losses")
                      .arg(file);
}

} // namespace

void setConverter(Converter c)
{
    converter() = std::move(c);
}

QString keptName(const QString &databaseName)
{
    return QFileInfo(freeName(databaseName, QStringLiteral("old"))).fileName();
}

bool offerConversion(const QString &databaseName)
{
    if (!IsJetFile(databaseName))
        return true;
    const QString file = QFileInfo(databaseName).fileName();
    // Chosen before the question, so that the name the user agrees to is the one the file gets.
    const QString kept = QFileInfo(databaseName).absoluteDir().filePath(keptName(databaseName));
    if (!converter()
        || !Messages::ask(questionText(file, QFileInfo(kept).fileName()), QStringLiteral("Cơ sở dữ liệu cũ"))) {
        Messages::notice(laterText(file));
        return false;
    }
    const QString converted = freeName(databaseName, QStringLiteral("new"));
    try {
        // The inner block ends the wait pointer's life before a message box can open.
        QStringList refused;
        {
            const WaitPointer hourglass;
            refused = converter()(databaseName, converted);
        }
        if (!refused.isEmpty()) {
            Messages::notice(refusedText(file, refused));
            return false;
        }
        // The old file goes aside first: it is never deleted, and the new one
        // never takes a place that holds a file.
        if (!QFile::rename(databaseName, kept))
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Không đổi được tên %1 thành %2").arg(file, QFileInfo(kept).fileName()));
        // When the second rename fails, the old file gets its own name back, so that the
        // database's path is not left empty.
        if (!QFile::rename(converted, databaseName)) {
            QFile::rename(kept, databaseName);
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không đặt được tệp mới vào chỗ %1").arg(file));
        }
    } catch (const AppError &e) {
        // Closed before it is removed, since some systems refuse to delete an open file. The name
        // was free when chosen, so this removes the attempt's own output and not an earlier file.
        Database::close(converted);
        QFile::remove(converted);
        QFile::remove(converted + QStringLiteral("-journal"));
        ReportError(e);
        return false;
    }
    return true;
}

} // namespace OldDatabase
