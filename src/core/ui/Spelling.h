#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <memory>

class QMenu;
class QPoint;
class QTextEdit;
class SpellDictionary;

// The program's spelling check: the Vietnamese dictionary and the school's own
// word list "tu-dien-rieng.txt" beside the database. Words are looked up on a
// background thread; the windows only read verdicts already known, so a
// keystroke never waits for the dictionary.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    // The check of the current database's folder, made on first use.
    static SpellChecker &instance();
    // Forgets the check, as a new start of the program would.
    static void reset();

    // The school's list beside the database.
    static QString schoolListFile();

    enum class Verdict { Unknown, Correct, Wrong };
    Verdict verdict(const QString &word) const;

    // Looks the words up in the background; verdictsChanged follows.
    void check(const QStringList &words);
    // The same for every word of a whole text.
    void checkText(const QString &text);
    // Waits until the background has answered everything asked so far.
    void waitForChecks();

    QStringList suggestions(const QString &word) const;
    // "Bỏ qua": the word counts as correct until the program ends.
    void ignore(const QString &word);
    // "Thêm vào từ điển": the word goes into the school's list for good.
    void addToSchoolList(const QString &word);

signals:
    void verdictsChanged();

private:
    explicit SpellChecker(const QString &schoolList);
    ~SpellChecker() override;
    void answered(const QHash<QString, bool> &verdicts);

    QString m_schoolList;
    std::shared_ptr<SpellDictionary> m_dictionary;
    QThreadPool m_background;
    QHash<QString, bool> m_verdicts;
    QSet<QString> m_asked;
    QSet<QString> m_ignored;
};

// Underlines, with a wavy red line, the misspelt words of a rich-text editor
// while it can be edited, and offers their corrections on its context menu.
// Only the words on screen are looked at, a moment after the typing stops.
// Does nothing when dayhoc.ini switches the check off ([ChinhTa] KiemTra=0).
namespace Spelling {

void attach(QTextEdit *editor);
bool isAttached(const QTextEdit *editor);

// Puts the suggestions, "Bỏ qua" and "Thêm vào từ điển" for the misspelt word
// at the point (viewport co-ordinates) at the top of the menu; nothing when the
// word there is not underlined.
void addMenuActions(QTextEdit *editor, const QPoint &point, QMenu *menu);

// Looks at the words on screen now, without waiting for the typing to stop.
void refreshNow(QTextEdit *editor);

} // namespace Spelling
