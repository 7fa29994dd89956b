/*
 * Takes a subject's web export from the file question to the closing notice. The export is one
 * blocking call that reports its progress through a callback, and the report it returns supplies
 * the counts and warnings of the final text. An error thrown on the way goes straight to the
 * caller, so the notice appears only after an export that returned.
 */
#include "WebExportCommand.h"

#include "Database.h"
#include "Frm_CopyData.h"
#include "Messages.h"
#include "SaveFileName.h"
#include "WebExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

void ExportWebPackageCommand(QWidget *parent, const QString &databaseFile, const QString &subjectName, const QString &scorm)
{
    const QString suggested = QDir(Database::folderOf(databaseFile))
                                  .filePath(SaveFileName::FileStem(subjectName) + QStringLiteral(".zip"));
    const QString zipFile = SaveFileName::choose(parent, QStringLiteral("Xuất gói web"), suggested,
                                                 QStringLiteral("Gói web (*.zip)"));
    if (zipFile.isEmpty())
        return;
    // The null label leaves out the cancel button; the range 0 to 1 only serves until the first
    // callback brings the real total.
    QProgressDialog progress(QStringLiteral("Đang xuất môn %1...").arg(subjectName), QString(), 0, 1, parent);
    progress.setObjectName(QStringLiteral("Prg_XuatWeb"));
    progress.setWindowTitle(QStringLiteral("Xuất gói web"));
    progress.setAccessibleName(QStringLiteral("Tiến độ xuất gói web"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // A version name that is not recognised falls back to SCORM 1.2.
    const WebExportReport report = ExportWebPackage(databaseFile, subjectName, zipFile,
                                                    ScormVersionNamed(scorm).value_or(ScormVersion::Scorm12), [&](int done, int total) {
        // The maximum goes first: with the old maximum of 1, step 1 of 10 would count as the end,
        // and the dialog would reset and hide itself.
        progress.setMaximum(total);
        progress.setValue(done);
        // Lets the bar repaint during the export; this pass leaves key presses and clicks in the
        // queue.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    progress.close();
    QString text = QStringLiteral("Đã xuất gói web %1: %2 liều, %3 bài kiểm tra, %4 hình.")
                       .arg(QDir::toNativeSeparators(zipFile))
                       .arg(report.frames)
                       .arg(report.tests)
                       .arg(report.pictures);
    if (!report.missingPictures.isEmpty())
        text += QStringLiteral("\nThiếu hình (không có trong gói): ") + report.missingPictures.join(QStringLiteral(", "));
    if (!report.passlessFrames.isEmpty())
        text += QStringLiteral("\nKhông học sinh nào học hết được môn này: kết quả lấy theo thứ tự liều, và các liều sau "
                               "không qua được.\n")
                + report.passlessFrames.join(QLatin1Char('\n'));
    if (!report.resultsTooLong.isEmpty())
        text += QLatin1Char('\n') + report.resultsTooLong;
    Messages::notice(text);
}

void RegisterWebWindows()
{
    Frm_CopyData::setWebExport(ExportWebPackageCommand);
}
