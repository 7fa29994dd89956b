/*
 * Checks a subject's outline and lists what would stop students from working through it.
 * CheckCourse walks the nodes, then the frames with their tests, and turns each finding into a
 * CourseProblem that carries its place and whether it makes the frame impossible to pass. It
 * touches no files itself: the caller hands in a picture test, made by MissingFromFolder or
 * MissingForDatabase. PasslessFrames and ProblemLine then work on the finished list.
 */
#include "CourseCheck.h"

#include "Numbers.h"
#include "ServerFiles.h"
#include "StoredPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Above this a two-digit answer box cannot take the number of the right choice.
constexpr int largestAnswer = 99;

QString kindName(TestKind kind)
{
    switch (kind) {
    case TestKind::Choose:
        return QStringLiteral("Chọn đúng 1-n");
    case TestKind::Match34:
        return QStringLiteral("Ghép đôi 3-4");
    case TestKind::Match45:
        return QStringLiteral("Ghép đôi 4-5");
    }
    return {};
}

// A picture as the teacher knows it: its file name, or the stored text when it names no folder.
QString shownName(const QString &path)
{
    const QString name = FileNameOf(path);
    return name.isEmpty() ? path : name;
}

QString number(double value)
{
    // Six significant digits without trailing zeros: 5.0 is shown as 5 and 7.5 as 7.5.
    return QString::number(value, 'g', 6);
}

// Why no student can answer a test rightly: the test editor's own reasons, and
// a picture whose file is gone.
QStringList unanswerable(const OutlineTest &t, const std::function<bool(const QString &)> &pictureMissing)
{
    QStringList reasons;
    if (t.kind == TestKind::Choose) {
        if (!t.hasQuestion)
            reasons << QStringLiteral("chưa có câu hỏi");
        // An answer never set is reported like a stored 0. This case has to come first, because
        // the next one reads the value without asking whether there is one.
        if (!t.rightAnswer || *t.rightAnswer == 0)
            reasons << QStringLiteral("câu đúng là 0");
        else if (*t.rightAnswer < 0 || *t.rightAnswer > largestAnswer)
            reasons << QStringLiteral("câu đúng %1 không gõ được (chỉ 1 đến %2)")
                           .arg(*t.rightAnswer)
                           .arg(largestAnswer);
        // value(0) gives an empty string when the list has no pictures, so a choice test without a
        // picture is accepted, while the matching kinds below need each of their pictures.
        if (!t.pictures.value(0).isEmpty() && pictureMissing(t.pictures.value(0)))
            reasons << QStringLiteral("không có tệp hình %1").arg(shownName(t.pictures.value(0)));
        return reasons;
    }
    for (qsizetype i = 0; i < t.pictures.size(); ++i) {
        if (t.pictures[i].isEmpty())
            reasons << QStringLiteral("chưa có Hình %1").arg(i + 1);
        else if (pictureMissing(t.pictures[i]))
            reasons << QStringLiteral("không có tệp Hình %1 (%2)").arg(i + 1).arg(shownName(t.pictures[i]));
    }
    for (qsizetype i = 0; i < t.phrases.size(); ++i) {
        if (!t.phrases[i])
            reasons << QStringLiteral("chưa có Lời %1").arg(i + 1);
    }
    return reasons;
}

} // namespace

std::vector<CourseProblem> CheckCourse(const SubjectOutline &outline,
                                       const std::function<bool(const QString &path)> &pictureMissing)
{
    std::vector<CourseProblem> problems;
    // Looks up the place once per problem, so that the list can be shown later without the
    // outline. Problems are not passless unless the caller says so.
    auto add = [&](int level, const FrameOrder::Frame &codes, const QString &what, bool passless = false) {
        problems.push_back({level, codes, outline.placeOf(level, codes), what, passless});
    };
    // An empty path means that no picture was chosen, which is no problem here; only a path whose
    // file is missing is reported.
    auto checkPicture = [&](int level, const FrameOrder::Frame &codes, const QString &path, const QString &kind) {
        if (!path.isEmpty() && pictureMissing(path))
            add(level, codes, QStringLiteral("không có tệp %1 %2 trong thư mục chương trình").arg(kind, shownName(path)));
    };

    for (const OutlineNode &n : outline.nodes) {
        if (n.name.trimmed().isEmpty())
            add(n.level, n.codes, QStringLiteral("chưa có tên"));
        checkPicture(n.level, n.codes, n.diagram, QStringLiteral("sơ đồ"));
        if (n.level == 1)
            checkPicture(n.level, n.codes, n.icon, QStringLiteral("biểu tượng"));
    }

    for (const OutlineFrame &f : outline.frames) {
        if (f.name.trimmed().isEmpty())
            add(4, f.codes, QStringLiteral("chưa có tên"));
        checkPicture(4, f.codes, f.picture, QStringLiteral("hình"));
        // Only a coefficient that is not set marks the frame passless; one that is 0 or negative
        // is reported without the mark.
        if (!f.coefficient)
            add(4, f.codes, QStringLiteral("chưa có hệ số"), true);
        else if (*f.coefficient <= 0) // it weighs the frame in every average
            add(4, f.codes, QStringLiteral("hệ số %1 phải lớn hơn 0").arg(number(*f.coefficient)));
        bool anyInUse = false;
        for (const OutlineTest &t : outline.tests) {
            if (!(t.frame == f.codes))
                continue;
            // Noted before the content of the test is looked at, so a test in use counts here even
            // when it cannot be answered. Tests not in use are skipped and may be incomplete
            // without being reported.
            anyInUse = anyInUse || t.inUse;
            if (!t.inUse)
                continue;
            const QStringList reasons = unanswerable(t, pictureMissing);
            if (!reasons.isEmpty())
                add(4, f.codes,
                    QStringLiteral("đề %1 số%2 không thể làm đúng: %3")
                        .arg(kindName(t.kind), Numbers::SignedNumber(t.number), reasons.join(QStringLiteral("; "))));
        }
        if (!anyInUse)
            add(4, f.codes, QStringLiteral("không có đề nào được sử dụng: học sinh không qua được liều này"), true);
        if (!f.passMark) {
            add(4, f.codes, QStringLiteral("chưa có điểm đạt"));
        } else if (anyInUse) {
            // Compared only when some test is in use, since a frame without one is already
            // reported above. With 8 points in use, a pass mark of 8 is accepted and 8.5 makes the
            // frame passless.
            const int points = outline.framePoints(f.codes);
            if (*f.passMark > points)
                add(4, f.codes, QStringLiteral("điểm đạt %1 lớn hơn tổng điểm %2 của các đề đang dùng")
                                    .arg(number(*f.passMark))
                                    .arg(points),
                    true);
        }
    }
    return problems;
}

// Keeps the order of the list. A frame can appear more than once, for example when it has neither
// a coefficient nor a test in use.
std::vector<CourseProblem> PasslessFrames(const std::vector<CourseProblem> &problems)
{
    std::vector<CourseProblem> passless;
    for (const CourseProblem &p : problems) {
        if (p.framePassless)
            passless.push_back(p);
    }
    return passless;
}

std::function<bool(const QString &path)> MissingFromFolder(const QString &folder)
{
    // The folder is held by value, so the function may outlive the argument. Only the file name of
    // the stored path is looked up; a path without one counts as missing, and so does a directory
    // of that name.
    return [dir = QDir(folder)](const QString &path) {
        const QString name = FileNameOf(path);
        return name.isEmpty() || !QFileInfo(dir.filePath(name)).isFile();
    };
}

std::function<bool(const QString &path)> MissingForDatabase(const QString &database)
{
    // The local path is worked out anew at each call, from a copy of the database's name.
    return [database](const QString &path) {
        const QString name = FileNameOf(path);
        return name.isEmpty() || !QFileInfo(ServerFiles::localPath(database, name)).isFile();
    };
}

QString ProblemLine(const CourseProblem &problem)
{
    return problem.place + QStringLiteral(": ") + problem.what;
}
