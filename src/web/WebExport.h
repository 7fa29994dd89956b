#pragma once

#include "ResultsEntryCheck.h"
#include "WebCourse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The web package of a subject: one zip that opens by double-clicking its
// index.html (every script and style inside the page, nothing loaded from
// outside) and that an LMS plays as one SCO (imsmanifest.xml), of SCORM 1.2 or
// SCORM 2004 4th Edition.

enum class ScormVersion { Scorm12, Scorm2004 };

// "1.2" or "2004" (the command line's --scorm); nullopt for anything else.
std::optional<ScormVersion> ScormVersionNamed(const QString &name);

// The page of a course: the study script and its style inside, the course's
// data as JSON (with the runtime it speaks to), and a Content-Security-Policy
// that lets only that script run and loads nothing from anywhere but the package.
QByteArray WebPage(const WebCourse &course, ScormVersion version = ScormVersion::Scorm12);

// The manifest naming the page and every file of the package.
QByteArray ScormManifest(const WebCourse &course, ScormVersion version = ScormVersion::Scorm12);

// The whole package as zip bytes: the page, the manifest and the schema files
// it names at the root, the pictures.
QByteArray WebPackage(const WebCourse &course, ScormVersion version = ScormVersion::Scorm12);

struct WebExportReport {
    int frames = 0;
    int tests = 0;
    int pictures = 0;
    QStringList missingPictures;
    // The course check's lines of the frames no student can pass: results are
    // taken in frame order, so the subject can never be finished.
    QStringList passlessFrames;
    // The runtime's limit a student's results can outgrow: empty when they fit.
    QString resultsTooLong;
};

// The most characters the page's compact results text (cmi.suspend_data) can
// take for these frames: every frame taken, 99 attempts each, the score with
// the most digits its tests allow.
qsizetype LongestSuspendData(const QList<FrameLimits> &frames);

// What cmi.suspend_data holds in each version.
qsizetype SuspendLimit(ScormVersion version);

// Reads the subject from the database file and writes its package to
// `zipFile`, replacing it only once the whole package is written. Throws
// AppError, with nothing written, when the subject is missing or has no frame,
// or when the file cannot be written.
WebExportReport ExportWebPackage(const QString &databaseFile, const QString &subjectName, const QString &zipFile,
                                 ScormVersion version, const WebProgress &progress = {});
