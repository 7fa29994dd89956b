/*
 * Judges words on a background thread and underlines the wrong ones in text editors. A change,
 * scroll or resize restarts an editor's timer; refresh() then marks the words on screen whose
 * verdict is Wrong and hands the Unknown ones to check(). The answers come back through a queued
 * call to answered(), whose verdictsChanged starts the timer again, so the next refresh() finds
 * them known. One checker serves all attached editors until the path of the school list changes.
 */
#include "Spelling.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "Settings.h"
#include "SpellDictionary.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Returned by reference so that instance() can set the pointer and the destructor can clear it.
SpellChecker *&current()
{
    static SpellChecker *checker = nullptr;
    return checker;
}

// The words of the text the background has not answered yet, each once.
QStringList wordsOf(const QString &text)
{
    // The set drops repeats while the list keeps the order of first appearance; forms that differ
    // in case count as different words.
    QSet<QString> seen;
    QStringList words;
    for (const SpellWord &w : SpellWords(text)) {
        const QString word = text.mid(w.position, w.length);
        if (!seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    }
    return words;
}

} // namespace

SpellChecker::SpellChecker(const QString &schoolList)
    : m_schoolList(schoolList),
      m_dictionary(std::make_shared<SpellDictionary>(SpellDictionary::systemFolder(), schoolList))
{
    // With a single thread the jobs run one after another, in the order they were started.
    m_background.setMaxThreadCount(1);
}

SpellChecker::~SpellChecker()
{
    // Running jobs hold a bare `this`, so they must finish before the members go. Answers still
    // queued are dropped with the object.
    m_background.waitForDone();
    // Cleared here, not in reset(), so that a deletion by the parent leaves no dangling pointer
    // either.
    if (current() == this)
        current() = nullptr;
}

QString SpellChecker::schoolListFile()
{
    const QString folder = AppState.AppPath.isEmpty() ? QDir::currentPath() : AppState.AppPath;
    const QString database = AppState.DatabaseName.isEmpty() ? QStringLiteral("Database.mdb") : AppState.DatabaseName;
    // An absolute database path is kept as it is; a relative one is taken from the program's
    // folder. The list then lies in the database's own directory.
    return QFileInfo(QDir(folder).absoluteFilePath(database)).dir().filePath(QStringLiteral("tu-dien-rieng.txt"));
}

SpellChecker &SpellChecker::instance()
{
    const QString list = schoolListFile();
    // Another database folder means another list, so the old checker is deleted. A reference from
    // an earlier call may then dangle; call instance() each time instead of keeping it.
    if (current() && current()->m_schoolList != list)
        reset();
    if (!current()) {
        current() = new SpellChecker(list);
        // Ends with the program, after the background has finished.
        current()->setParent(QCoreApplication::instance());
    }
    return *current();
}

void SpellChecker::reset()
{
    delete current();
}

SpellChecker::Verdict SpellChecker::verdict(const QString &word) const
{
    // Asked first, so an ignored word counts as correct even when a Wrong verdict is already
    // stored.
    if (m_ignored.contains(word))
        return Verdict::Correct;
    const auto known = m_verdicts.constFind(word);
    if (known == m_verdicts.constEnd())
        return Verdict::Unknown;
    return *known ? Verdict::Correct : Verdict::Wrong;
}

void SpellChecker::check(const QStringList &words)
{
    QStringList ask;
    // Words in m_asked are still with the background. Without that set, every refresh before the
    // answer would start another job for the same words.
    for (const QString &w : words)
        if (!m_asked.contains(w) && !m_verdicts.contains(w)) {
            m_asked.insert(w);
            ask << w;
        }
    if (ask.isEmpty())
        return;
    // The job's own shared pointer keeps the dictionary alive for as long as the job runs.
    std::shared_ptr<SpellDictionary> dictionary = m_dictionary;
    m_background.start([this, dictionary, ask] {
        QHash<QString, bool> verdicts;
        for (const QString &w : ask)
            verdicts.insert(w, dictionary->isCorrect(w));
        // The queued call runs answered() in the checker's own thread, so m_verdicts and m_asked
        // are never touched by the background and need no lock.
        QMetaObject::invokeMethod(this, [this, verdicts] { answered(verdicts); }, Qt::QueuedConnection);
    });
}

// Even the splitting into words happens in the background, so a long text does not hold up the
// caller. The words are not entered in m_asked, so one may be looked up twice; the later answer
// overwrites the earlier.
void SpellChecker::checkText(const QString &text)
{
    std::shared_ptr<SpellDictionary> dictionary = m_dictionary;
    m_background.start([this, dictionary, text] {
        QHash<QString, bool> verdicts;
        for (const QString &w : wordsOf(text))
            verdicts.insert(w, dictionary->isCorrect(w));
        QMetaObject::invokeMethod(this, [this, verdicts] { answered(verdicts); }, Qt::QueuedConnection);
    });
}

void SpellChecker::waitForChecks()
{
    m_background.waitForDone();
    // Finished jobs have only posted their answers; this delivers them now, so verdict() knows
    // them on return. Call it from the checker's own thread.
    QCoreApplication::sendPostedEvents(this);
}

void SpellChecker::answered(const QHash<QString, bool> &verdicts)
{
    for (auto it = verdicts.constBegin(); it != verdicts.constEnd(); ++it) {
        m_verdicts.insert(it.key(), it.value());
        m_asked.remove(it.key());
    }
    // Sent once for the whole batch, after all its verdicts are stored.
    emit verdictsChanged();
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    return m_dictionary->suggestions(word);
}

void SpellChecker::ignore(const QString &word)
{
    // Kept in memory only, so reset() or a change of school list forgets it too.
    m_ignored.insert(word);
    emit verdictsChanged();
}

void SpellChecker::addToSchoolList(const QString &word)
{
    m_dictionary->addToSchoolList(word);
    // Every form of the word already judged is judged again by the list.
    for (auto it = m_verdicts.begin(); it != m_verdicts.end(); ++it)
        if (!it.value())
            it.value() = m_dictionary->isCorrect(it.key());
    emit verdictsChanged();
}

namespace {

// What one editor's underlining needs: a timer that waits for the typing to
// stop, and whether a large change asks for the whole text to be looked up.
class SpellUnderline : public QObject {
public:
    explicit SpellUnderline(QTextEdit *editor) : QObject(editor), m_editor(editor)
    {
        // The class has no Q_OBJECT, so underlineOf() can tell it from other child objects only by
        // this name.
        setObjectName(QStringLiteral("spellUnderline"));
        m_timer.setSingleShot(true);
        // Each start() begins the 250 ms anew, so refresh() runs once after a burst of keystrokes.
        m_timer.setInterval(250);
        connect(&m_timer, &QTimer::timeout, this, &SpellUnderline::refresh);
        connect(editor->document(), &QTextDocument::contentsChange, this, [this](int, int, int added) {
            // More than 4096 characters added at once, as by a large paste, asks for the whole
            // text, so that words scrolled to later tend to have their verdicts ready.
            if (added > 4096)
                m_wholeText = true;
            m_timer.start();
        });
        connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_timer.start(); });
        listenTo(SpellChecker::instance());
        editor->viewport()->installEventFilter(this);
        m_wholeText = true;
        m_timer.start();
    }

    void refresh();

    // The underlined word at a point of the viewport, selected; a null cursor when none.
    QTextCursor misspeltAt(const QPoint &point) const
    {
        const int position = m_editor->cursorForPosition(point).position();
        // Both ends count: for a word selected from 5 to 8, the positions 5, 6, 7 and 8 all hit,
        // so a click just behind the last letter finds it.
        for (const QTextEdit::ExtraSelection &s : m_editor->extraSelections())
            if (s.cursor.selectionStart() <= position && position <= s.cursor.selectionEnd())
                return s.cursor;
        return {};
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_timer.start();
        // False lets the viewport handle the event as usual; it is only watched here.
        return false;
    }

private:
    // The check answers later; a new check (another database) is listened to as well.
    void listenTo(SpellChecker &checker)
    {
        // Prevents a second connection to the same checker. The QPointer is null once a checker is
        // deleted, so a new one is connected even if it gets the old address.
        if (m_checker == &checker)
            return;
        m_checker = &checker;
        connect(&checker, &SpellChecker::verdictsChanged, this, [this] { m_timer.start(); });
    }

    QTextEdit *m_editor;
    QPointer<SpellChecker> m_checker;
    QTimer m_timer;
    bool m_wholeText = false;
};

SpellUnderline *underlineOf(const QTextEdit *editor)
{
    return editor ? editor->findChild<SpellUnderline *>(QStringLiteral("spellUnderline"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void SpellUnderline::refresh()
{
    // Fetched on every refresh because the checker may have been replaced since the last one.
    SpellChecker &checker = SpellChecker::instance();
    listenTo(checker);
    // A pending m_wholeText stays set here and is served by the first refresh once the text can be
    // edited.
    if (m_editor->isReadOnly()) {
        m_editor->setExtraSelections({});
        return;
    }
    QTextDocument *document = m_editor->document();
    if (m_wholeText) {
        m_wholeText = false;
        checker.checkText(document->toPlainText());
    }
    const QRect area = m_editor->viewport()->rect();
    const int first = m_editor->cursorForPosition(area.topLeft()).position();
    const int last = m_editor->cursorForPosition(area.bottomRight()).position();
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wavy.setUnderlineColor(Qt::red);
    QList<QTextEdit::ExtraSelection> marks;
    QStringList unknown;
    // Goes by whole paragraphs: one that is only partly on screen is checked to its end, and the
    // loop stops at the first that begins beyond the last visible position.
    for (QTextBlock block = document->findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        const QString text = block.text();
        for (const SpellWord &w : SpellWords(text)) {
            const QString word = text.mid(w.position, w.length);
            switch (checker.verdict(word)) {
            case SpellChecker::Verdict::Correct:
                break;
            case SpellChecker::Verdict::Unknown:
                // Left unmarked for now; the answer brings a new refresh that settles it.
                unknown << word;
                break;
            case SpellChecker::Verdict::Wrong: {
                QTextCursor c(document);
                // Word positions count from the start of the paragraph: in a block at 120, a word
                // at 4 of length 5 is selected from 124 to 129.
                c.setPosition(block.position() + int(w.position));
                c.setPosition(block.position() + int(w.position + w.length), QTextCursor::KeepAnchor);
                marks.append({c, wavy});
                break;
            }
            }
        }
    }
    // Extra selections are only painted over the text. They stay out of the document and its undo
    // history, and setting them does not set off contentsChange and so the timer.
    m_editor->setExtraSelections(marks);
    checker.check(unknown);
}

} // namespace

namespace Spelling {

void attach(QTextEdit *editor)
{
    // A second attach changes nothing. The setting is read only here, so a change to it reaches
    // editors attached afterwards.
    if (!editor || underlineOf(editor) || !Settings::spellingChecked())
        return;
    // Owned by the editor as its child and destroyed with it.
    new SpellUnderline(editor);
}

bool isAttached(const QTextEdit *editor)
{
    return underlineOf(editor) != nullptr;
}

// Marks only words whose verdict is known. To see the rest, call waitForChecks() and then this
// again.
void refreshNow(QTextEdit *editor)
{
    if (SpellUnderline *underline = underlineOf(editor))
        underline->refresh();
}

void addMenuActions(QTextEdit *editor, const QPoint &point, QMenu *menu)
{
    SpellUnderline *underline = underlineOf(editor);
    if (!underline || editor->isReadOnly())
        return;
    const QTextCursor word = underline->misspeltAt(point);
    if (word.isNull())
        return;
    const QString text = word.selectedText();
    // New entries go before the menu's former first action, so they keep the order in which they
    // are inserted. In an empty menu this is null: the entries are appended and no separator
    // follows.
    QAction *before = menu->actions().value(0);
    QPointer<QTextEdit> target(editor);
    const int start = word.selectionStart();
    const int end = word.selectionEnd();
    // At most six suggestions, looked up on the calling thread while the menu is being built.
    const QStringList suggestions = SpellChecker::instance().suggestions(text).mid(0, 6);
    for (const QString &s : suggestions) {
        auto *action = new QAction(s, menu);
        QObject::connect(action, &QAction::triggered, editor, [target, start, end, text, s] {
            if (!target)
                return;
            QTextCursor c(target->document());
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            if (c.selectedText() == text) // the text has not moved under the menu
                c.insertText(s);
        });
        menu->insertAction(before, action);
    }
    auto *skip = new QAction(QStringLiteral("Bỏ qua"), menu);
    // The checker is fetched when the entry is chosen, not captured, since it may have been
    // replaced while the menu was open.
    QObject::connect(skip, &QAction::triggered, editor, [text] { SpellChecker::instance().ignore(text); });
    menu->insertAction(before, skip);
    auto *add = new QAction(QStringLiteral("Thêm vào từ điển"), menu);
    QObject::connect(add, &QAction::triggered, editor,
                     [text] { Trap([&] { SpellChecker::instance().addToSchoolList(text); }); });
    menu->insertAction(before, add);
    if (before)
        menu->insertSeparator(before);
}

} // namespace Spelling
