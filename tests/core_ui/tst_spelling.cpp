/*
 * Puts text into a shown rich-text box, lets the spelling check settle, then compares the
 * underlined words, the right-click commands and the stored text. The helpers build the box and
 * play the mouse, and the tests chain them: shownBox, settle, then a menu command or a comparison.
 * The checker, its word list and AppState are shared by the whole process, so init and cleanup
 * renew them around a test. A restart of the program is played by dropping the box, resetting
 * SpellChecker and building a new box on the same database folder.
 */
#include "AppState.h"
#include "RichTextBox.h"
#include "RichTextEdit.h"
#include "SpellDictionary.h"
#include "Spelling.h"
#include "TestSupport.h"
#include "SpellingMarks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTextBlock>
#include <QtTest>
#include <memory>

using namespace SpellingMarks;

namespace {

// A shown rich-text box with the spelling check, holding the text.
std::unique_ptr<RichTextBox> shownBox(const QString &text)
{
    auto box = std::make_unique<RichTextBox>();
    box->resize(500, 300);
    Spelling::attach(box->editor());
    box->setText(text);
    box->show();
    // Null tells the caller that the window was not exposed in time, which QVERIFY(box) turns into
    // a failure.
    if (!QTest::qWaitForWindowExposed(box.get()))
        return nullptr;
    return box;
}

// The middle of a word, in the viewport.
QPoint pointOf(QTextEdit *editor, const QString &word)
{
    QTextCursor c = editor->document()->find(word);
    // One character past the start puts the point inside the word, not on its edge: in "Học tiéng
    // Việt" the word tiéng starts at 4, so the caret stands at 5, between t and i.
    c.setPosition(c.selectionStart() + 1);
    return editor->cursorRect(c).center();
}

// Compares the whole text of the menu's own actions and does not look into submenus; null when
// none matches.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The right mouse button on the word, then the menu's command; false when the menu has none such.
bool chooseFromMenu(RichTextBox *box, const QString &word, const QString &command)
{
    auto *edit = qobject_cast<RichTextEdit *>(box->editor());
    // The menu is built but not shown, so no popup loop holds up the test.
    std::unique_ptr<QMenu> menu(edit->createContextMenu(pointOf(edit, word)));
    QAction *action = actionNamed(menu.get(), command);
    if (!action)
        return false;
    action->trigger();
    return true;
}

} // namespace

class SpellingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A skip here passes over the test function about to run, so a computer without the
        // dictionary reports skips, not failures.
        if (!dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        m_db = std::make_unique<TempDatabase>();
        SpellChecker::reset();
    }
    void cleanup()
    {
        SpellChecker::reset();
        m_db.reset();
        // AppState is global: without this, the folder that switchedOffInTheSettings puts in
        // AppPath would reach the next test.
        AppState = AppStateRecord();
    }

    void misspeltWordsAreUnderlined()
    {
        // One word lacks its circumflex and one is left as raw keystrokes, while hoà and hòa
        // differ in where the tone stands and both have to pass.
        auto box = shownBox(QStringLiteral("Học sinh đọc tiéng Việt, hoà và hòa đều đúng. Tieengs"));
        QVERIFY(box);
        settle(box->editor());
        QCOMPARE(underlined(box->editor()), (QStringList{"tiéng", "Tieengs"}));
        // Nothing of the underline enters the stored text.
        QVERIFY(!box->textRTF().contains(QLatin1String("\\ulwave")));
    }

    void aSuggestionReplacesTheWord()
    {
        auto box = shownBox(QStringLiteral("Học tiéng Việt"));
        QVERIFY(box);
        settle(box->editor());
        auto *edit = qobject_cast<RichTextEdit *>(box->editor());
        std::unique_ptr<QMenu> menu(edit->createContextMenu(pointOf(edit, QStringLiteral("tiéng"))));
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Bỏ qua")));
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Thêm vào từ điển")));
        QAction *fix = actionNamed(menu.get(), QStringLiteral("tiếng"));
        QVERIFY(fix);
        fix->trigger();
        QCOMPARE(box->text(), QStringLiteral("Học tiếng Việt"));
        // The replacement changed the text, so the check has to settle again before the underlines
        // mean anything.
        settle(box->editor());
        QVERIFY(underlined(box->editor()).isEmpty());
    }

    void aCorrectWordHasNoSpellingMenu()
    {
        auto box = shownBox(QStringLiteral("Học tiéng Việt"));
        QVERIFY(box);
        settle(box->editor());
        // The misspelt word beside it shows that the clicked word decides the menu, not the text
        // as a whole.
        QVERIFY(!chooseFromMenu(box.get(), QStringLiteral("Việt"), QStringLiteral("Bỏ qua")));
    }

    void ignoreLastsUntilTheProgramEnds()
    {
        auto box = shownBox(QStringLiteral("Dùng Zalo"));
        QVERIFY(box);
        settle(box->editor());
        QVERIFY(chooseFromMenu(box.get(), QStringLiteral("Zalo"), QStringLiteral("Bỏ qua")));
        settle(box->editor());
        QVERIFY(underlined(box->editor()).isEmpty());
        // Ignoring leaves nothing on disk, which is why the word is marked again after the reset
        // below.
        QVERIFY(!QFile::exists(SpellChecker::schoolListFile()));

        box.reset();
        SpellChecker::reset(); // a new start
        box = shownBox(QStringLiteral("Dùng Zalo"));
        settle(box->editor());
        QCOMPARE(underlined(box->editor()), QStringList{"Zalo"});
    }

    void addedWordStaysCorrectAfterARestart()
    {
        auto box = shownBox(QStringLiteral("Dùng Zalo"));
        QVERIFY(box);
        settle(box->editor());
        QVERIFY(chooseFromMenu(box.get(), QStringLiteral("Zalo"), QStringLiteral("Thêm vào từ điển")));
        settle(box->editor());
        QVERIFY(underlined(box->editor()).isEmpty());
        QCOMPARE(SpellChecker::schoolListFile(), QDir(m_db->folder()).filePath(QStringLiteral("tu-dien-rieng.txt")));

        box.reset();
        SpellChecker::reset(); // a new start
        box = shownBox(QStringLiteral("Dùng Zalo và Zaloo"));
        settle(box->editor());
        // Zaloo proves that the check ran after the restart; an empty list would also come from a
        // check that did nothing.
        QCOMPARE(underlined(box->editor()), QStringList{"Zaloo"});
    }

    void listThatCannotBeWrittenShowsTheErrorBox()
    {
        MessageScript messages;
        // A folder of that name makes the write fail for root too, which closed permissions would
        // not.
        QDir(m_db->folder()).mkdir(QStringLiteral("tu-dien-rieng.txt")); // a folder in the list's place
        auto box = shownBox(QStringLiteral("Dùng Zalo"));
        QVERIFY(box);
        settle(box->editor());
        QVERIFY(chooseFromMenu(box.get(), QStringLiteral("Zalo"), QStringLiteral("Thêm vào từ điển")));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        settle(box->editor());
        QCOMPARE(underlined(box->editor()), QStringList{"Zalo"});
    }

    void readOnlyTextIsNotMarked()
    {
        auto box = shownBox(QStringLiteral("Học tiéng Việt"));
        QVERIFY(box);
        box->setLocked(true);
        settle(box->editor());
        QVERIFY(underlined(box->editor()).isEmpty());
    }

    void switchedOffInTheSettings()
    {
        // The temporary QSettings ends with this statement, which writes the value to the file
        // before the box is built.
        QSettings(QDir(m_db->folder()).filePath(QStringLiteral("dayhoc.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("ChinhTa/KiemTra"), 0);
        // Has to be set before shownBox, because the check is attached in there.
        AppState.AppPath = m_db->folder();
        auto box = shownBox(QStringLiteral("Học tiéng Việt"));
        QVERIFY(box);
        QVERIFY(!Spelling::isAttached(box->editor()));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(SpellingTest)
#include "tst_spelling.moc"
