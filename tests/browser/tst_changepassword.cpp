/*
 * Runs the password-change dialog of the main window for the system password and for subject
 * passwords, and checks the stored values directly in the database. A script waits for the modal
 * dialog, types into it, presses its buttons and notes what it showed; the tests compare those
 * notes once the click that opened the dialog has returned. Scripts and message recorders
 * therefore have to exist before that click. A stored value can be null, plain text or a hash, and
 * an accepted change leaves either a hash or null.
 */
#include "MainWindowFixture.h"

#include "Frm_ChangePassWord.h"

#include <QLabel>

#include <optional>

using namespace Fixture;

namespace {

struct Step {
    QString prompt;
    bool secondButtonShown = false;
};

// Drives the change dialog: the current password, then (when the dialog gets
// that far) the new one and its repetition (the same unless given). Records the
// prompts it saw.
class ChangeScript {
public:
    // The callback keeps a pointer to this object and runs later, when the dialog is up, so the
    // script must stay in place and alive until the click that opens the dialog has returned.
    ChangeScript(QString current, QString next, std::optional<QString> again = std::nullopt)
        : m_script([this, current, next, again](QWidget *w) {
              title = w->windowTitle();
              auto *label = w->findChild<QLabel *>(QStringLiteral("Label1"));
              auto *entry = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
              auto *first = w->findChild<QPushButton *>(QStringLiteral("Command1"));
              auto *second = w->findChild<QPushButton *>(QStringLiteral("Command3"));
              // isHidden() reports the button's own state. Unlike isVisible() it does not change
              // when the dialog around it closes, so the notes taken after the last click still
              // mean something.
              steps << Step{label->text(), !second->isHidden()};
              entry->setText(current);
              first->click();
              // A refused current password closes the dialog. The script stops here with a single
              // step noted, and that count is how change() recognises a refusal.
              if (!w->isVisible())
                  return;
              steps << Step{label->text(), !second->isHidden()};
              firstHidden = first->isHidden();
              entryEmptied = entry->text().isEmpty();
              entry->setText(next);
              second->click();
              steps << Step{label->text(), !second->isHidden()};
              // Without a given repetition the new password is typed twice, which makes the pair
              // agree.
              entry->setText(again.value_or(next));
              second->click();
              closedAfterSecond = !w->isVisible();
              // A fourth step is noted only if the dialog stayed open after the repetition; an
              // accepted change therefore ends with exactly three.
              if (!closedAfterSecond)
                  steps << Step{label->text(), !second->isHidden()};
          })
    {
    }
    QString title;
    QList<Step> steps;
    bool firstHidden = false;
    bool entryEmptied = false;
    bool closedAfterSecond = false;

private:
    // Declared last, so the fields its callback writes to are constructed before it and destroyed
    // after it.
    ModalScript m_script;
};

// Returned as a QVariant because null, meaning no password, has to stay distinct from an empty
// text.
QVariant storedSystemPassword(TempDatabase &db)
{
    return db.scalar(QStringLiteral("SELECT Mat_khau_he_thong FROM QLHeThong"));
}

QVariant storedSubjectPassword(TempDatabase &db, int code)
{
    return db.scalar(QStringLiteral("SELECT Mat_khau_mon FROM Mon WHERE Ma_mon = ?"), {code});
}

} // namespace

class TestChangePassword : public QObject {
    Q_OBJECT

private slots:
    void change_data()
    {
        // Kind 0 is the system password and kind 1 the password of a subject; for kind 1 the
        // column "before" is not used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("before"); // system password before; subjects keep the fixture's
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("after"); // "refused", "null", or the text the new hash holds
        const QVariant null;
        const QVariant legacy(QStringLiteral("cu"));
        QTest::newRow("system: a new password is hashed") << 0 << QVariant() << "" << "mới" << "mới";
        QTest::newRow("system: a wrong current password is refused")
            << 0 << legacy << "sai" << "mới" << "refused";
        // Entering the same password again is still a change of storage: the plain text has to be
        // replaced by a hash.
        QTest::newRow("system: legacy plain text becomes a hash") << 0 << legacy << "cu" << "cu" << "cu";
        QTest::newRow("system: outer spaces are not kept") << 0 << legacy << " cu " << "  mới  " << "mới";
        QTest::newRow("system: nothing removes it") << 0 << legacy << "cu" << "" << "null";
        // The entry is trimmed before it is judged, so three spaces count as nothing and remove
        // the password.
        QTest::newRow("system: only spaces remove it") << 0 << legacy << "cu" << "   " << "null";
        // Removal is the current password followed by a slash: with "cu" in force, "cu/" stores
        // null. The next row types "khac/", which does not begin with the current password, so the
        // slash becomes part of a new one.
        QTest::newRow("system: current password and / removes it") << 0 << legacy << "cu" << "cu/" << "null";
        QTest::newRow("system: / after another text is a new password") << 0 << legacy << "cu" << "khac/"
                                                                        << "khac/";
        QTest::newRow("system: Null lets any entry through") << 0 << null << "bất kỳ" << "x" << "x";
        // The current entry is empty here, so a lone slash is that entry plus a slash and counts
        // as removal. For a subject that has a password, the same slash is an ordinary new
        // password, as a later row shows.
        QTest::newRow("system: Null and a lone / stays Null") << 0 << null << "" << "/" << "null";
        QTest::newRow("subject: hashed, changed") << 1 << null << theoryPassword << "mới" << "mới";
        QTest::newRow("subject: hashed, removed with /") << 1 << null << theoryPassword << theoryPassword + "/"
                                                        << "null";
        QTest::newRow("subject: hashed, a lone / is a new password") << 1 << null << theoryPassword << "/" << "/";
        QTest::newRow("subject: wrong current password") << 1 << null << "sai" << "mới" << "refused";
    }

    void change()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, before);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, after);
        MessageScript messages;
        MainWindow main;
        main.authoring();
        if (kind == 0) {
            // Reach the button with the system password, then set the value under test.
            {
                // The prepared answer serves only the prompt behind this button; the block ends it
                // before the change dialog opens.
                PasswordAnswers answers({systemPassword});
                main.w->SSC_KeySystem->click();
            }
            // Written straight to the table after the rights were granted, so the button stays
            // enabled while the stored value is null or plain text.
            main.db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = ?"), {before});
        } else {
            main.openSubject(theory, theoryPassword);
        }
        settle();
        QVERIFY(main.w->SSC_MatKhau->isEnabled());
        // Read after the UPDATE above, so a refusal is compared with the value under test and not
        // with the fixture's own.
        const QVariant old = kind == 0 ? storedSystemPassword(main.db) : storedSubjectPassword(main.db, 1);

        // Must stand before the click: the dialog is modal, and the notes are read as soon as
        // click() returns.
        ChangeScript script(current, next);
        main.w->SSC_MatKhau->click();

        QCOMPARE(script.title, QStringLiteral("Thay đổi mật khẩu"));
        QCOMPARE(script.steps.first().prompt,
                 kind == 0 ? QStringLiteral("Bạn hãy vào mật khẩu hệ thống") : QStringLiteral("Bạn hãy vào mật khẩu môn"));
        QVERIFY(!script.steps.first().secondButtonShown);
        const QVariant stored = kind == 0 ? storedSystemPassword(main.db) : storedSubjectPassword(main.db, 1);
        // A refusal shows one message box, ends after the first prompt and leaves the stored value
        // exactly as it was, plain text included.
        if (after == QLatin1String("refused")) {
            QCOMPARE(script.steps.size(), 1);
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Sai Mật khẩu"));
            QCOMPARE(messages.last().text, QStringLiteral("Bạn vào mật khẩu sai"));
            QCOMPARE(stored, old);
            return;
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(script.steps.size(), 3);
        QCOMPARE(script.steps[1].prompt, kind == 0 ? QStringLiteral("Bạn hãy cho mật khẩu HT mới")
                                                   : QStringLiteral("Bạn hãy cho mật khẩu mới"));
        QCOMPARE(script.steps[2].prompt, kind == 0 ? QStringLiteral("Bạn hãy vào lại mật khẩu HT mới")
                                                   : QStringLiteral("Bạn hãy vào lại mật khẩu mới"));
        QVERIFY(script.steps[1].secondButtonShown && script.steps[2].secondButtonShown);
        QVERIFY(script.firstHidden);
        QVERIFY(script.entryEmptied);
        QVERIFY(script.closedAfterSecond);
        if (after == QLatin1String("null")) {
            QVERIFY(stored.isNull());
            return;
        }
        QVERIFY(IsPasswordHash(stored.toString()));
        QVERIFY(PasswordMatches(after, stored.toString()));
        // The counter-check: with "mới" stored, "mớix" must fail, so a matcher that accepts
        // everything cannot pass.
        QVERIFY(!PasswordMatches(after + QLatin1Char('x'), stored.toString()));
        // The other password is untouched.
        if (kind == 0)
            QCOMPARE(storedSubjectPassword(main.db, 2), QVariant(practicePassword));
        else
            QVERIFY(PasswordMatches(systemPassword, storedSystemPassword(main.db).toString()));
    }

    void theNewPasswordOpensTheNextTime()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(practice, practicePassword);
        {
            // The block ends this script before openSubject() brings up prompts of its own.
            ChangeScript script(practicePassword, QStringLiteral("mới"));
            main.w->SSC_MatKhau->click();
        }
        settle();
        QVERIFY(IsPasswordHash(storedSubjectPassword(main.db, 2).toString()));
        // Moves to the other subject first, so that practice has to be opened afresh and its
        // password asked for.
        main.openSubject(theory, theoryPassword);
        main.openSubject(practice, practicePassword);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Nhầm mật khẩu"));
        main.openSubject(practice, QStringLiteral("mới"));
        // The recorder keeps counting over the whole test; still one box means that the new
        // password raised none.
        QCOMPARE(messages.count(), 1);
        QVERIFY(main.w->SSC_New->isEnabled());
        QCOMPARE(AppState.Ma_mon, qint16(2));
    }

    void newPasswordsAgree_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("agree");
        QTest::newRow("same") << "mới" << "mới" << true;
        QTest::newRow("outer spaces do not count") << " mới" << "mới  " << true;
        // Both sides are trimmed before the comparison, which makes an empty text and three spaces
        // equal.
        QTest::newRow("both empty") << "" << "   " << true;
        QTest::newRow("one letter off") << "mới" << "moi" << false;
        QTest::newRow("case counts") << "Mới" << "mới" << false;
        QTest::newRow("the second empty") << "mới" << "" << false;
        // The slash has no special meaning at this point: the two typed texts are compared as they
        // are, and "cu/" is not "cu".
        QTest::newRow("removal and a plain text") << "cu/" << "cu" << false;
    }

    void newPasswordsAgree()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, agree);
        QCOMPARE(NewPasswordsAgree(first, second), agree);
    }

    // A mistyped repetition writes nothing and asks for the new password again;
    // the next agreeing pair is stored.
    void aMismatchIsRefusedAndAskedAgain()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(practice, practicePassword);
        QStringList prompts;
        QVariant storedAfterMismatch;
        bool openAfterMismatch = false;
        ModalScript script([&](QWidget *w) {
            auto *label = w->findChild<QLabel *>(QStringLiteral("Label1"));
            auto *entry = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
            auto *second = w->findChild<QPushButton *>(QStringLiteral("Command3"));
            entry->setText(practicePassword);
            w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            // The first pair differs in one mark of the vowel, so it must be refused; the second
            // pair further down is equal and must be stored.
            for (const QString &typed : {QStringLiteral("mới"), QStringLiteral("mơi")}) {
                entry->setText(typed);
                second->click();
            }
            // Read while the dialog is still open, between the refused pair and the agreeing one;
            // later the value would already be the new hash.
            storedAfterMismatch = storedSubjectPassword(main.db, 2);
            openAfterMismatch = w->isVisible();
            prompts << label->text() << entry->text();
            for (const QString &typed : {QStringLiteral("mơi"), QStringLiteral("mơi")}) {
                entry->setText(typed);
                second->click();
            }
        });
        main.w->SSC_MatKhau->click();

        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Mật khẩu mới không khớp"));
        QCOMPARE(messages.last().text, QStringLiteral("Hai lần vào mật khẩu mới không giống nhau: mật khẩu chưa được "
                                                      "thay đổi. Bạn hãy cho lại mật khẩu mới."));
        QCOMPARE(storedAfterMismatch, QVariant(practicePassword));
        QVERIFY(openAfterMismatch);
        // The dialog is back at the prompt for the new password with an emptied entry, and the
        // current password is not asked for again.
        QCOMPARE(prompts, QStringList({QStringLiteral("Bạn hãy cho mật khẩu mới"), QString()}));
        const QString stored = storedSubjectPassword(main.db, 2).toString();
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(QStringLiteral("mơi"), stored));
    }

    void cancellingWritesNothing_data()
    {
        QTest::addColumn<bool>("atSecondStep");
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("cancel at once") << false << false;
        QTest::newRow("cancel at the new password") << true << false;
        QTest::newRow("frame closed at the new password") << true << true;
    }

    void cancellingWritesNothing()
    {
        QFETCH(bool, atSecondStep);
        QFETCH(bool, byFrame);
        MessageScript messages;
        MainWindow main;
        main.openSubject(practice, practicePassword);
        ModalScript script([&](QWidget *w) {
            if (atSecondStep) {
                w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(practicePassword);
                w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
                // The new password is typed but not confirmed, so a cancel that stored the pending
                // entry would be noticed.
                w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("mới"));
            }
            if (byFrame)
                w->close();
            else
                w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
            QVERIFY(!w->isVisible());
        });
        main.w->SSC_MatKhau->click();
        // The fixture holds this password as plain text, so the comparison also fails if
        // cancelling merely turned it into a hash.
        QCOMPARE(storedSubjectPassword(main.db, 2), QVariant(practicePassword));
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestChangePassword)
#include "tst_changepassword.moc"
