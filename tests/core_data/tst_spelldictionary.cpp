/*
 * Checks how text is split into words and how SpellDictionary judges, suggests and learns them.
 * SpellWords yields positions and lengths that are cut back out of the text, while SpellDictionary
 * takes a folder to load from and the path of a word list. Tests that need the installed
 * Vietnamese dictionary skip themselves without it; the splitting test and the one for a missing
 * dictionary run anywhere. The list lies in a fresh temporary folder for each test, so words added
 * by one do not reach the next.
 */
#include "AppError.h"
#include "SpellDictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tells only that the word file exists, not that it loads, so verdicts() still asserts isLoaded()
// before it trusts an answer.
bool dictionaryInstalled()
{
    return QFile::exists(QDir(SpellDictionary::systemFolder()).filePath(QStringLiteral("vi_VN.dic")));
}

} // namespace

class SpellDictionaryTest : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("sentence") << "Tiếng Việt, rất hay." << QStringList{"Tiếng", "Việt", "rất", "hay"};
        // The word is six UTF-16 units long though it shows four letters: the two combining marks
        // count towards its length and must not end it.
        QTest::newRow("decomposed marks stay in the word") << QString::fromUtf8("Vie\xcc\xa3\xcc\x82t nam")
                                                           << QStringList{QString::fromUtf8("Vie\xcc\xa3\xcc\x82t"), "nam"};
        // "3a" and "12" fall out for their digits, "x" and "y" for being single letters, which
        // leaves "Bài" and "và".
        QTest::newRow("digits and single letters left alone") << "Bài 3a: x = 12 và y" << QStringList{"Bài", "và"};
        // An apostrophe between letters belongs to the word, as in D'Ly, while the quotes around
        // trích are cut off.
        QTest::newRow("inner apostrophe") << "Lê Thị D'Ly 'trích'" << QStringList{"Lê", "Thị", "D'Ly", "trích"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const SpellWord &w : SpellWords(text))
            found << text.mid(w.position, w.length);
        QCOMPARE(found, words);
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("plain syllable") << "tiếng" << true;
        QTest::newRow("capital at a sentence's start") << "Việt" << true;
        // Both places for the tone mark are accepted spellings, so this row and the next three
        // must all pass.
        QTest::newRow("old tone placement") << "hoà" << true;
        QTest::newRow("new tone placement") << "hòa" << true;
        QTest::newRow("uy, old") << "thuý" << true;
        QTest::newRow("uy, new") << "thúy" << true;
        QTest::newRow("wrong tone mark") << "tiéng" << false;
        QTest::newRow("Telex keys left in") << "Tieengs" << false;
        QTest::newRow("decomposed") << QString::fromUtf8("vie\xcc\xa3\xcc\x82t") << true;
    }
    void verdicts()
    {
        if (!dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        QFETCH(QString, word);
        QFETCH(bool, correct);
        QTemporaryDir dir;
        // The list file does not exist yet, which must not keep the dictionary from loading.
        SpellDictionary d(SpellDictionary::systemFolder(), dir.filePath(QStringLiteral("tu-dien-rieng.txt")));
        QVERIFY(d.isLoaded());
        QCOMPARE(d.isCorrect(word), correct);
    }

    void suggestionsHoldTheWord()
    {
        if (!dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        QTemporaryDir dir;
        SpellDictionary d(SpellDictionary::systemFolder(), dir.filePath(QStringLiteral("tu-dien-rieng.txt")));
        const QStringList s = d.suggestions(QStringLiteral("tiéng"));
        QVERIFY2(s.contains(QStringLiteral("tiếng")), qPrintable(s.join(u' ')));
    }

    void schoolListOutlivesTheProgram()
    {
        if (!dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("tu-dien-rieng.txt"));
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Zalo"); // written by hand, without a last line end
        }
        {
            SpellDictionary d(SpellDictionary::systemFolder(), list);
            QVERIFY(d.isCorrect(QStringLiteral("Zalo")));
            // The name has to be unknown at first, or the checks after adding it would prove
            // nothing.
            QVERIFY(!d.isCorrect(QStringLiteral("Đoà")));
            d.addToSchoolList(QStringLiteral("Đoà"));
            d.addToSchoolList(QStringLiteral("Đoà")); // once is enough
            QVERIFY(d.isCorrect(QStringLiteral("Đoà")));
        }
        QFile f(list);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first word added has to complete the unfinished line; otherwise the file would hold
        // the single word "ZaloĐoà". The second add of the same word leaves no second line.
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Zalo\nĐoà\n"));
        // A new object has only the file to learn from, so this shows that the words were stored
        // and not just remembered.
        SpellDictionary again(SpellDictionary::systemFolder(), list);
        QVERIFY(again.isCorrect(QStringLiteral("Đoà")));
        QVERIFY(again.isCorrect(QStringLiteral("đòa"))); // small letters, the other tone place
    }

    void unwritableListIsAnError()
    {
        if (!dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        QTemporaryDir dir;
        // The folder khong-co is never created, so the list cannot be opened for writing.
        SpellDictionary d(SpellDictionary::systemFolder(), dir.filePath(QStringLiteral("khong-co/tu-dien-rieng.txt")));
        QVERIFY_THROWS_EXCEPTION(AppError, d.addToSchoolList(QStringLiteral("Đoà")));
        // A word that could not be saved must not count as correct in memory either, or it would
        // be accepted now and refused at the next start.
        QVERIFY(!d.isCorrect(QStringLiteral("Đoà")));
    }

    void missingDictionaryChecksNothing()
    {
        QTemporaryDir dir;
        // The empty temporary folder serves as the dictionary folder, so nothing can be found
        // there.
        SpellDictionary d(dir.path(), dir.filePath(QStringLiteral("tu-dien-rieng.txt")));
        QVERIFY(!d.isLoaded());
        // Without a dictionary even a misspelling passes, so a text is not marked wrong from end
        // to end.
        QVERIFY(d.isCorrect(QStringLiteral("Tieengs")));
        QVERIFY(d.suggestions(QStringLiteral("Tieengs")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SpellDictionaryTest)
#include "tst_spelldictionary.moc"
