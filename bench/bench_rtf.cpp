// Speed of the RTF reader and writer on a 10 MB text-heavy document with
// frequent format changes, beside Debian's unrtf on the same file.
//
// Goals: plain text at least 5x faster than `unrtf --text`; the full document
// read at least as fast as unrtf's text; `dayhoc-tool rtf text` at least 15x
// faster than unrtf, both timed as whole processes (medians).
#include "BenchProcess.h"
#include "BenchTiming.h"
#include "Rtf.h"
#include "Tcvn3.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray vn(const QString &text)
{
    QByteArray out;
    for (char b : Tcvn3::encode(text)) {
        // The cast matters where char is signed: the byte 0xB9 would be negative there and pass as
        // plain ASCII. The text must hold no backslash or brace, since those are copied as they
        // are.
        if (uchar(b) < 0x80) {
            out += b;
        } else {
            out += "\\'";
            // Needs no padding, because a byte from 0x80 up always has two hex digits: 0xB9
            // becomes \'b9.
            out += QByteArray::number(uchar(b), 16);
        }
    }
    return out;
}

// A frame text as the older control wrote it, repeated to the size: TCVN3 words
// with a format change every few words and a paragraph every few lines.
QByteArray makeDocument(qsizetype size)
{
    const QStringList words = QStringLiteral("Dạy học chương trình hoá giúp học sinh tự học theo từng liều nhỏ, "
                                             "mỗi liều có câu hỏi kiểm tra ngay sau khi đọc. Máy tính ghi điểm "
                                             "và báo kết quả cho giáo viên")
                                  .split(u' ');
    // Words are encoded once here, so the loop below only appends finished bytes.
    QList<QByteArray> encoded;
    for (const QString &w : words)
        encoded << vn(w);
    // Twelve entries in pairs, each change followed by its way back. The trailing space ends the
    // control word and is not text.
    static const char *formats[] = {"\\b ",     "\\b0 ",  "\\i ",      "\\i0 ",  "\\cf1 ", "\\cf0 ",
                                    "\\ul ",    "\\ulnone ", "\\fs28 ", "\\fs24 ", "\\f1 ",  "\\f0 "};
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 .VnTime;}"
                   "{\\f1\\fnil\\fcharset0 .VnArial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                   "\\viewkind4\\uc1\\pard\\lang1066\\f0\\fs24 ");
    // The extra kilobyte takes what the last round adds past the size, and the closing lines,
    // without a reallocation.
    out.reserve(size + 1024);
    int n = 0;
    while (out.size() < size) {
        out += encoded[n % encoded.size()];
        ++n;
        // Every fourth word is followed by a format change in place of a space. At n = 4 the index
        // is 1 (\b0), at n = 44 it is 11 (\f0), and at n = 48 it wraps to 0 (\b).
        if (n % 4 == 0)
            out += formats[(n / 4) % 12];
        else
            out += ' ';
        if (n % 60 == 0)
            out += "\\par\r\n\\pard\\qj ";
        if (n % 200 == 0)
            out += "\\u7841?\\line ";
    }
    out += "\\par\r\n}\r\n";
    return out;
}

double mb(qsizetype bytes)
{
    return bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QByteArray rtf = makeDocument(10 * 1024 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rtf"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("document: %.1f MB RTF\n", mb(rtf.size()));

    qsizetype textSize = 0;
    const double plain = bestSeconds(3, [&] { textSize = Rtf::plainText(rtf).size(); });
    std::printf("plain text:      %7.3f s  %7.1f MB/s  (%lld characters)\n", plain, mb(rtf.size()) / plain,
                (long long)textSize);

    QTextDocument doc;
    const double full = bestSeconds(2, [&] { Rtf::read(rtf, &doc); });
    std::printf("full document:   %7.3f s  %7.1f MB/s  (%d paragraphs)\n", full, mb(rtf.size()) / full,
                doc.blockCount());

    QByteArray written;
    const double write = bestSeconds(2, [&] { written = Rtf::write(doc); });
    std::printf("write document:  %7.3f s  %7.1f MB/s  (%.1f MB RTF written)\n", write, mb(written.size()) / write,
                mb(written.size()));

    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        std::printf("unrtf not found: no comparison\n");
        return 0;
    }
    qint64 unrtfOut = 0;
    const double other = bestSeconds(3, [&] {
        QProcess p;
        p.setProgram(unrtf);
        p.setArguments({QStringLiteral("--text"), path});
        p.start();
        p.waitForFinished(-1);
        unrtfOut = p.readAllStandardOutput().size();
    });
    std::printf("unrtf --text:    %7.3f s  %7.1f MB/s  (%.1f MB out)\n", other, mb(rtf.size()) / other, mb(unrtfOut));
    // As a user runs them: the tool's start and libraries count as well.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dayhoc-tool"));
    // Turn about, so that a busy moment of the machine falls on both; medians.
    std::vector<double> toolRuns, unrtfRuns;
    for (int i = 0; i < 9; ++i) {
        toolRuns.push_back(runTool(tool, {QStringLiteral("rtf"), QStringLiteral("text"), path}).seconds);
        unrtfRuns.push_back(runTool(unrtf, {QStringLiteral("--text"), path}).seconds);
    }
    const double toolText = median(toolRuns), unrtfProcess = median(unrtfRuns);
    std::printf("dayhoc-tool rtf text: %7.3f s as a process (median of 9, best %.3f), unrtf --text %7.3f s (best %.3f)\n",
                toolText, *std::min_element(toolRuns.begin(), toolRuns.end()), unrtfProcess,
                *std::min_element(unrtfRuns.begin(), unrtfRuns.end()));
    std::printf("plain text vs unrtf:    %.1fx faster (goal 5x)\n", other / plain);
    std::printf("full document vs unrtf: %.1fx faster (goal 1x)\n", other / full);
    std::printf("whole processes, rtf text vs unrtf: %.1fx faster (goal 15x)\n", unrtfProcess / toolText);
    return 0;
}
