/*
 * Builds the demo database in a program folder from the JSON and CSV files of a data folder. The
 * command reads its three JSON files first, sees to the pictures, then fills a new database:
 * fillDemo writes subjects, chapters, sections and frames through Writer, and the students, tests
 * and runs follow. All these steps work on the same partial file, which gets its final name only
 * after the last one succeeds. Failures travel as AppError up to the command, which prints them
 * and returns 1.
 */
#include "AppError.h"
#include "ClassListFile.h"
#include "Database.h"
#include "DemoContent.h"
#include "DemoPictures.h"
#include "DemoRuns.h"
#include "DemoTests.h"
#include "RecordCursor.h"
#include "ToolCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

struct Writer {
    QString file;
    QString pictureFolder;
    QDir programFolder;

    QString picturePath(const QJsonValue &name) const
    {
        // A missing or non-text value reads as an empty string and stays an empty path instead of
        // becoming the bare folder. The parts are joined with no separator: "pics/" and "a.bmp"
        // give "pics/a.bmp", but "pics" would give "picsa.bmp".
        const QString n = name.toString();
        return n.isEmpty() ? QString() : pictureFolder + n;
    }

    // Appends one row by field position: values[0] goes into field 0 and so on, so a caller's list
    // must follow the column order, with an empty QVariant keeping the place of a column that gets
    // no value.
    void add(const QString &table, const QVariantList &values)
    {
        RecordCursor c;
        Query q = Query::wholeTable(table);
        q.condition = QStringLiteral("1 = 0"); // only the columns are needed, not the rows
        c.bind(file, q);
        c.addNew();
        for (int i = 0; i < values.size(); ++i)
            c.setField(i, values[i]);
        c.update();
        c.close();
    }
};

void fillDemo(Writer &w, const QJsonObject &demo)
{
    const QString password = demo.value(QLatin1String("systemPassword")).toString();
    if (!password.isEmpty())
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Mật khẩu của bản mẫu phải để trống"));

    // These codes count on through the whole demo and do not restart under a new parent: if the
    // first subject has chapters 1 and 2, the second subject's first chapter is 3. Only the frame
    // code begins again at 1, in each list of frames.
    qint16 subjectCode = 0, chapterCode = 0, sectionCode = 0;
    for (const QJsonValue &sv : demo.value(QLatin1String("subjects")).toArray()) {
        const QJsonObject s = sv.toObject();
        const bool theory = s.value(QLatin1String("theory")).toBool();
        ++subjectCode;
        w.add(QStringLiteral("Mon"), {subjectCode, s.value(QLatin1String("name")).toString(),
                                      w.picturePath(s.value(QLatin1String("diagram"))), theory, QVariant(),
                                      w.picturePath(s.value(QLatin1String("icon"))),
                                      s.value(QLatin1String("purpose")).toString()});
        for (const QJsonValue &cv : s.value(QLatin1String("chapters")).toArray()) {
            const QJsonObject c = cv.toObject();
            ++chapterCode;
            w.add(QStringLiteral("Chuong_bai"),
                  {subjectCode, chapterCode, c.value(QLatin1String("name")).toString(),
                   w.picturePath(c.value(QLatin1String("diagram"))), c.value(QLatin1String("purpose")).toString()});
            // Holds the codes by reference, so the frames land under the subject and chapter being
            // written at the moment of the call.
            auto addFrames = [&](const QJsonArray &frames, qint16 section) {
                qint16 frameCode = 0;
                for (const QJsonValue &fv : frames) {
                    const QJsonObject f = fv.toObject();
                    ++frameCode;
                    w.add(QStringLiteral("Noi_dung"),
                          {subjectCode, chapterCode, section, frameCode, f.value(QLatin1String("name")).toString(),
                           QVariant(), DemoFrameText(f.value(QLatin1String("content")).toArray(), w.programFolder),
                           f.value(QLatin1String("passMark")).toDouble(),
                           f.value(QLatin1String("coefficient")).toDouble()});
                }
            };
            if (theory) {
                for (const QJsonValue &mv : c.value(QLatin1String("sections")).toArray()) {
                    const QJsonObject m = mv.toObject();
                    ++sectionCode;
                    w.add(QStringLiteral("Muc"), {subjectCode, chapterCode, sectionCode,
                                                  m.value(QLatin1String("name")).toString(),
                                                  w.picturePath(m.value(QLatin1String("diagram"))),
                                                  m.value(QLatin1String("purpose")).toString()});
                    addFrames(m.value(QLatin1String("frames")).toArray(), sectionCode);
                }
            } else {
                // Section codes are raised before use and so start at 1, which leaves 0 free for
                // frames that hang directly from a chapter.
                addFrames(c.value(QLatin1String("frames")).toArray(), 0);
            }
        }
    }
}

// The demo class lists come as a teacher's spreadsheet would, through the same
// import; every line of it must go in.
void addDemoStudents(const QString &database, const QString &csvFile)
{
    // The import can fail in two ways: a refused line throws from the callback with its line
    // number, and an error of the import as a whole comes back in done.error.
    const ClassListFile::Imported done = ClassListFile::import(database, csvFile, Csv::Encoding::Auto, [&](const ListLine &l) {
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("%1:%2: %3").arg(csvFile).arg(l.line).arg(l.refusal));
    });
    if (!done.error.isEmpty())
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("%1: %2").arg(csvFile, done.error));
}

QJsonObject readJson(const QDir &data, const QString &name)
{
    QFile source(data.filePath(name));
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không đọc được %1").arg(source.fileName()));
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(source.readAll(), &parseError).object();
    // A failed parse leaves an empty object, so without this check a broken file would pass for
    // one with no content.
    if (parseError.error != QJsonParseError::NoError)
        throw AppError(ErrorNumber::DatabaseError, source.fileName() + QStringLiteral(": ") + parseError.errorString());
    return object;
}

} // namespace

int RunMakeDatabaseCommand(const QStringList &args)
{
    if (args.size() != 2) {
        std::fputs("usage: dayhoc-tool makedb DATA_DIR PROGRAM_DIR\n", stderr);
        return 2;
    }
    const QDir data(args[0]);
    QDir program(args[1]);
    try {
        if (!program.mkpath(QStringLiteral(".")))
            throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không tạo được thư mục %1").arg(args[1]));
        const QJsonObject demo = readJson(data, QStringLiteral("demo.json"));
        const QJsonObject tests = readJson(data, QStringLiteral("demo-tests.json"));
        const QJsonObject runs = readJson(data, QStringLiteral("demo-runs.json"));

        // The pictures come before the check for an existing database, so a later run still sees
        // to them while it leaves the database alone.
        WriteMissingDemoPictures(demo.value(QLatin1String("pictures")).toArray(), program);
        WriteMissingDemoPictures(tests.value(QLatin1String("pictures")).toArray(), program);

        const QString target = program.filePath(QStringLiteral("Database.mdb"));
        if (QFileInfo::exists(target)) {
            std::printf("%s is kept as it is\n", qPrintable(target));
            return 0;
        }
        // Built beside the target and renamed only when whole, so that an
        // interrupted build never leaves a half-made database behind.
        const QString partial = target + QStringLiteral(".new");
        QFile::remove(partial);
        Database::createFile(partial);
        Writer w{partial, demo.value(QLatin1String("pictureFolder")).toString(), program};
        try {
            fillDemo(w, demo);
            addDemoStudents(partial, data.filePath(QStringLiteral("demo-students.csv")));
            WriteDemoTests(partial, tests, w.pictureFolder, program);
            RecordDemoRuns(partial, runs);
        } catch (...) {
            // Closed before it is removed, since Windows does not delete a file that is still
            // open. The exception then goes on to the handler below.
            Database::closeAll();
            QFile::remove(partial);
            throw;
        }
        Database::closeAll();
        // QFile::rename does not overwrite: if the target has appeared meanwhile this fails, and
        // the partial file stays until the next run removes it.
        if (!QFile::rename(partial, target))
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không đổi tên được %1").arg(partial));
        std::printf("made %s\n", qPrintable(target));
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}
