// Question banks: each format's reader over small banks written from the
// formats' public descriptions, the rich texts they give, and the writers.

#include "BankRichText.h"
#include "QuestionBank.h"
#include "Rtf.h"
#include "SameTest.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QtTest>

using namespace QuestionBank;

namespace {

// Reads a file whole from under the source tree's tests/questionbank folder. The path starts at
// DAYHOC_SOURCE_DIR, so a run does not depend on its working directory. A file that cannot be
// opened ends the whole program through qFatal: this helper returns a value and also serves the
// _data functions, so it has no failed state to hand back.
QByteArray fixture(const char *folder, const QString &name)
{
    // DAYHOC_SOURCE_DIR has to be defined by the build as a quoted string, because it is joined to
    // the next literal at compile time.
    QFile f(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/questionbank/") + QLatin1String(folder) + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    // Opened without the Text flag, so line ends, byte order marks and picture bytes reach the
    // tests exactly as they are on disk.
    return f.readAll();
}

// The LMS's own format fixtures.
QByteArray moodleFixture(const QString &name)
{
    return fixture("moodle", name);
}

// One line per question of a bank: what it becomes and its plain text, or why it is left out.
QString summaryOf(const Question &q)
{
    // A refused question is told by its reason alone; its text and right answer are not printed.
    if (q.becomes == Becomes::Nothing)
        return QStringLiteral("left out: ") + q.reason;
    // The question's text is added with + after the arg calls, not through arg, so a "%1" inside a
    // bank's text could not be taken for a place marker. Line breaks turn into '|', giving for
    // example "choose 2: A second good question|1. Incorrect (No space)|2. Correct (No space)".
    // Both matching kinds print as "match".
    QString s = QStringLiteral("%1 %2: ").arg(q.becomes == Becomes::Choose ? QStringLiteral("choose") : QStringLiteral("match"))
                    .arg(q.right) + Rtf::plainText(q.question).trimmed().replace(QLatin1Char('\n'), QLatin1Char('|'));
    if (!q.warnings.isEmpty())
        s += QStringLiteral(" (") + q.warnings.join(QLatin1String("; ")) + QLatin1Char(')');
    return s;
}

// Besides the banks themselves, this folder holds the pictures they are compared with, such as
// cat.bmp and red.png.
QByteArray bankFile(const QString &name)
{
    return fixture("banks", name);
}

// Trims the ends only. Empty lines inside the text stay, which is why some expected texts hold
// "\n\n" before the first answer.
QString plain(const QByteArray &rtf)
{
    return Rtf::plainText(rtf).trimmed();
}

// The character formats of a rich text's runs, found by their text.
QTextCharFormat formatOf(QTextDocument &doc, const QString &run)
{
    // A fragment is a stretch of text in one character format, so the searched words must lie
    // within one format to be found. The first fragment that contains them, in document order,
    // decides.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(run))
                return it.fragment().charFormat();
    // Text that was not found gives an empty format, neither bold nor italic nor underlined, so a
    // test that expects one of these also fails when the text itself is missing.
    return {};
}

// Pictures in the text do not show in its plain text, so tests that care about them count them
// here. Each fragment adds 0 or 1, the bool of isImageFormat.
int imagesIn(QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().isImageFormat();
    return n;
}

// Turns the kind into a word so that the data rows can be written, and a failed comparison read,
// without knowing the enum's numbers.
QString becomesName(Becomes b)
{
    // There is no default case, so a compiler that checks switches can point out a new enumerator.
    // Nothing leaves the switch and shares the final return.
    switch (b) {
    case Becomes::Choose:
        return QStringLiteral("choose");
    case Becomes::Match34:
        return QStringLiteral("match34");
    case Becomes::Match45:
        return QStringLiteral("match45");
    case Becomes::Nothing:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending then runs once per row, so the
// two names must change together. There are no member fields: each test reads its own bank,
// usually by passing bytes to Read and comparing the Bank it gives, and no test relies on one that
// ran before.
class TestQuestionBank : public QObject {
    Q_OBJECT

private slots:
    // The format is stored as int, a type QFETCH and QCOMPARE handle and print with no further
    // declaration. The two Unknown rows cover both ways to be no bank: readable text in no known
    // form, and bytes that are not text.
    void detectsTheFormatFromTheContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("format");
        QTest::newRow("aiken") << bankFile(QStringLiteral("aiken.txt")) << int(Format::Aiken);
        QTest::newRow("gift") << bankFile(QStringLiteral("gift.gift")) << int(Format::Gift);
        QTest::newRow("xml") << bankFile(QStringLiteral("moodle.xml")) << int(Format::MoodleXml);
        QTest::newRow("aiken utf-16le bom") << bankFile(QStringLiteral("aiken-utf16le.txt")) << int(Format::Aiken);
        QTest::newRow("gift utf-16be no bom") << bankFile(QStringLiteral("gift-utf16be.gift")) << int(Format::Gift);
        QTest::newRow("xml utf-16") << bankFile(QStringLiteral("moodle-utf16.xml")) << int(Format::MoodleXml);
        // The three bytes before Q are the UTF-8 byte order mark. A hex escape runs on over every
        // following hex digit, so a text starting with A to F here would need its literal split
        // after \xBF.
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFQ?\nA) a\nB) b\nANSWER: A\n") << int(Format::Aiken);
        QTest::newRow("plain prose") << QByteArray("Chỉ là một đoạn văn.\n") << int(Format::Unknown);
        // Eight bytes of PNG signature and three more that cannot occur in UTF-8 make the 11 given
        // as the length.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\xfd", 11) << int(Format::Unknown);
    }
    void detectsTheFormatFromTheContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, format);
        QCOMPARE(int(DetectFormat(content)), format);
    }

    // Every question of the three banks: what it becomes, or why not.
    void eachQuestionBecomesATestOrSaysWhyNot_data()
    {
        // "index" is the place in bank.questions counted from 0, with refused questions counted
        // too. Adding a question in the middle of a bank file therefore shifts the later indexes
        // here and in the other tests that pick questions by number, and the line numbers in the
        // expected reasons as well.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("becomes");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("text"); // the question's plain text, or a piece of the reason
        const QString a = QStringLiteral("aiken.txt");
        // An Aiken answer letter becomes a number counted from 1, so B is 2, and the answers
        // follow the question in its own text as "1. ", "2. " and so on. Aiken has no marks, so
        // each question taken from it is worth 1 point.
        QTest::newRow("aiken A)") << a << 0 << "choose" << 2 << 1
                                  << "Bộ phận nào thực hiện các lệnh của chương trình?\n1. Bộ nhớ RAM\n2. Bộ xử lý "
                                     "trung tâm (CPU)\n3. Màn hình\n4. Bàn phím";
        QTest::newRow("aiken A.") << a << 1 << "choose" << 1 << 1
                                  << "Đơn vị đo tốc độ của bộ xử lý là gì?\n1. GHz\n2. GB\n3. Điểm ảnh";
        QTest::newRow("aiken no blank line") << a << 2 << "choose" << 3 << 1 << "Thiết bị nào là thiết bị vào?\n1. Màn hình\n2. Máy in\n3. Bàn phím";
        // As the LMS reads Aiken, a question's text is one line: a second line starts the next question.
        QTest::newRow("aiken second line starts a question")
            << a << 4 << "nothing" << 0 << 0 << "Dòng 26: dòng 27 đã bắt đầu câu sau mà câu này chưa có dòng ANSWER.";
        QTest::newRow("aiken the second line's question") << a << 5 << "choose" << 2 << 1 << "hai dòng: số nào chẵn?\n1. 3\n2. 4";
        // Answer letters are matched by case: "a" is refused although the question has an answer
        // A. The Aiken indexes without a row (3, 6 to 12, 14 to 16) are still held by the count
        // test: 22 questions less the 7 refused in these rows leave exactly its 15, so all of them
        // must be taken.
        QTest::newRow("aiken small letter") << a << 13 << "nothing" << 0 << 0
                                            << "Dòng 72: câu trả lời đúng \"a\" không phải một trong các chữ A đến B.";
        QTest::newRow("aiken unknown letter") << a << 17 << "nothing" << 0 << 0 << "Dòng 92: câu trả lời đúng \"F\"";
        QTest::newRow("aiken stray line") << a << 18 << "nothing" << 0 << 0 << "Dòng 94: dòng 97 đã bắt đầu câu sau";
        QTest::newRow("aiken stray line's question") << a << 19 << "nothing" << 0 << 0
                                                     << "Dòng 98: câu hỏi cần ít nhất hai câu trả lời.";
        QTest::newRow("aiken one answer") << a << 20 << "nothing" << 0 << 0 << "Dòng 102: câu hỏi cần ít nhất hai câu trả lời.";
        QTest::newRow("aiken no answer line") << a << 21 << "nothing" << 0 << 0
                                              << "Dòng 104: hết tệp mà câu này chưa có dòng ANSWER.";

        const QString g = QStringLiteral("gift.gift");
        QTest::newRow("gift choice") << g << 0 << "choose" << 1 << 1
                                     << "Thủ đô của Việt Nam là thành phố nào?\n1. Hà Nội\n2. Huế\n3. Đà Nẵng";
        QTest::newRow("gift escape, feedback") << g << 1 << "choose" << 2 << 1 << "1 + 1 = ?\n1. 1\n2. 2\n3. 3";
        QTest::newRow("gift escapes") << g << 2 << "choose" << 1 << 1
                                      << "Dấu : và dấu # cùng dấu { } ~ gọi chung là gì?\n1. dấu đặc biệt\n2. chữ cái";
        // A true/false question has no answers of its own in the bank. It becomes a choice with
        // two fixed ones, Đúng as 1 and Sai as 2, so "right" is 1 for a true statement and 2 for a
        // false one.
        QTest::newRow("gift true") << g << 3 << "choose" << 1 << 1 << "Mặt trời mọc ở hướng đông.\n1. Đúng\n2. Sai";
        QTest::newRow("gift false") << g << 4 << "choose" << 2 << 1 << "Mặt trăng tự phát ra ánh sáng.\n1. Đúng\n2. Sai";
        QTest::newRow("gift essay") << g << 5 << "nothing" << 0 << 0 << "tự luận";
        QTest::newRow("gift numerical") << g << 6 << "nothing" << 0 << 0 << "bằng số";
        QTest::newRow("gift short answer") << g << 7 << "nothing" << 0 << 0 << "trả lời ngắn";
        QTest::newRow("gift multiple answer") << g << 8 << "nothing" << 0 << 0 << "nhiều câu trả lời đúng";
        QTest::newRow("gift partial credit") << g << 9 << "nothing" << 0 << 0 << "một phần điểm";
        QTest::newRow("gift matching") << g << 10 << "nothing" << 0 << 0 << "không có hình";
        QTest::newRow("gift description") << g << 11 << "nothing" << 0 << 0 << "mô tả";
        // The answers stand in the middle of the sentence in GIFT. Their place is marked by
        // "_____", the text after them is joined on, and the answers move to the end.
        QTest::newRow("gift missing word") << g << 12 << "choose" << 1 << 1
                                           << "Máy tính có _____ để tính toán.\n1. bộ xử lý\n2. bánh xe\n3. cánh buồm";
        QTest::newRow("gift html") << g << 13 << "choose" << 1 << 1
                                   << "Chọn chữ đậm, nghiêng, gạch chân:\n•\tmột\n•\thai\n1. đúng\n2. sai";
        QTest::newRow("gift points comment") << g << 14 << "choose" << 1 << 3 << "Câu này được ba điểm?\n1. có\n2. không";
        QTest::newRow("gift two lines") << g << 15 << "choose" << 1 << 1 << "Câu hỏi viết\ntrên hai dòng?\n1. phải\n2. không phải";
        QTest::newRow("gift markdown") << g << 16 << "choose" << 1 << 1 << "Chữ đậm trong markdown?\n1. có\n2. không";
        // The plain text can only show the empty line before the answers. That the picture itself
        // was read is checked in htmlBecomesRichText, which opens the same question 17.
        QTest::newRow("gift data picture") << g << 17 << "choose" << 1 << 1 << "Hình màu gì?\n\n1. đỏ\n2. xanh";
        QTest::newRow("gift unclosed") << g << 18 << "nothing" << 0 << 0 << "Thiếu dấu }";
        QTest::newRow("gift newline escape") << g << 19 << "choose" << 1 << 1 << "Câu có\ndòng mới?\n1. có\n2. không";

        const QString x = QStringLiteral("moodle.xml");
        QTest::newRow("xml html") << x << 0 << "choose" << 2 << 2
                                  << "Chọn chữ đậm, nghiêng và gạch chân:\n•\tmột\n•\thai\n\n1. Sai\n2. Đúng";
        // Nothing in the text tells of the picture, because it is kept in the question's own
        // picture field; htmlBecomesRichText checks it there.
        QTest::newRow("xml side picture") << x << 1 << "choose" << 1 << 1 << "Hình bên màu gì?\n1. Xanh\n2. Đỏ\n3. Vàng";
        QTest::newRow("xml multiple answer") << x << 2 << "nothing" << 0 << 0 << "nhiều câu trả lời đúng";
        QTest::newRow("xml partial") << x << 3 << "nothing" << 0 << 0 << "một phần điểm";
        QTest::newRow("xml true") << x << 4 << "choose" << 1 << 1 << "Trái đất quay quanh mặt trời.\n1. Đúng\n2. Sai";
        // A mark of 2.5 is rounded to 2, not refused; marksMeanWhatTheySay holds the rounding rule
        // and the warning that goes with it.
        QTest::newRow("xml false, 2.5 marks") << x << 5 << "choose" << 2 << 2 << "Nước sôi ở 50 độ C.\n1. Đúng\n2. Sai";
        // For a matching question the text column is the phrases joined with '|', and the points
        // column is what each single pair must be worth, not the whole question. "right" is not
        // compared for this kind.
        QTest::newRow("xml matching 3-4") << x << 6 << "match34" << 0 << 1 << "Mèo|Chó|Cá|Chim";
        QTest::newRow("xml matching 4-5") << x << 7 << "match45" << 0 << 1 << "Mèo|Chó|Cá|Chim|Thỏ";
        QTest::newRow("xml matching words") << x << 8 << "nothing" << 0 << 0 << "không phải một hình";
        // Only 3 pictures with 4 phrases or 4 pictures with 5 phrases make a matching test, so 3
        // with 5 fits neither.
        QTest::newRow("xml matching extra") << x << 9 << "nothing" << 0 << 0 << "3 hình và 5 câu trả lời";
        QTest::newRow("xml essay") << x << 10 << "nothing" << 0 << 0 << "tự luận";
        QTest::newRow("xml numerical") << x << 11 << "nothing" << 0 << 0 << "bằng số";
        QTest::newRow("xml short answer") << x << 12 << "nothing" << 0 << 0 << "trả lời ngắn";
        QTest::newRow("xml cloze") << x << 13 << "nothing" << 0 << 0 << "cloze";
        QTest::newRow("xml description") << x << 14 << "nothing" << 0 << 0 << "mô tả";
        QTest::newRow("xml drag and drop") << x << 15 << "nothing" << 0 << 0 << "\"ddwtos\"";
        // The second answer is a picture, which leaves nothing but its number in plain text; the
        // space after "2." is lost to the trim.
        QTest::newRow("xml answer picture") << x << 16 << "choose" << 2 << 1 << "Hình nào màu xanh lá?\n1. Đỏ\n2.";
        QTest::newRow("xml auto format") << x << 17 << "choose" << 1 << 1 << "Dòng một\nDòng hai?\n1. có\n2. không";
        QTest::newRow("xml plain text") << x << 18 << "choose" << 1 << 1 << "Thẻ <b> là gì?\n1. thẻ in đậm\n2. thẻ nghiêng";
        QTest::newRow("xml markdown") << x << 19 << "choose" << 1 << 1 << "Chữ đậm trong markdown?\n1. có\n2. không";
        QTest::newRow("xml missing picture") << x << 20 << "nothing" << 0 << 0 << "không có hình \"@@PLUGINFILE@@/missing.png\"";
        // Points are held in a qint16, whose largest value is 32767. A mark of 40000 is refused
        // outright and not cut to fit.
        QTest::newRow("xml mark too large") << x << 21 << "nothing" << 0 << 0 << "Điểm 40000 quá lớn";
    }
    void eachQuestionBecomesATestOrSaysWhyNot()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(QString, becomes);
        QFETCH(int, right);
        QFETCH(int, points);
        QFETCH(QString, text);
        const Bank bank = Read(bankFile(file));
        // An error refuses the file as a whole, while a reason refuses one question. The error is
        // checked first so that a failure shows its message, and the index check after it keeps
        // the list access below within bounds.
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QVERIFY(index < bank.questions.size());
        const Question &q = bank.questions[index];
        QCOMPARE(becomesName(q.becomes), becomes);
        if (q.becomes == Becomes::Nothing) {
            // The row holds only a piece of the reason, so the line number in front and the words
            // around it may differ. For refused questions the right answer and points in the row
            // are not compared.
            QVERIFY2(q.reason.contains(text, Qt::CaseInsensitive), qPrintable(q.reason));
            return;
        }
        QVERIFY2(q.reason.isEmpty(), qPrintable(q.reason));
        if (q.becomes == Becomes::Choose) {
            QCOMPARE(plain(q.question), text);
            QCOMPARE(q.right, right);
            QCOMPARE(int(q.points), points);
            return;
        }
        // Matching questions have no numbered answers in their text. Their phrases are made plain
        // one by one and joined, so a wrong order fails just like a wrong word.
        QStringList phrases;
        for (const QByteArray &p : q.phrases)
            phrases << plain(p);
        QCOMPARE(phrases.join(QLatin1Char('|')), text);
        // There is one phrase more than there are pictures, the one that fits no picture: 3
        // pictures for 4 phrases, 4 for 5.
        QCOMPARE(q.pictures.size(), phrases.size() - 1);
        for (qint16 p : q.pairPoints)
            QCOMPARE(int(p), points);
    }

    // Holds the totals, so that a question which vanishes, splits in two or changes between taken
    // and refused is noticed even if no row above names it. The refused ones follow by
    // subtraction: 7 in Aiken, 8 in GIFT and 12 in XML.
    void banksHoldTheirQuestionCounts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("imported");
        QTest::newRow("aiken") << "aiken.txt" << 22 << 15;
        QTest::newRow("gift") << "gift.gift" << 20 << 12;
        QTest::newRow("xml") << "moodle.xml" << 22 << 10;
    }
    void banksHoldTheirQuestionCounts()
    {
        QFETCH(QString, file);
        QFETCH(int, questions);
        QFETCH(int, imported);
        const Bank bank = Read(bankFile(file));
        QCOMPARE(bank.questions.size(), questions);
        int n = 0;
        for (const Question &q : bank.questions)
            n += q.becomes != Becomes::Nothing;
        QCOMPARE(n, imported);
    }

    // The same bank in UTF-16 (either byte order, with or without a mark) reads as in UTF-8.
    void utf16BanksReadAsUtf8_data()
    {
        // All three files hold the same first question, so one expected text shows that neither
        // the byte order nor the bank format changes what is read.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("first");
        QTest::newRow("aiken utf-16le") << "aiken-utf16le.txt" << "Câu một?\n1. Có\n2. Không";
        QTest::newRow("gift utf-16be") << "gift-utf16be.gift" << "Câu một?\n1. Có\n2. Không";
        QTest::newRow("xml utf-16") << "moodle-utf16.xml" << "Câu một?\n1. Có\n2. Không";
    }
    void utf16BanksReadAsUtf8()
    {
        QFETCH(QString, file);
        QFETCH(QString, first);
        const Bank bank = Read(bankFile(file));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QVERIFY(!bank.questions.isEmpty());
        QCOMPARE(plain(bank.questions[0].question), first);
    }

    // Each row reaches a different refusal. In "not text" the byte C3 opens a two-byte UTF-8
    // character, but 28 is not a byte that can continue it. "broken xml" stops inside an open
    // element, while "other xml" is well formed and fails only because its root is not <quiz>.
    void brokenFilesAreRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QByteArray("một đoạn văn\n") << "Không nhận ra tệp";
        QTest::newRow("not text") << QByteArray("\xC3\x28\xA0\xA1") << "không phải văn bản";
        QTest::newRow("broken xml") << QByteArray("<?xml version=\"1.0\"?>\n<quiz><question>") << "Tệp XML hỏng";
        QTest::newRow("other xml") << QByteArray("<?xml version=\"1.0\"?>\n<html/>") << "<quiz>";
    }
    void brokenFilesAreRefusedWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const Bank bank = Read(content);
        // Only a piece of the message is compared, since the full text may add details such as a
        // place in the file. The empty question list below shows that nothing read before the
        // error is handed out.
        QVERIFY2(bank.error.contains(error), qPrintable(bank.error));
        QVERIFY(bank.questions.isEmpty());
    }

    // HTML becomes our rich text: bold, italic, underline, a list, pictures.
    void htmlBecomesRichText()
    {
        // The indexes used in this test (0, 1 and 6 here, 16 and 17 in the GIFT bank) are those of
        // the rows in eachQuestionBecomesATestOrSaysWhyNot_data. The texts are checked there; here
        // they are loaded into a document because formats and pictures are lost in plain text.
        const Bank bank = Read(bankFile(QStringLiteral("moodle.xml")));
        QTextDocument doc;
        Rtf::read(bank.questions[0].question, &doc);
        // "At least Bold" leaves room for a heavier weight, which still shows as bold.
        QVERIFY(formatOf(doc, QStringLiteral("đậm")).fontWeight() >= QFont::Bold);
        QVERIFY(formatOf(doc, QStringLiteral("nghiêng")).fontItalic());
        QVERIFY(formatOf(doc, QStringLiteral("gạch chân")).fontUnderline());
        // The words before the formatted ones must stay upright: a format has to begin at its own
        // tag and not spread over the line.
        QVERIFY(!formatOf(doc, QStringLiteral("Chọn chữ")).fontItalic());
        QVERIFY(Rtf::plainText(bank.questions[0].question).contains(QStringLiteral("•\tmột\n•\thai")));
        QCOMPARE(imagesIn(doc), 1);
        QVERIFY(formatOf(doc, QStringLiteral("đậm")).fontWeight() >= QFont::Bold);
        // The general feedback is the answer text, bold kept.
        QTextDocument answer;
        Rtf::read(bank.questions[0].answer, &answer);
        QCOMPARE(answer.toPlainText(), QStringLiteral("Giải thích đậm."));
        QVERIFY(formatOf(answer, QStringLiteral("đậm")).fontWeight() >= QFont::Bold);
        // A picture marked as the question's own picture stands beside it, its bytes as they were.
        const Question &side = bank.questions[1];
        QCOMPARE(side.picture.name, QStringLiteral("blue.bmp"));
        QCOMPARE(side.picture.bytes, bankFile(QStringLiteral("blue.bmp")));
        QTextDocument sideDoc;
        Rtf::read(side.question, &sideDoc);
        // The picture stands beside the question, so it must not also be left in the text, where
        // it would show twice.
        QCOMPARE(imagesIn(sideDoc), 0);
        // A matching question's pictures keep their names and bytes.
        const Question &match = bank.questions[6];
        // The third picture is checked, not the first, so a mix-up in the order of the pairs shows
        // as well as a change to the bytes.
        QCOMPARE(match.pictures[2].name, QStringLiteral("fish.png"));
        QCOMPARE(match.pictures[2].bytes, bankFile(QStringLiteral("fish.png")));
        // GIFT's data: picture is read, GIFT's markdown is bold.
        const Bank gift = Read(bankFile(QStringLiteral("gift.gift")));
        QTextDocument data;
        Rtf::read(gift.questions[17].question, &data);
        QCOMPARE(imagesIn(data), 1);
        QTextDocument markdown;
        Rtf::read(gift.questions[16].question, &markdown);
        QVERIFY(formatOf(markdown, QStringLiteral("đậm")).fontWeight() >= QFont::Bold);
        // The word after the bold one must be of normal weight, which shows that the closing
        // markdown marks end the bold.
        QVERIFY(formatOf(markdown, QStringLiteral("trong")).fontWeight() < QFont::Bold);
    }

    // Pictures are kept in the program folder as .bmp or .png under safe names.
    void picturesBecomeProgramFiles_data()
    {
        // The ending follows the bytes, not the given name: PNG bytes called photo.jpg are kept as
        // photo.png. Folders in the name are dropped, characters such as ':', '*' and '?' each
        // become '_' (a:b*c?.bmp gives a_b_c_.bmp), and an empty name becomes "hinh". Spaces and
        // Vietnamese letters stay. sameBytes is true in every row: renaming a BMP or PNG does not
        // touch its content.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("sameBytes");
        QTest::newRow("bmp") << "cat.bmp" << "cat.bmp" << "cat.bmp" << true;
        QTest::newRow("png named .jpg") << "photo.jpg" << "red.png" << "photo.png" << true;
        QTest::newRow("folder in the name") << "../../etc/x.png" << "red.png" << "x.png" << true;
        QTest::newRow("odd characters") << "a:b*c?.bmp" << "cat.bmp" << "a_b_c_.bmp" << true;
        QTest::newRow("no name") << "" << "red.png" << "hinh.png" << true;
        QTest::newRow("Vietnamese name") << "mèo con.bmp" << "cat.bmp" << "mèo con.bmp" << true;
    }
    void picturesBecomeProgramFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QString, kept);
        QFETCH(bool, sameBytes);
        Picture out;
        QVERIFY(ProgramPicture({name, bankFile(source)}, out));
        QCOMPARE(out.name, kept);
        QCOMPARE(out.bytes == bankFile(source), sameBytes);
        // A proper name does not help when the bytes are no picture; ProgramPicture then returns
        // false, and the caller has to check that before using the result.
        QVERIFY(!ProgramPicture({QStringLiteral("x.png"), QByteArray("not a picture")}, out));
    }

    // What the import gives, written out and read again, is the same.
    void exportThenImportGivesTheSameTests_data()
    {
        QTest::addColumn<bool>("gift");
        QTest::newRow("moodle xml") << false;
        QTest::newRow("gift") << true;
    }
    void exportThenImportGivesTheSameTests()
    {
        QFETCH(bool, gift);
        // Only what the import accepted is sent out. With moodle.xml that is 10 questions for XML
        // and 8 for GIFT, since the two matching ones are skipped: WriteGift lists matching
        // questions as left out, and the check on leftOut below would fail.
        QList<Question> tests;
        for (const Question &q : Read(bankFile(QStringLiteral("moodle.xml"))).questions) {
            if (q.becomes == Becomes::Nothing || (gift && q.becomes != Becomes::Choose))
                continue;
            Question t = q;
            // Numbers run from 1 in the order written. The writers use them to name a question
            // they leave out, as in "Đề 4: ...".
            t.number = qint16(tests.size() + 1);
            // The slash in "Chương 1/2" is there on purpose: a slash also separates the levels of
            // a category path, so the writer has to double it to keep this one name in one piece.
            // The last check of this test looks for "Chương 1//2".
            t.frame = {QStringLiteral("Tin học"), QStringLiteral("Chương 1/2"), QStringLiteral("Liều 1")};
            tests << t;
        }
        const Written written = gift ? WriteGift(tests) : WriteMoodleXml(tests);
        QVERIFY2(written.leftOut.isEmpty(), qPrintable(written.leftOut.join(QLatin1Char('\n'))));
        const Bank back = Read(written.content);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        // Read is given the bytes alone, with no hint of their format, so what the writers produce
        // must also be recognised by its content.
        QCOMPARE(back.format, gift ? Format::Gift : Format::MoodleXml);
        QCOMPARE(back.questions.size(), tests.size());
        for (qsizetype i = 0; i < tests.size(); ++i) {
            const Question &a = tests[i];
            const Question &b = back.questions[i];
            QVERIFY2(b.reason.isEmpty(), qPrintable(b.reason));
            CompareSameTest(b, a);
            // A QCOMPARE that fails inside CompareSameTest returns from that helper only. Without
            // this check the loop would go on and report further failures for the same cause.
            if (QTest::currentTestFailed())
                return;
            QTextDocument da, db;
            Rtf::read(a.question, &da);
            Rtf::read(b.question, &db);
            // CompareSameTest looks at the texts as plain text, where a lost picture would not
            // show, so the pictures inside the text are counted on both sides.
            QCOMPARE(imagesIn(db), imagesIn(da));
        }
        // Formatting comes back too.
        QTextDocument first;
        Rtf::read(back.questions[0].question, &first);
        QVERIFY(formatOf(first, QStringLiteral("đậm")).fontWeight() >= QFont::Bold);
        if (!gift)
            QVERIFY(written.content.contains("$course$/Tin học/Chương 1//2/Liều 1"));
    }

    // The LMS's own fixtures: the questions it takes from each file are the ones
    // we take (or name as left out for a kind we have no test for); what it
    // refuses is refused with its line, and nothing is glued.
    void moodleFixturesGiveTheQuestionsTheLmsTakes_data()
    {
        // Each expected entry is one whole line from summaryOf, reason and line number included,
        // so the wording of the reader's messages is held here too. A "||" in an entry is an empty
        // line in the question.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("aiken_errors.txt")
            << "aiken_errors.txt"
            << QStringList{
                   "left out: Dòng 3: câu hỏi cần ít nhất hai câu trả lời.",
                   "left out: Dòng 5: câu trả lời không thuộc câu hỏi nào (chưa có câu hỏi bắt đầu).",
                   "left out: Dòng 7: dòng ANSWER không thuộc câu hỏi nào (chưa có câu hỏi bắt đầu).",
                   "choose 1: A good question|1. Correct|2. Incorrect",
                   "left out: Dòng 14: dòng 18 đã bắt đầu câu sau mà câu này chưa có dòng ANSWER.",
                   "choose 2: A second good question|1. Incorrect (No space)|2. Correct (No space)",
               };
        QTest::newRow("questions.gift.txt")
            << "questions.gift.txt"
            << QStringList{
                   "left out: Dòng 2: Câu tự luận: không có câu trả lời để chấm.",
                   "left out: Dòng 5: Câu ghép đôi của GIFT không có hình: đề ghép đôi ghép hình với lời.",
                   "choose 1: What's between orange and green in the spectrum?|1. yellow|2. red|3. blue",
                   "left out: Dòng 22: Câu nhiều câu trả lời đúng: đề chọn đúng chỉ có một câu đúng.",
                   "left out: Dòng 31: Câu trả lời bằng số: chưa có loại đề này.",
                   "left out: Dòng 34: Câu trả lời ngắn: chưa có loại đề này.",
                   "choose 2: 42 is the Absolute Answer to everything. _____ \";|1. Đúng|2. Sai",
                   "choose 1: TSL is blablabla.|1. Đúng|2. Sai",
                   "choose 1: TSL is blablabla.|1. Đúng|2. Sai",
               };
        QTest::newRow("questions_in_category.gift.txt")
            << "questions_in_category.gift.txt"
            << QStringList{
                   "left out: Dòng 5: Câu ghép đôi của GIFT không có hình: đề ghép đôi ghép hình với lời.",
                   "choose 2: Listen to this greeting:||What language is being spoken?|1. English|2. French|3. German|"
                   "4. Spanish",
                   "left out: Dòng 22: Câu trả lời ngắn: chưa có loại đề này.",
                   "choose 1: Moodle is an acronym for Modular Object-Oriented Dynamic Learning Environment.|1. Đúng|2. Sai",
               };
        QTest::newRow("error_invalid_grades.xml")
            << "error_invalid_grades.xml"
            << QStringList{"left out: Dòng 4: Câu nhiều câu trả lời đúng: đề chọn đúng chỉ có một câu đúng."};
    }
    void moodleFixturesGiveTheQuestionsTheLmsTakes()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, questions);
        const Bank bank = Read(moodleFixture(file));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QStringList got;
        for (const Question &q : bank.questions)
            got << summaryOf(q);
        // Comparing the full lists makes an extra, missing or reordered question fail, and not
        // just a wrong one.
        QCOMPARE(got, questions);
        // The names the LMS gives them.
        if (file == QLatin1String("aiken_errors.txt")) {
            // These names equal the question's text, as Aiken gives no title of its own. Indexes 3
            // and 5 are the two questions taken from this file; the others are refusals.
            QCOMPARE(bank.questions[3].name, QStringLiteral("A good question"));
            QCOMPARE(bank.questions[5].name, QStringLiteral("A second good question"));
        }
        // A name is plain text, so the tags in it stay as written and are not turned into
        // formatting.
        if (file == QLatin1String("error_invalid_grades.xml"))
            QCOMPARE(bank.questions[0].name, QStringLiteral("Question with <strong>invalid grades</strong> : x > 1 & x < 2"));
    }

    // A '<' is text in every format unless it opens a known tag; entities are decoded once.
    void anglesAreTextInEveryFormat_data()
    {
        // The question column is the whole plain text, answers included, with '|' for line breaks.
        // Each row must give exactly one question, taken and not refused.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("question");
        const QByteArray xmlHead = "<?xml version=\"1.0\"?><quiz><question type=\"multichoice\"><questiontext format=\"";
        // Builds a bank of one question in which the text and both answers share the same format.
        // The head ends inside the open quote of the format attribute, so the format must be the
        // first thing added. The first answer carries fraction 100 and is the right one. Texts go
        // in as given: each row does its own XML escaping or uses CDATA.
        const auto xml = [&](const QByteArray &format, const QByteArray &text, const QByteArray &a = "yes",
                             const QByteArray &b = "no") {
            return xmlHead + format + "\"><text>" + text + "</text></questiontext><answer fraction=\"100\" format=\"" + format
                   + "\"><text>" + a + "</text></answer><answer fraction=\"0\" format=\"" + format + "\"><text>" + b
                   + "</text></answer></question></quiz>";
        };
        QTest::newRow("gift default") << QByteArray("Is 3 < 5 and 7 > 2 ? {=yes ~no}") << "Is 3 < 5 and 7 > 2 ?|1. yes|2. no";
        QTest::newRow("gift <> and <=") << QByteArray("Symbols <> and <= {=yes ~no}") << "Symbols <> and <=|1. yes|2. no";
        // The bank itself holds x<\=3. In GIFT a bare '=' would start another right answer, so it
        // is escaped, and the answer reads x<=3. The <b> tag becomes formatting and leaves the
        // plain text, while the lone '<' and '&' stay.
        QTest::newRow("gift html with a tag") << QByteArray("[html]<b>x</b> < 3 & y > 2 {=x<3 ~x<\\=3}")
                                              << "x < 3 & y > 2|1. x<3|2. x<=3";
        QTest::newRow("gift unknown tag") << QByteArray("[html]What does <notatag x> do? {=a ~b}")
                                          << "What does <notatag x> do?|1. a|2. b";
        // In [plain] text nothing is interpreted: both the tag and the entity come through letter
        // by letter.
        QTest::newRow("gift plain") << QByteArray("[plain]<b>3</b> &amp; 5 {=a ~b}") << "<b>3</b> &amp; 5|1. a|2. b";
        QTest::newRow("aiken") << QByteArray("Is 3 < 5 & 2 > 1?\nA) x < 3\nB) x <= 3\nANSWER: A\n")
                               << "Is 3 < 5 & 2 > 1?|1. x < 3|2. x <= 3";
        QTest::newRow("xml auto") << xml("moodle_auto_format", "Is 3 &lt; 5 &amp;&amp; 7 &gt; 2") << "Is 3 < 5 && 7 > 2|1. yes|2. no";
        QTest::newRow("xml html cdata answers")
            << xml("html", "<![CDATA[<p>Which holds for x = 2?</p>]]>", "<![CDATA[x < 3]]>", "<![CDATA[x <= 1]]>")
            << "Which holds for x = 2?|1. x < 3|2. x <= 1";
        // Inside CDATA the XML parser decodes nothing, so the HTML step receives a &amp;lt; b
        // &lt;3. Decoding once gives "a &lt; b <3"; decoding twice would wrongly turn the first
        // entity into '<' as well.
        QTest::newRow("xml html entity once") << xml("html", "<![CDATA[a &amp;lt; b &lt;3]]>") << "a &lt; b <3|1. yes|2. no";
        // Here the XML parser does the single decoding, and the plain text format then leaves the
        // resulting <p> as words.
        QTest::newRow("xml plain") << xml("plain_text", "&lt;p&gt; is a tag") << "<p> is a tag|1. yes|2. no";
        QTest::newRow("xml markdown") << xml("markdown", "Is 3 &lt; 5 **and** 7 &gt; 2") << "Is 3 < 5 and 7 > 2|1. yes|2. no";
    }
    void anglesAreTextInEveryFormat()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, question);
        const Bank bank = Read(content);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QCOMPARE(bank.questions.size(), 1);
        QVERIFY2(bank.questions[0].reason.isEmpty(), qPrintable(bank.questions[0].reason));
        QCOMPARE(plain(bank.questions[0].question).replace(QLatin1Char('\n'), QLatin1Char('|')), question);
    }

    void strayAnglesBecomeText_data()
    {
        // Only a '<' is ever replaced; '>' and '&' are left alone, as the "no angle" and "pair"
        // rows show. The quoted src of "known tags" holds a '>' that must not end the tag early.
        // In "tag never closed" b is a known tag name, but no '>' follows, so the angle is text.
        // In "tag cut by another" the next '<' comes before any '>', so the first is text and the
        // scan goes on to keep <i> as a tag.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("no angle") << "a & b" << "a & b";
        QTest::newRow("bare") << "3 < 5" << "3 &lt; 5";
        QTest::newRow("pair") << "<>" << "&lt;>";
        QTest::newRow("less or equal") << "x<=3" << "x&lt;=3";
        QTest::newRow("digit") << "1<2>0" << "1&lt;2>0";
        QTest::newRow("known tags") << "<p class=\"a\">x</p><br/><img src='a>b.png'>" << "<p class=\"a\">x</p><br/><img src='a>b.png'>";
        QTest::newRow("unknown tag") << "<notatag x>" << "&lt;notatag x>";
        QTest::newRow("tag never closed") << "a<b" << "a&lt;b";
        QTest::newRow("tag name runs on") << "<bold>" << "&lt;bold>";
        QTest::newRow("end tag") << "</span>" << "</span>";
        QTest::newRow("comment") << "<!-- x < y -->z" << "<!-- x < y -->z";
        QTest::newRow("comment never closed") << "<!-- x" << "&lt;!-- x";
        QTest::newRow("doctype") << "<!DOCTYPE html><html>" << "<!DOCTYPE html><html>";
        QTest::newRow("tag cut by another") << "<b <i>x</i>" << "&lt;b <i>x</i>";
    }
    void strayAnglesBecomeText()
    {
        QFETCH(QString, html);
        QFETCH(QString, escaped);
        QCOMPARE(StrayAnglesAsText(html), escaped);
    }

    // A bank's mark as our points: (format, mark) gives the stored points, a
    // warning with the points used, or the refusal.
    void marksMeanWhatTheySay_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("result");
        // A null grade leaves the defaultgrade element out altogether, which is how choose({})
        // tests a question that states no mark.
        const auto choose = [](const QByteArray &grade) {
            return "<?xml version=\"1.0\"?><quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>Q?</text>"
                   "</questiontext>"
                   + (grade.isNull() ? QByteArray() : "<defaultgrade>" + grade + "</defaultgrade>")
                   + "<answer fraction=\"100\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>"
                     "</question></quiz>";
        };
        const QByteArray red = bankFile(QStringLiteral("red.png")).toBase64();
        // Gives each pair its own picture under its own name, all with the same red bytes, and
        // ends with a subquestion without text whose answer belongs to no picture. So 3 pairs make
        // 4 phrases and 4 pairs make 5, the two sizes that can be imported. The optional comment
        // goes in between the mark and the pairs.
        const auto match = [&](const QByteArray &grade, int pairs, const QByteArray &comment = {}) {
            QByteArray x = "<?xml version=\"1.0\"?><quiz><question type=\"matching\"><questiontext format=\"html\"><text>M"
                           "</text></questiontext>";
            if (!grade.isNull())
                x += "<defaultgrade>" + grade + "</defaultgrade>";
            x += comment;
            for (int i = 0; i < pairs; ++i)
                x += "<subquestion format=\"html\"><text><![CDATA[<img src=\"@@PLUGINFILE@@/p" + QByteArray::number(i)
                     + ".png\">]]></text><file name=\"p" + QByteArray::number(i) + ".png\" encoding=\"base64\">" + red
                     + "</file><answer><text>w" + QByteArray::number(i) + "</text></answer></subquestion>";
            return x + "<subquestion><text></text><answer><text>other</text></answer></subquestion></question></quiz>";
        };
        QTest::newRow("xml choose default") << choose({}) << "1";
        QTest::newRow("xml choose 1.0000000") << choose("1.0000000") << "1";
        QTest::newRow("xml choose 3") << choose("3") << "3";
        // A fraction goes to the nearest whole number and a tie goes to the even one: 2.5 gives 2
        // here and 3.5 gives 4 in the next row. Both come with a warning that names the points
        // used.
        QTest::newRow("xml choose 2.5") << choose("2.5") << "2 (điểm 2.5 không phải số nguyên, lấy 2)";
        QTest::newRow("xml choose 3.5") << choose("3.5") << "4 (điểm 3.5 không phải số nguyên, lấy 4)";
        // The limit of 1 applies to the mark as written, before any rounding, and 0.5 is refused
        // with its own value in the message.
        QTest::newRow("xml choose 0.5") << choose("0.5") << "Dòng 1: Điểm 0.5 nhỏ hơn 1: đề chọn đúng cần ít nhất 1 điểm.";
        QTest::newRow("xml choose 0") << choose("0") << "Dòng 1: Điểm 0 nhỏ hơn 1: đề chọn đúng cần ít nhất 1 điểm.";
        QTest::newRow("xml choose -2") << choose("-2") << "Dòng 1: Điểm -2 âm: đề không trừ điểm.";
        QTest::newRow("xml choose abc") << choose("abc") << "Dòng 1: Điểm \"abc\" không phải một số.";
        // Common number parsers accept "nan" as a number, so it needs a row of its own beside
        // "abc".
        QTest::newRow("xml choose nan") << choose("nan") << "Dòng 1: Điểm \"nan\" không phải một số.";
        QTest::newRow("xml choose 32768") << choose("32768") << "Dòng 1: Điểm 32768 quá lớn: ô Điểm giữ được đến 32767.";
        // A matching mark is for the whole question and is shared out in whole points, the
        // remainder going one each to the first pairs. A mark of 1 over 3 pairs gives 1,0,0; 4
        // over 3 gives 1 each and 1 left, so 2,1,1; 6 over 4 gives 1 each and 2 left, so 2,2,1,1.
        QTest::newRow("xml matching default") << match({}, 3) << "1,0,0";
        QTest::newRow("xml matching 1") << match("1.0000000", 3) << "1,0,0";
        QTest::newRow("xml matching 2") << match("2", 3) << "1,1,0";
        QTest::newRow("xml matching 4") << match("4", 3) << "2,1,1";
        QTest::newRow("xml matching 4-5 of 6") << match("6", 4) << "2,2,1,1";
        QTest::newRow("xml matching 3.5") << match("3.5", 3) << "2,1,1 (điểm 3.5 không phải số nguyên, lấy 4)";
        QTest::newRow("xml matching 0.4")
            << match("0.4", 3) << "Dòng 1: Điểm 0.4 nhỏ hơn 1: đề ghép đôi cần ít nhất 1 điểm cho cả câu.";
        QTest::newRow("xml matching -3") << match("-3", 3) << "Dòng 1: Điểm -3 âm: đề không trừ điểm.";
        QTest::newRow("xml matching abc") << match("abc", 3) << "Dòng 1: Điểm \"abc\" không phải một số.";
        // The points in the comment add up to 4, the same as the mark, so they are used as they
        // stand instead of the even 2,1,1. In the next row the mark is 5, the sum no longer
        // agrees, and the comment gives way to the even share 2,2,1.
        QTest::newRow("xml matching pair points kept") << match("4", 3, "<!-- Điểm các cặp: 1, 2, 1 -->") << "1,2,1";
        QTest::newRow("xml matching pair points of another total")
            << match("5", 3, "<!-- Điểm các cặp: 1, 2, 1 -->") << "2,2,1";
        QTest::newRow("gift default") << QByteArray("Q? {=a ~b}") << "1";
        QTest::newRow("gift points comment") << QByteArray("// Điểm: 3\nQ? {=a ~b}") << "3";
        // The decimal comma is accepted beside the point, and the warning repeats the mark as it
        // was written.
        QTest::newRow("gift points comment 2,5") << QByteArray("// Điểm: 2,5\nQ? {=a ~b}")
                                                 << "2 (điểm 2,5 không phải số nguyên, lấy 2)";
        QTest::newRow("gift points comment nan") << QByteArray("// Điểm: nan\nQ? {=a ~b}")
                                                 << "Dòng 2: Điểm \"nan\" không phải một số.";
        QTest::newRow("aiken") << QByteArray("Q?\nA) a\nB) b\nANSWER: B\n") << "1";
    }
    void marksMeanWhatTheySay()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, result);
        const Bank bank = Read(content);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QCOMPARE(bank.questions.size(), 1);
        const Question &q = bank.questions[0];
        QString got;
        if (q.becomes == Becomes::Nothing) {
            got = q.reason;
        } else {
            QStringList points;
            // A choice is treated as a list of one, so both kinds are printed the same way: "3"
            // for a choice, "2,1,1" for a matching question.
            for (qint16 p : q.becomes == Becomes::Choose ? QList<qint16>{q.points} : q.pairPoints)
                points << QString::number(p);
            got = points.join(QLatin1Char(','));
            if (!q.warnings.isEmpty())
                got += QStringLiteral(" (") + q.warnings.join(QLatin1String("; ")) + QLatin1Char(')');
        }
        QCOMPARE(got, result);
    }

    // Two GIFT questions without the blank line between them are refused with
    // the line where the second begins; the questions around them are whole.
    void gluedGiftQuestionsAreRefused()
    {
        const Bank bank = Read(QByteArray("::A:: first {=yes ~no}\n::B:: no blank line {=c ~d}\n\n"
                                          "Third {=e ~f}\n\n"
                                          "Two {=g ~h} blanks {=i ~j} in one\n\n"
                                          "Closing } before { opening\n\n"
                                          "Only a closing brace }\n"));
        QStringList got;
        for (const Question &q : bank.questions)
            got << summaryOf(q);
        // The parentheses around the braced list are needed: QCOMPARE is a macro and would
        // otherwise split its arguments at the commas between the strings.
        QCOMPARE(got, QStringList({
                          "left out: Dòng 2: thêm một khối câu trả lời sau khối đầu (dòng 1): hai câu hỏi không có dòng "
                          "trống ngăn cách, hoặc một câu có hai chỗ trống, điều GIFT không có.",
                          "choose 1: Third|1. e|2. f",
                          "left out: Dòng 6: thêm một khối câu trả lời sau khối đầu (dòng 6): hai câu hỏi không có dòng "
                          "trống ngăn cách, hoặc một câu có hai chỗ trống, điều GIFT không có.",
                          "left out: Dòng 8: dấu } đứng trước dấu { mở các câu trả lời.",
                          "left out: Dòng 10: có dấu } mà thiếu dấu { mở các câu trả lời.",
                      }));
        // A refused question still has a name, so it can be shown to the user: the title between
        // the colons where there is one, else the question's text without its brace.
        QCOMPARE(bank.questions[0].name, QStringLiteral("A"));
        QCOMPARE(bank.questions[4].name, QStringLiteral("Only a closing brace"));
    }

    // A GIFT file of categories alone holds no question: it is read, not refused.
    void categoriesOnlyGiftHoldsNoQuestion()
    {
        // There is no answer block in this text, so the $CATEGORY lines must be enough for it to
        // be recognised as GIFT. An empty list without an error is a valid result, which callers
        // have to allow for.
        const Bank bank = Read(QByteArray("// a bank's categories\n$CATEGORY: $course$/Tin học\n\n$CATEGORY: $course$/Toán\n"));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QCOMPARE(bank.format, Format::Gift);
        QVERIFY(bank.questions.isEmpty());
    }

    // An entity that names another file is never read; where it stood is named.
    void externalEntitiesAreNamed()
    {
        const Bank bank = Read(QByteArray(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n<quiz>\n"
            "<question type=\"truefalse\"><questiontext format=\"html\"><text>a &secret; b</text></questiontext>\n"
            "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer>"
            "</question>\n</quiz>\n"));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QCOMPARE(bank.questions.size(), 1);
        QCOMPARE(bank.questions[0].warnings,
                 QStringList(QStringLiteral("dòng 4: thực thể &secret; trỏ tới một tệp khác, không được đọc; chỗ ấy để trống")));
        // The entity is replaced by nothing, which leaves two spaces between a and b; as HTML they
        // count as one.
        QCOMPARE(plain(bank.questions[0].question), QStringLiteral("a b\n1. Đúng\n2. Sai"));
        // The question is taken in spite of its warning, and the bank's counts report it as one
        // with a warning.
        QCOMPARE(CountsOf(bank).warned, 1);
    }

    // Unequal pair points go out to Moodle XML and come back the same; the HTML
    // written names Unicode fonts only and no CSS of Qt's own.
    void exportKeepsPairPointsAndWritesStandardHtml()
    {
        // Question 6 is the matching one with 3 pictures; the check below stops the test if the
        // bank file has shifted.
        Question match = Read(bankFile(QStringLiteral("moodle.xml"))).questions[6];
        QCOMPARE(match.becomes, Becomes::Match34);
        // An even share of the total 4 would be 2,1,1, so reading back 1,2,1 proves that the
        // points of each pair were written to the file and not worked out again.
        match.pairPoints = {1, 2, 1};
        match.number = 1;
        match.frame = {QStringLiteral("Tin học"), QStringLiteral("Chương 1"), QStringLiteral("Liều 1")};
        Question choose = Read(bankFile(QStringLiteral("moodle.xml"))).questions[0];
        choose.number = 2;
        choose.frame = match.frame;
        // A question written in the old 8-bit font, as the older program's tests are.
        QTextDocument old;
        // The document is built block by block so that it ends in the numbered answers the writers
        // look for. The font name marks the text as old; the text handed to the cursor is ordinary
        // Unicode.
        QTextCursor cursor(&old);
        QTextCharFormat vn;
        vn.setFontFamilies({QStringLiteral(".VnTime")});
        cursor.insertText(QStringLiteral("Chữ à, á, â, ê, ô, é?"), vn);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("1. Có"), vn);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("2. Không"), vn);
        Question fonts = choose;
        fonts.number = 3;
        fonts.question = Rtf::write(old);
        // The copied question brings its own right answer along, so it is set again to fit the two
        // answers written here.
        fonts.right = 1;
        const Written xml = WriteMoodleXml({match, choose, fonts});
        QVERIFY(xml.leftOut.isEmpty());
        const Bank back = Read(xml.content);
        QCOMPARE(back.questions.size(), 3);
        QCOMPARE(back.questions[0].pairPoints, QList<qint16>({1, 2, 1}));
        QVERIFY(back.questions[0].warnings.isEmpty());
        QCOMPARE(plain(back.questions[2].question), QStringLiteral("Chữ à, á, â, ê, ô, é?\n1. Có\n2. Không"));
        // Both writers are held to the same rule. The matching question is not given to WriteGift,
        // which would leave it out.
        for (const QByteArray &content : {xml.content, WriteGift({choose, fonts}).content}) {
            QVERIFY(!content.contains(".Vn"));
            QVERIFY(!content.contains("-qt-"));
            QVERIFY(!content.contains("qrichtext"));
        }
        // The old font must not just vanish: a list of serif fonts takes its place, ending in the
        // generic family for machines that have neither of the named ones.
        QVERIFY2(xml.content.contains("font-family:'DejaVu Serif','Liberation Serif',serif"), xml.content.constData());
    }

    void writersListWhatTheyLeaveOut()
    {
        // Everything but the text is valid here, including a right answer of 1, so the missing
        // numbered answers are the one cause for leaving it out.
        Question plainQuestion;
        plainQuestion.becomes = Becomes::Choose;
        plainQuestion.number = 4;
        plainQuestion.question = QByteArray("Một câu hỏi không có câu trả lời đánh số");
        plainQuestion.right = 1;
        Question wrongRight = plainQuestion;
        wrongRight.number = 5;
        wrongRight.question = QByteArray("Câu hỏi?\n1. Có\n2. Không");
        // There are two answers, so 3 points at none of them.
        wrongRight.right = 3;
        Question match;
        match.becomes = Becomes::Match34;
        match.number = 6;
        // The first picture is real and the other two are empty. The message names just the first
        // one missing, counted from 1, hence "Hình 2".
        match.pictures = {Picture{QStringLiteral("a.bmp"), bankFile(QStringLiteral("cat.bmp"))}, Picture(), Picture()};
        match.phrases = {"a", "b", "c", "d"};
        match.pairPoints = {1, 1, 1};
        const Written xml = WriteMoodleXml({plainQuestion, wrongRight, match});
        QCOMPARE(xml.leftOut,
                 QStringList({QStringLiteral("Đề 4: câu hỏi không kết thúc bằng các câu trả lời đánh số 1, 2, ..."),
                              QStringLiteral("Đề 5: Câu đúng 3 không phải số của một câu trả lời"),
                              QStringLiteral("Đề 6: thiếu Hình 2")}));
        // With every question left out, the writer still gives content that Read can be called on,
        // and it holds no questions.
        QVERIFY(Read(xml.content).questions.isEmpty());
        const Written g = WriteGift({match});
        // The same question gets another reason from GIFT: its kind is refused before the missing
        // pictures come into it.
        QCOMPARE(g.leftOut, QStringList(QStringLiteral("Đề 6: đề ghép đôi, GIFT không chứa hình")));
    }
};

int main(int argc, char **argv)
{
    // Pictures and rich texts need the GUI library, not a screen.
    QGuiApplication app(argc, argv);
    // Made after the application object, so it is also destroyed before it.
    TestQuestionBank t;
    // The result becomes the exit code: 0 when every test passed, otherwise not 0, which is what a
    // test runner looks at.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_questionbank.moc"
