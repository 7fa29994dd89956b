#include "JetPictures.h"

#include "AppError.h"
#include "FileContent.h"
#include "FileWriter.h"
#include "JetCodePage.h"
#include "Tcvn3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The names an old Windows folder may show a stored name by: as the program
// reads it (TCVN3), and as Windows read its bytes (cp1252, Latin-1).
QStringList namesOf(const QString &stored)
{
    const QByteArray bytes = stored.toLatin1();
    QString windows;
    for (const char c : bytes)
        windows += QChar(JetCodePage::charOf(JetCodePage::Page::Cp1252, static_cast<unsigned char>(c)));
    QStringList names = {Tcvn3::fromStored(stored), windows, stored};
    names.removeDuplicates();
    return names;
}

// The file name the program opens a stored path by: the part after its last
// backslash or slash (none: the program opens nothing).
QString fileNameOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

} // namespace

namespace JetPictures {

JetImport::PictureCounts copy(const QStringList &storedPaths, const QString &fromFolder, const QString &toFolder)
{
    JetImport::PictureCounts counts;
    const QDir from(fromFolder);
    const QDir to(toFolder);
    // Windows names are compared without case.
    QHash<QString, QString> present;
    for (const QString &file : from.entryList(QDir::Files | QDir::Hidden))
        present.insert(file.toLower(), file);

    QSet<QString> done;
    for (const QString &path : storedPaths) {
        const QString storedName = fileNameOf(path);
        const QString name = Tcvn3::fromStored(storedName);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || !name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) || done.contains(name))
            continue;
        done.insert(name);
        QString source;
        for (const QString &candidate : namesOf(storedName)) {
            if (const auto it = present.constFind(candidate.toLower()); it != present.cend()) {
                source = from.filePath(*it);
                break;
            }
        }
        const QString target = to.filePath(name);
        if (source.isEmpty()) {
            counts.missing << name;
        } else if (QFileInfo::exists(target)) {
            if (SameFileContent(target, source))
                counts.alreadyThere << name;
            else
                counts.different << name;
        } else {
            try {
                FileWriter::copy(source, target);
                counts.copied << name;
            } catch (const AppError &) {
                counts.failed << name;
            }
        }
    }
    return counts;
}

} // namespace JetPictures
