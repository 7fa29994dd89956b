#pragma once

#include "SubjectOutline.h"

#include <QString>
#include <functional>
#include <vector>

// What stands between a class and the end of a subject, found before the
// students meet it: results are taken in frame order, so one frame that cannot
// be passed stops everyone there.
struct CourseProblem {
    int level = 1; // of the node it names: 1 subject, 2 chapter or lesson, 3 section, 4 frame
    FrameOrder::Frame node;
    QString place; // the node as the lists show it
    QString what;
    bool framePassless = false; // the frame can never be passed, so no student gets past it
};

// Every problem of the outline, node by node in stored order (the subject,
// its chapters or lessons, sections, then the frames in frame order).
// `pictureMissing` tells whether a stored picture path names no file of the
// program's folder.
std::vector<CourseProblem> CheckCourse(const SubjectOutline &outline,
                                       const std::function<bool(const QString &path)> &pictureMissing);

// The picture test against the program's folder, where pictures are looked up by file name.
std::function<bool(const QString &path)> MissingFromFolder(const QString &folder);
// The same for the pictures of a database: a file's folder, or a server's table
// of files through the folder working on it (ServerFiles::localPath).
std::function<bool(const QString &path)> MissingForDatabase(const QString &database);

// The problems that leave a frame impossible to pass: no coefficient (a run
// cannot start), no test in use, a pass mark above its tests' points.
std::vector<CourseProblem> PasslessFrames(const std::vector<CourseProblem> &problems);

// One problem as one line of a report: where, then what.
QString ProblemLine(const CourseProblem &problem);
