// Speed of the frame content window on a large frame: a 1 MB RTF text with
// pictures. Goals: open it to a shown, laid-out editor under 150 ms; save it
// under 50 ms; a keystroke typed into it, with the spelling check on and its
// underlines shown, repainted under 16 ms; the marking of the words on screen
// under 16 ms. The background check of the whole text is timed.
#include "AppState.h"
#include "BenchTiming.h"
#include "Database.h"
#include "Frm_NDLieu.h"
#include "MDISoanBai.h"
#include "Messages.h"
#include "RecordCursor.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Schema.h"
#include "Spelling.h"
#include "Windows.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr qsizetype targetBytes = 1024 * 1024;

// A frame text as teachers write them: formatted paragraphs, now and then a picture.
QByteArray largeContent()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    red.setFontPointSize(16);
    const QString sentence = QStringLiteral("Học sinh đọc kỹ nội dung của liều này rồi làm bài kiểm tra. ");
    for (int paragraph = 0; Rtf::write(doc).size() < targetBytes; ++paragraph) {
        for (int block = 0; block < 40; ++block, ++paragraph) {
            c.insertText(sentence, plain);
            c.insertText(QStringLiteral("Chú ý: "), bold);
            if (paragraph % 7 == 0)
                c.insertText(QStringLiteral("tiéng Vieejt "), plain); // words the spelling check underlines
            c.insertText(sentence + sentence, paragraph % 3 ? plain : red);
            if (paragraph % 25 == 0) {
                QImage image(160, 120, QImage::Format_RGB32);
                image.fill(QColor::fromHsv((paragraph * 7) % 360, 180, 220));
                const QString name = QStringLiteral("bench-picture:%1").arg(paragraph);
                doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
                QTextImageFormat f;
                f.setName(name);
                c.insertImage(f);
            }
            c.insertBlock();
        }
    }
    return Rtf::write(doc);
}

void generate(const QString &path, const QByteArray &content)
{
    Database::createFile(path);
    RecordCursor cursor;
    Query rows = Query::wholeTable(QString(Schema::Noi_dung::table));
    cursor.bind(path, rows);
    cursor.addNew();
    cursor.setField(Schema::Noi_dung::Ma_mon, 1);
    cursor.setField(Schema::Noi_dung::Ma_chuong_bai, 1);
    cursor.setField(Schema::Noi_dung::Ma_muc, 1);
    cursor.setField(Schema::Noi_dung::Ma_lieu, 1);
    cursor.setField(Schema::Noi_dung::Ten_lieu, QStringLiteral("Liều lớn"));
    cursor.setBytes(Schema::Noi_dung::Van_ban, content);
    cursor.update();
    cursor.close();
}

void report(const char *what, double ms, double goal)
{
    std::printf("%-56s %8.2f ms  (goal < %3.0f ms) %s\n", what, ms, goal, ms < goal ? "ok" : "SLOW");
}

// Shows and lays out the whole window now, as the screen would show it.
void showNow(Frm_NDLieu *window)
{
    QTextEdit *editor = window->RTB_NoiDung->editor();
    editor->document()->documentLayout()->documentSize();
    editor->viewport()->repaint();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray content = largeContent();
    generate(QDir(dir.path()).filePath(QStringLiteral("Database.mdb")), content);
    QDir::setCurrent(dir.path());
    AppState.AppPath = dir.path();
    AppState.DatabaseName = QStringLiteral("Database.mdb");
    AppState.Ma_mon = AppState.Ma_chuong_bai = AppState.Ma_muc = AppState.Ma_lieu = 1;
    AppState.TheorySubject = -1;
    AppState.NodeEditMode = 8;
    AppState.AuthoringMode = 1;
    AppState.FrameName = QStringLiteral("Liều lớn");
    // The content window's closing question is answered No between runs.
    Messages::setPresenter([](const Messages::Message &) { return Messages::Answer::No; });
    std::printf("frame content: %lld bytes of RTF\n", static_cast<long long>(content.size()));

    auto *workspace = Windows::get<MDISoanBai>();
    workspace->Picture2->hide();
    workspace->show();
    const int runs = 5;
    report("open the content window (read, show, lay out)", bestSeconds(runs, [&] {
               if (Frm_NDLieu *open = Windows::find<Frm_NDLieu>())
                   workspace->frameOf(open)->close();
               QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
               workspace->SSC_Open1->click();
               showNow(Windows::find<Frm_NDLieu>());
           }) * 1e3,
           150);

    Frm_NDLieu *window = Windows::find<Frm_NDLieu>();
    window->RTB_NoiDung->editor()->moveCursor(QTextCursor::End);
    report("  of which writing the RTF",
           bestSeconds(runs, [&] { (void)Rtf::write(*window->RTB_NoiDung->document()); }) * 1e3, 50);
    report("save the frame (write the RTF, store the row)",
           bestSeconds(runs, [&] { workspace->SSCommand10->click(); }) * 1e3, 50);

    // The whole text looked up by a fresh check, as after opening the frame.
    QTextEdit *editor = window->RTB_NoiDung->editor();
    SpellChecker::reset();
    SpellChecker &checker = SpellChecker::instance();
    QElapsedTimer whole;
    whole.start();
    checker.checkText(editor->document()->toPlainText());
    checker.waitForChecks();
    std::printf("%-56s %8.2f ms  (in the background)\n", "spelling: check of the whole 1 MB text",
                whole.nsecsElapsed() / 1e6);

    // Keystrokes in the middle of the text, each repainted before the next.
    QTextCursor middle(editor->document());
    middle.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(middle);
    editor->ensureCursorVisible();
    showNow(window);
    report("spelling: marking the words on screen",
           bestSeconds(runs, [&] { Spelling::refreshNow(editor); }) * 1e3, 16);
    std::printf("%-56s %8lld\n", "  words underlined on screen", static_cast<long long>(editor->extraSelections().size()));
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor, &release);
        editor->viewport()->repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    report("keystroke to repaint, spelling on (median of 60)", median(times), 16);
    report("keystroke to repaint, spelling on (slowest of 60)", *std::max_element(times.begin(), times.end()), 16);

    Windows::closeAll();
    Database::closeAll();
    return EXIT_SUCCESS;
}
