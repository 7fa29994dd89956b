/*
 * Turns one subject of the database into a zip that works both as a plain web page and as a SCORM
 * package. ExportWebPackage drives it: it reads the course, refuses one without frames, collects
 * warnings for its report, builds all the bytes in memory and writes them last. The page, the
 * manifest and the zip are made from the same WebCourse and ScormVersion, so the file list, the
 * runtime named in the page's data and the schemas agree. Templates, script and schemas come from
 * compiled-in resources; a missing one stops the export with an AppError before the output is
 * touched.
 */
#include "WebExport.h"

#include "AppError.h"
#include "CourseCheck.h"
#include "FileWriter.h"
#include "FrameOrder.h"
#include "Fonts.h"
#include "RecordCursor.h"
#include "SubjectOutline.h"
#include "ZipArchive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded at global scope; inside
// the unnamed namespace below it would name a function that does not exist.
static void initWebResource()
{
    Q_INIT_RESOURCE(web);
}

namespace {

QByteArray resource(const QString &name)
{
    initWebResource();
    QFile f(QStringLiteral(":/web/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Thiếu tệp %1 của trang web").arg(name));
    return f.readAll();
}

QByteArray escapedHtml(const QString &text)
{
    // toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards, so the "&" of its
    // entity is not escaped a second time: A'B<C becomes A&#39;B&lt;C. The result serves the HTML
    // title and the XML manifest alike.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")).toUtf8();
}

QByteArray sha256Source(const QByteArray &text)
{
    // The form a Content-Security-Policy wants, single quotes included. The browser hashes the
    // exact text of the script element, so one byte of difference between this text and the page's
    // keeps the script from running.
    return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
}

// The TCVN3 font names of the frames' texts stand for Unicode fonts in the
// browser as they do in the program.
QByteArray fontFaces()
{
    QByteArray css;
    // One rule for each family, its substitutes in table order: the browser takes the first one
    // installed. Substitutes A and B give src: local("A"), local("B").
    for (const auto &[family, by] : FontSubstitutionTable()) {
        QByteArray sources;
        for (const QString &font : by)
            sources += (sources.isEmpty() ? "" : ", ") + QByteArray("local(\"") + font.toUtf8() + "\")";
        css += "@font-face { font-family: \"" + family.toUtf8() + "\"; src: " + sources + "; }\n";
    }
    return css;
}

} // namespace

qsizetype LongestSuspendData(const QList<FrameLimits> &frames)
{
    // "d1." + 16 digits of the checksum + "."; each frame's score in base 36,
    // "*2r" for 99 attempts, a "," between frames.
    qsizetype length = 3 + 16 + 1;
    for (const FrameLimits &f : frames) {
        // Either end of the range may have more digits, so the longer one counts. A highest of 40
        // is "14" in base 36 (36 + 4) and a lowest of 0 is "0": the frame takes 2 + 3 = 5
        // characters.
        const qsizetype score = std::max(QString::number(f.highest, 36).size(), QString::number(f.lowest, 36).size());
        length += score + 3;
    }
    // n frames have n - 1 commas; the max keeps an empty list from subtracting one. Two frames of
    // 5 characters give 20 + 10 + 1 = 31, no frames give 20.
    return length + std::max<qsizetype>(0, frames.size() - 1);
}

std::optional<ScormVersion> ScormVersionNamed(const QString &name)
{
    if (name == QLatin1String("1.2"))
        return ScormVersion::Scorm12;
    if (name == QLatin1String("2004"))
        return ScormVersion::Scorm2004;
    return std::nullopt;
}

qsizetype SuspendLimit(ScormVersion version)
{
    // With two-digit scores, n frames take 6n + 19 characters, so SCORM 1.2 has room for 679 of
    // them (4093) but not for 680 (4099).
    return version == ScormVersion::Scorm2004 ? 64000 : 4096;
}

QByteArray WebPage(const WebCourse &course, ScormVersion version)
{
    const QByteArray script = resource(QStringLiteral("study.js"));
    QByteArray style = resource(QStringLiteral("study.css"));
    // The font rules go into the style while it is still apart from the page, so the style is
    // complete when it replaces its own mark.
    style.replace("@FONTS@", fontFaces());
    // Inside a script element the data must not close it: every "<" of the
    // JSON is written as its escape, which JSON reads back as the same text.
    QJsonObject withRuntime = course.data;
    // Set on a copy: the caller's course stays as it was and can be packed again for the other
    // version.
    withRuntime[QStringLiteral("scorm")] = version == ScormVersion::Scorm2004 ? QStringLiteral("2004") : QStringLiteral("1.2");
    QByteArray data = QJsonDocument(withRuntime).toJson(QJsonDocument::Compact);
    // In compact JSON a "<" can stand only inside a string, where the escape is legal, so
    // replacing over the whole text keeps the JSON valid.
    data.replace("<", "\\u003c");
    // Images only from the package itself; no connection, no frame, no form,
    // no other script than the page's own.
    const QByteArray csp = "default-src 'none'; script-src " + sha256Source(script) +
                           "; style-src 'unsafe-inline'; img-src 'self'; font-src 'self';"
                           " connect-src 'none'; form-action 'none'; base-uri 'none'";
    QByteArray page = resource(QStringLiteral("index.html"));
    page.replace("@CSP@", csp);
    page.replace("@TITLE@", escapedHtml(course.subjectName));
    page.replace("@STYLE@", style);
    page.replace("@DATA@", data);
    // The script goes in last: no later replacement runs over it, and its bytes stay those the
    // policy's hash was taken from.
    page.replace("@SCRIPT@", script);
    return page;
}

QByteArray ScormManifest(const WebCourse &course, ScormVersion version)
{
    const QByteArray name = escapedHtml(course.subjectName);
    QByteArray files = "      <file href=\"index.html\"/>\n";
    // The same list WebPackage adds to the zip, so each picture named here is in the package.
    // Paths are escaped for the attribute here and stored unescaped there.
    for (const auto &[path, bytes] : course.files)
        files += "      <file href=\"" + escapedHtml(path) + "\"/>\n";
    const bool v2004 = version == ScormVersion::Scorm2004;
    // The namespaces and schema files of the version; the two differ in
    // little else but the spelling of the SCO attribute.
    const QByteArray namespaces =
        v2004 ? "    xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
                "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
                "    xmlns:adlseq=\"http://www.adlnet.org/xsd/adlseq_v1p3\"\n"
                "    xmlns:adlnav=\"http://www.adlnet.org/xsd/adlnav_v1p3\"\n"
                "    xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\"\n"
                "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
                "    xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd"
                " http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd"
                " http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd"
                " http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd"
                " http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd\">\n"
              : "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
                "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
                "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
                "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd"
                " http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n";
    // The letters before the checksum matter: an XML identifier may not begin with a digit.
    // Inside, the references must match: default="mon" names the organization, and
    // identifierref="goi" names the resource that holds the page.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<manifest identifier=\"dayhoc-" + course.packageChecksum.left(16).toLatin1() + "\" version=\"1.0\"\n"
           + namespaces +
           "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>"
           + (v2004 ? "2004 4th Edition" : "1.2") + "</schemaversion>\n  </metadata>\n"
           "  <organizations default=\"mon\">\n"
           "    <organization identifier=\"mon\">\n"
           "      <title>" + name + "</title>\n"
           "      <item identifier=\"hoc\" identifierref=\"goi\">\n"
           "        <title>" + name + "</title>\n"
           "      </item>\n"
           "    </organization>\n"
           "  </organizations>\n"
           "  <resources>\n"
           "    <resource identifier=\"goi\" type=\"webcontent\" adlcp:" + (v2004 ? "scormType" : "scormtype")
           + "=\"sco\" href=\"index.html\">\n"
           + files +
           "    </resource>\n"
           "  </resources>\n"
           "</manifest>\n";
}

QByteArray WebPackage(const WebCourse &course, ScormVersion version)
{
    ZipArchive zip;
    zip.add(QStringLiteral("index.html"), WebPage(course, version));
    zip.add(QStringLiteral("imsmanifest.xml"), ScormManifest(course, version));
    // The schemas the manifest names and those they include, at the package's
    // root where a conformance check and a strict LMS look for them.
    static const char *const scorm12[] = {"imscp_rootv1p1p2.xsd", "adlcp_rootv1p2.xsd", "imsmd_rootv1p2p1.xsd", "ims_xml.xsd"};
    static const char *const scorm2004[] = {
        "imscp_v1p1.xsd", "adlcp_v1p3.xsd", "adlseq_v1p3.xsd", "adlnav_v1p3.xsd", "imsss_v1p0.xsd",
        "imsss_v1p0auxresource.xsd", "imsss_v1p0control.xsd", "imsss_v1p0delivery.xsd", "imsss_v1p0limit.xsd",
        "imsss_v1p0objective.xsd", "imsss_v1p0random.xsd", "imsss_v1p0rollup.xsd", "imsss_v1p0seqrule.xsd",
        "imsss_v1p0util.xsd", "xml.xsd", "XMLSchema.dtd", "datatypes.dtd"};
    const bool v2004 = version == ScormVersion::Scorm2004;
    // The folder only tells the two sets of resources apart and is left out of the zip:
    // scorm12/ims_xml.xsd is stored as ims_xml.xsd.
    const QString folder = v2004 ? QStringLiteral("scorm2004/") : QStringLiteral("scorm12/");
    // The two arrays differ in length and so in type; wrapping each in a QList gives both branches
    // of the choice one type.
    for (const char *schema : v2004 ? QList<const char *>(std::begin(scorm2004), std::end(scorm2004))
                                    : QList<const char *>(std::begin(scorm12), std::end(scorm12)))
        zip.add(QString::fromLatin1(schema), resource(folder + QLatin1String(schema)));
    for (const auto &[path, bytes] : course.files)
        zip.add(path, bytes);
    return zip.bytes();
}

WebExportReport ExportWebPackage(const QString &databaseFile, const QString &subjectName, const QString &zipFile,
                                 ScormVersion version, const WebProgress &progress)
{
    const WebCourse course = ReadWebCourse(databaseFile, subjectName, progress);
    // A missing "frames" value also turns into an empty array here, so it is refused in the same
    // way as an empty one.
    const QJsonArray frames = course.data.value(QStringLiteral("frames")).toArray();
    // A package without frames would report its subject finished at once.
    if (frames.isEmpty())
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Môn %1 chưa có liều học nào: không xuất gói web.").arg(subjectName));
    WebExportReport report;
    RecordCursor cursor;
    const SubjectOutline outline = ReadSubjectOutline(cursor, databaseFile, course.subjectCode);
    for (const CourseProblem &p : PasslessFrames(CheckCourse(outline, [](const QString &) { return false; })))
        report.passlessFrames << ProblemLine(p);
    const qsizetype longest =
        LongestSuspendData(SubjectFrameLimits(cursor, databaseFile, FrameOrder::SubjectFrames(cursor, databaseFile, course.subjectCode)));
    // A warning for the report, not an error: the package is still written. A length equal to the
    // limit passes, so for SCORM 1.2 4096 is quiet and 4097 is reported.
    if (longest > SuspendLimit(version))
        report.resultsTooLong = QStringLiteral("Kết quả của một học sinh có thể dài tới %1 ký tự trong cmi.suspend_data, quá %2 "
                                               "ký tự mà %3 cho phép: LMS có thể không nhận kết quả của các liều sau.")
                                    .arg(longest)
                                    .arg(SuspendLimit(version))
                                    .arg(version == ScormVersion::Scorm2004 ? QStringLiteral("SCORM 2004") : QStringLiteral("SCORM 1.2"));
    // Everything that can fail while building happens before the write, so an exception here
    // leaves an earlier zip in place.
    const QByteArray bytes = WebPackage(course, version);
    FileWriter::write(zipFile, bytes);
    report.frames = int(frames.size());
    // A frame without a "tests" array adds nothing to the sum.
    for (const QJsonValue &f : frames)
        report.tests += int(f.toObject().value(QStringLiteral("tests")).toArray().size());
    report.pictures = int(course.files.size());
    report.missingPictures = course.missingPictures;
    return report;
}
