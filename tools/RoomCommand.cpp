/*
 * Prints one snapshot of a class at work in a subject as tab-separated text. The options are
 * gathered into a table, the subject and class names are looked up in the database, and the rows
 * from RoomWatch become one line each under a heading line. The whole text is built before it is
 * written, so a lookup that throws leaves nothing on standard output.
 */
#include "AppError.h"
#include "GradeTableQueries.h"
#include "RecordCursor.h"
#include "RoomView.h"
#include "ToolCommands.h"

#include <QDateTime>
#include <cstdio>

namespace {

void usage()
{
    std::fputs("usage: dayhoc-tool room --subject NAME --class NAME [--database FILE]\n"
               "  the class in the subject now, as the window \"Phòng máy\" shows it: each student's frame,\n"
               "  last result and what stands out, tab-separated, one line a student\n",
               stderr);
}

} // namespace

int RunRoomCommand(const QStringList &args)
{
    QHash<QString, QString> values;
    const QStringList known{QStringLiteral("--subject"), QStringLiteral("--class"), QStringLiteral("--database")};
    // Arguments are taken in pairs, so an unknown name or a last option without its value ends in
    // the usage text. An option given twice keeps its later value.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i]) || i + 1 >= args.size()) {
            usage();
            return 2;
        }
        values.insert(args[i], args[i + 1]);
    }
    if (!values.contains(QStringLiteral("--subject")) || !values.contains(QStringLiteral("--class"))) {
        usage();
        return 2;
    }
    try {
        const QString database = ExistingDatabase(values.value(QStringLiteral("--database"), FolderDatabase()));
        RecordCursor cursor;
        const std::optional<qint16> subject = SubjectCode(cursor, database, values.value(QStringLiteral("--subject")));
        if (!subject)
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không có môn học này !"));
        const std::optional<QString> className = ClassNamed(cursor, database, values.value(QStringLiteral("--class")));
        if (!className)
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Không có lớp %1 !").arg(values.value(QStringLiteral("--class"))));
        const QStringList frames = RoomFrameNames(cursor, database, *subject);
        // One look: the texts hold no time, so no "when" and nobody idle yet.
        const QDateTime now = QDateTime::currentDateTime();
        // The same moment starts the watch and dates the rows, so no time has passed between the
        // two.
        RoomWatch watch(now);
        QString out = RoomHeadings().join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (const RoomRow &row : watch.rows(RoomStudents(cursor, database, *subject, *className), int(frames.size()), now))
            out += RoomCells(row, frames).join(QLatin1Char('\t')) + QLatin1Char('\n');
        return WriteOutput(out.toUtf8());
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}
