#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A subject as the web package carries it: its tree (chapters or lessons,
// sections, frames in stored order), each frame's content as HTML with its
// pictures as PNG files, the frame picture and the tests given to students, in
// the order and with the values a test run uses.
struct WebCourse {
    qint16 subjectCode = 0;
    QString subjectName;
    QString packageChecksum;  // the frames the results text is made of (ResultsFile)
    QJsonObject data;         // what the page studies from
    QList<QPair<QString, QByteArray>> files; // pictures: path inside the package, PNG bytes
    QStringList missingPictures;             // named by a row, not found in the database's folder
};

// Called after each frame is read, with how many are done of how many.
using WebProgress = std::function<void(int done, int total)>;

// Reads the subject of this name (the first one of that name) from a database
// file; pictures are taken from the file's folder. Throws AppError when the
// subject is not there or the file cannot be read.
WebCourse ReadWebCourse(const QString &databaseFile, const QString &subjectName, const WebProgress &progress = {});
