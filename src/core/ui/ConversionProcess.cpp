/*
 * Builds the callable that runs the conversion tool as a child process and sorts its outcome into
 * a list of refusals, an empty list for success, or an AppError. The tests run in a fixed order:
 * the tool must be executable, the run itself must not have failed, then the exit code is judged,
 * and last the new file must hold the expected tables.
 */
#include "ConversionProcess.h"

#include "AppError.h"
#include "Integrity.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace ConversionProcess {

OldDatabase::Converter converter(const QString &toolPath, Limits limits)
{
    // The path and limits are captured by value because the callable outlives this call's
    // parameters.
    return [toolPath, limits](const QString &oldFile, const QString &newFile) {
        const QString file = QFileInfo(oldFile).fileName();
        if (!QFileInfo(toolPath).isExecutable())
            throw AppError(ErrorNumber::ProgramNotFound,
                           QStringLiteral("Không chuyển được %1: không tìm thấy chương trình chuyển đổi %2")
                               .arg(file, QDir::toNativeSeparators(toolPath)));
        const QStringList arguments{QStringLiteral("import-mdb"), oldFile, newFile, QStringLiteral("--refusals-only")};
        const auto watch = [&](const std::function<void()> &stop) {
            // A range of 0 to 0 makes the bar a busy indicator, as no amount of progress is known
            // here.
            auto progress = std::make_unique<QProgressDialog>(QStringLiteral("Đang chuyển %1 sang dạng mới…").arg(file),
                                                              QStringLiteral("Dừng"), 0, 0);
            progress->setObjectName(QStringLiteral("ConversionProgress"));
            progress->setWindowTitle(QStringLiteral("Cơ sở dữ liệu cũ"));
            progress->setAccessibleName(QStringLiteral("Đang chuyển cơ sở dữ liệu cũ"));
            progress->setMinimumDuration(0);
            // The dialog is also the context object of the connection, so the link to stop ends
            // when the dialog is destroyed.
            QObject::connect(progress.get(), &QProgressDialog::canceled, progress.get(), stop);
            progress->show();
            return std::unique_ptr<QObject>(std::move(progress));
        };
        const ConversionChild::Outcome outcome = ConversionChild::run(toolPath, arguments, limits, watch);
        QString log;
        const QString why = ConversionChild::failure(outcome, limits, toolPath, arguments, oldFile, &log);
        const auto fail = [&](const QString &reason) {
            throw AppError(ErrorNumber::DatabaseError, ConversionChild::failureText(file, reason, log));
        };
        if (!why.isEmpty())
            fail(why);
        // Code 3 counts as a result only if the output has a nonblank line: "a\n\n b\n" returns
        // the two entries "a" and "b". With no such line it falls through and is reported as an
        // error like other nonzero codes.
        if (outcome.code == 3) {
            QStringList refused;
            for (const QByteArray &line : outcome.output.split('\n'))
                if (!line.trimmed().isEmpty())
                    refused << QString::fromUtf8(line.trimmed());
            if (!refused.isEmpty())
                return refused;
        }
        if (outcome.code != 0) {
            const QString word = ConversionChild::lastWord(outcome.errors);
            fail(word.isEmpty() ? QStringLiteral("chương trình chuyển đổi báo lỗi %1").arg(outcome.code) : word);
        }
        // A child that says it is done has still to have made a database of ours.
        if (!QFileInfo(newFile).isFile() || !Integrity::tableProblems(newFile).isEmpty())
            fail(QStringLiteral("tệp mới không đủ các bảng"));
        // An empty list tells the caller that nothing was refused.
        return QStringList();
    };
}

} // namespace ConversionProcess
