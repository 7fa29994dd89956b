/*
 * Takes a class list from the bytes of a CSV file to rows for the register, and tests the small
 * readers around that path. Csv::decode finds the encoding and gives text, Csv::parse cuts text
 * into records with their line numbers, and PlanClassList makes each a line that is added or
 * refused with a reason. Csv::TextReader and Csv::Records do the first two steps piece by piece
 * and are run over the same tables, so both ways must agree. The codes already taken are handed in
 * as plain values, so no database is opened here.
 */
#include "Csv.h"
#include "StudentCode.h"
#include "StudentList.h"
#include "StudentSearch.h"
#include "Tcvn3.h"
#include "ToneFolding.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QtTest>

// Test columns are stored by meta-type, so the enum is declared to Qt before it is used in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Csv::Encoding)

namespace {

// How Excel on Vietnamese Windows saves a text: code page 1258, the tone marks
// as combining bytes after their letters where the page has no composed letter.
QByteArray cp1258(const QString &text)
{
    // The five Vietnamese tone marks (grave, acute, tilde, hook above, dot below) and their bytes
    // in the page. Circumflex, breve and horn are left out on purpose: they belong to the letter
    // and stay with it.
    static const QHash<char16_t, char> tones = {{0x0300, '\xCC'}, {0x0301, '\xEC'}, {0x0303, '\xDE'},
                                                {0x0309, '\xD2'}, {0x0323, '\xF2'}};
    QStringEncoder page("windows-1258");
    QByteArray out;
    // One character at a time, so that a letter the page lacks can be told from its neighbours.
    // This suits text of the basic plane only; a surrogate pair would be split.
    for (const QChar c : text) {
        const QByteArray one = page.encode(QString(c));
        if (!page.hasError() && one.size() == 1 && (one != "?" || c == u'?')) {
            out += one;
            continue;
        }
        // Clears the error state, or hasError would go on refusing the good characters that
        // follow.
        page.resetState();
        // The letter without its tone mark, then the mark.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        // "ễ" falls apart into e, circumflex and tilde: base gathers e and circumflex, tone takes
        // the tilde, and the output is the byte of "ê" followed by DE.
        QString base;
        char tone = 0;
        for (const QChar p : parts) {
            if (tones.contains(p.unicode()))
                tone = tones.value(p.unicode());
            else
                base += p;
        }
        // Composed again before encoding, because the page has a byte for "ê" but none for a
        // circumflex on its own.
        out += page.encode(base.normalized(QString::NormalizationForm_C));
        if (tone)
            out += tone;
    }
    return out;
}

// Starts with the byte order mark FF FE; a test that wants none cuts it off with mid(2).
QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) {
        // The low byte goes first: "ễ", U+1EC5, is written C5 1E.
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// Writes no byte order mark, unlike utf16le; the caller puts FE FF in front.
QByteArray bigEndian(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xFF);
    }
    return out;
}

} // namespace

// The register's plain rules: code reading, tone-insensitive matching, the
// three searches, CSV reading and the class-list plan.
class TestStudentRules : public QObject {
    Q_OBJECT

private slots:
    void studentCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::newRow("a code") << "1001" << 1001;
        QTest::newRow("leading blanks and zeros") << "  0042" << 42;
        // The number ends at the first character that cannot belong to it, and the rest is
        // ignored.
        QTest::newRow("digits then letters") << "12ab" << 12;
        QTest::newRow("letters first") << "ab12" << 0;
        QTest::newRow("empty") << "" << 0;
        // 12.5 lies midway between 12 and 13 and goes to the even one, 12.
        QTest::newRow("a fraction rounds, half to even") << "12.5" << 12;
        // 0 is the answer for "no student", so whatever cannot be a code has to give it.
        QTest::newRow("negative is nobody") << "-5" << 0;
        // The greatest code accepted, the same upper bound that the class list's refusals name.
        QTest::newRow("eight digits") << "99999999" << 99999999;
        QTest::newRow("nine digits is nobody") << "100000000" << 0;
        // The value must not be cut down to its low 32 bits, which could turn it into some
        // student's code.
        QTest::newRow("beyond 32 bits is nobody") << "99999999999999" << 0;
    }
    void studentCode()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QCOMPARE(StudentCodeOf(typed), code);
    }

    void foldTones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("tone marks and case") << "Nguyễn Văn An" << "nguyen van an";
        QTest::newRow("capitals with tone marks") << "Ánh Ổn Ủy" << "anh on uy";
        // "đ" has no decomposition in Unicode, so taking off combining marks does not reach it; it
        // needs a mapping of its own.
        QTest::newRow("đ and Đ") << "Đức đạt" << "duc dat";
        QTest::newRow("horn and breve") << "Ư ơ ă" << "u o a";
        // The bytes are e, U+0302 and U+0303, that is "ễ" as three characters. It has to fold like
        // the single composed letter.
        QTest::newRow("decomposed marks") << QString::fromUtf8("Nguye\xcc\x82\xcc\x83n") << "nguyen";
        // A tab counts as a blank: runs shrink to one space and both ends are trimmed.
        QTest::newRow("blanks collapse and trim") << "  Lê   Ba \t" << "le ba";
        QTest::newRow("apostrophe stays") << "O'Neil" << "o'neil";
        QTest::newRow("empty") << "" << "";
    }
    void foldTones()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(FoldTones(text), folded);
    }

    // Here "name" and "code" are the stored student's, and "typed" is what the teacher enters.
    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        const int byName = int(StudentSearchKind::ByName);
        const int byCode = int(StudentSearchKind::ByCode);
        const int near = int(StudentSearchKind::Approximate);
        QTest::newRow("name: whole name") << byName << "Nguyễn Văn An" << 1 << "Nguyễn Văn An" << true;
        // This kind compares whole names; a part is found only by the approximate kind.
        QTest::newRow("name: a part finds nothing") << byName << "Văn An" << 1 << "Nguyễn Văn An" << false;
        QTest::newRow("name: a Telex blank at the end") << byName << "Nguyễn Văn An " << 1 << "Nguyễn Văn An" << true;
        // Two differences at once: the tone marks sit on other vowels, and the stored name ends in
        // a blank.
        QTest::newRow("name: a stored blank at the end") << byName << "Trần Thuý Hoà" << 1 << "Trần Thúy Hòa " << true;
        QTest::newRow("name: blanks around and between") << byName << "  Trần  Thúy   Hòa" << 1 << "Trần Thúy Hòa" << true;
        QTest::newRow("name: case does not count") << byName << "nguyễn thị hoà" << 1 << "Nguyễn Thị Hòa" << true;
        QTest::newRow("name: capitals with tone marks") << byName << "NGUYỄN THỊ ÁNH" << 1 << "Nguyễn Thị Ánh" << true;
        // Moving a tone mark within its syllable is allowed, leaving it out is not.
        QTest::newRow("name: tone marks count") << byName << "Tran Thuy Hoa" << 1 << "Trần Thúy Hòa" << false;
        // Blanks are evened out but not removed, so "Th úy" stays two words.
        QTest::newRow("name: blanks inside words count") << byName << "Trần Th úy Hòa" << 1 << "Trần Thúy Hòa" << false;
        // Both sides shrink to nothing here, and an empty search has to find nobody rather than a
        // student with an empty name.
        QTest::newRow("name: only blanks finds nobody") << byName << "  " << 1 << " " << false;
        QTest::newRow("name: apostrophe as written") << byName << "Lê Thị D'Ly" << 1 << "Lê Thị D'Ly" << true;
        QTest::newRow("name: either tone placement") << byName << "Nguyễn Thị Thuý" << 1 << "Nguyễn Thị Thúy" << true;
        QTest::newRow("name: another tone") << byName << "Nguyễn Thị Thùy" << 1 << "Nguyễn Thị Thúy" << false;
        QTest::newRow("name: empty finds no nameless student") << byName << "" << 1 << "" << false;
        QTest::newRow("code: equal") << byCode << "1001" << 1001 << "An" << true;
        QTest::newRow("code: other") << byCode << "1002" << 1001 << "An" << false;
        // "abc" holds no number to read, so the search has no code that could match.
        QTest::newRow("code: no number finds no student") << byCode << "abc" << 1001 << "An" << false;
        QTest::newRow("near: no marks, small letters") << near << "nguyen van an" << 1 << "Nguyễn Văn An" << true;
        QTest::newRow("near: a part") << near << "van" << 1 << "Nguyễn Văn An" << true;
        QTest::newRow("near: Đ matches d") << near << "duc" << 1 << "Hoàng Văn Đức" << true;
        // The typed text is folded as well: "Đ" becomes "d" and is found in "le dung".
        QTest::newRow("near: d matches Đ typed") << near << "Đ" << 1 << "Lê Dũng" << true;
        QTest::newRow("near: capital with tone mark") << near << "ANH" << 1 << "Nguyễn Thị Ánh" << true;
        QTest::newRow("near: apostrophe") << near << "d'ly" << 1 << "Lê Thị D'Ly" << true;
        QTest::newRow("near: blanks typed around") << near << "  van   an " << 1 << "Nguyễn Văn An" << true;
        // Folding drops the tone marks altogether, so where they were placed makes no difference
        // to this kind.
        QTest::newRow("near: either tone placement, any case") << near << "thuý hoà " << 1 << "TRẦN THÚY HÒA" << true;
        QTest::newRow("near: a stored blank at the end") << near << "trần thúy hòa" << 1 << "Trần  Thúy Hòa " << true;
        QTest::newRow("near: other letters") << near << "binh" << 1 << "Nguyễn Văn An" << false;
    }
    void search()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(StudentSearch(StudentSearchKind(kind), typed).matches(code, name), matches);
    }

    void csvParse_data()
    {
        QTest::addColumn<QString>("text");
        // The line on which each record starts, counted from 1.
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::newRow("comma, CR LF")
            << "a,b\r\nc,d\r\n" << QList<int>{1, 2} << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        // One separator holds for the whole text: once it is the semicolon, the comma in "c,d" is
        // plain text.
        QTest::newRow("semicolon as Excel saves in some countries")
            << "a;b;c,d\ne;f" << QList<int>{1, 2} << QList<QStringList>{{"a", "b", "c,d"}, {"e", "f"}};
        QTest::newRow("tab") << "a\tb\nc\td" << QList<int>{1, 2} << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("quotes, doubled quotes, separator and line break inside")
            << "\"x, \"\"y\"\"\",\"two\nlines\"\nz,w" << QList<int>{1, 3}
            << QList<QStringList>{{"x, \"y\"", "two\nlines"}, {"z", "w"}};
        QTest::newRow("empty line skipped, numbers kept")
            << "a\n\nb\r\rc" << QList<int>{1, 3, 5} << QList<QStringList>{{"a"}, {"b"}, {"c"}};
        // Two separators make three empty fields; this is a record, unlike an empty line.
        QTest::newRow("empty fields") << ",,\n" << QList<int>{1} << QList<QStringList>{{"", "", ""}};
        QTest::newRow("no line end at the end") << "a,b" << QList<int>{1} << QList<QStringList>{{"a", "b"}};
        // The whole first line comes back as a single field, with its comma and quote, and the
        // next line is split as usual.
        QTest::newRow("a quote never closed is its line alone")
            << "a,\"b\r\nc,d" << QList<int>{1, 2} << QList<QStringList>{{"a,\"b"}, {"c", "d"}};
    }
    void csvParse()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lines);
        QFETCH(QList<QStringList>, records);
        const QList<Csv::Record> parsed = Csv::parse(text);
        QList<int> gotLines;
        QList<QStringList> gotRecords;
        for (const Csv::Record &r : parsed) {
            gotLines << r.line;
            gotRecords << r.fields;
        }
        QCOMPARE(gotRecords, records);
        QCOMPARE(gotLines, lines);
    }

    // The same records when the text comes a few characters at a time: a quoted
    // field, a CR LF or a quote never closed cut between two pieces.
    void csvParseInPieces_data() { csvParse_data(); }
    // The expected records are those of the whole-text test, so a difference between the two
    // readers fails here.
    void csvParseInPieces()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lines);
        QFETCH(QList<QStringList>, records);
        // Small sizes put the cut at many places, between CR and LF or between two doubled quotes
        // among them.
        for (const int size : {1, 2, 3, 5}) {
            qsizetype given = 0;
            // The reader asks for more text whenever it needs some. The function holds text and
            // given by reference, so both have to outlive the reader.
            Csv::Records reader([&] {
                const QString piece = text.mid(given, size);
                // Moves on by what was really taken: the last piece may be short, and after it mid
                // gives an empty string, which tells the reader that the text has ended.
                given += piece.size();
                return piece;
            });
            QList<int> gotLines;
            QList<QStringList> gotRecords;
            while (const std::optional<Csv::Record> r = reader.next()) {
                gotLines << r->line;
                gotRecords << r->fields;
            }
            QCOMPARE(gotRecords, records);
            QCOMPARE(gotLines, lines);
        }
    }

    void csvLineRoundTrip()
    {
        // Each field tests a rule of writing: doubled quotes, a comma, a semicolon that must not
        // be taken for the separator, a leading blank, a line break, and a last empty field that
        // must not get lost.
        const QStringList fields = {"1001", "Lê \"Bé\"", "a,b", "x;y", " blank", "two\nlines", ""};
        const QList<Csv::Record> back = Csv::parse(Csv::line(fields));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().fields, fields);
    }

    void csvDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "asked" is what the caller demands, with Auto leaving the choice to the decoder; "read"
        // is the encoding it reports back.
        QTest::addColumn<Csv::Encoding>("asked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Csv::Encoding>("read");
        using E = Csv::Encoding;
        const QString name = QStringLiteral("Mã,Tên\n1,Nguyễn Văn Đức");
        const QString names = QStringLiteral("Mã học sinh,Tên học sinh\n1,Nguyễn Thị Ánh\n2,Lê Quốc Việt\n3,Đỗ Thuỳ Dương");
        QTest::newRow("UTF-8") << name.toUtf8() << E::Auto << name << E::Utf8;
        // The byte order mark is dropped: the expected text is the same as without it.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + name.toUtf8() << E::Auto << name << E::Utf8;
        QTest::newRow("TCVN3") << Tcvn3::encode(name) << E::Auto << name << E::Tcvn3;
        QTest::newRow("TCVN3 names") << Tcvn3::encode(names) << E::Auto << names << E::Tcvn3;
        QTest::newRow("Windows-1258") << cp1258(name) << E::Auto << name << E::Cp1258;
        QTest::newRow("Windows-1258 names") << cp1258(names) << E::Auto << names << E::Cp1258;
        // The path is joined from string literals, so DAYHOC_SOURCE_DIR has to be defined as one.
        // If the file does not open, the test fails here, before the rows below are added.
        QFile demo(QStringLiteral(DAYHOC_SOURCE_DIR "/data/demo-students.csv"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        const QString students = QString::fromUtf8(demo.readAll());
        QTest::newRow("the demo's students in TCVN3") << Tcvn3::encode(students) << E::Auto << students << E::Tcvn3;
        QTest::newRow("the demo's students in 1258") << cp1258(students) << E::Auto << students << E::Cp1258;
        QTest::newRow("UTF-16 with its mark") << utf16le(name) << E::Auto << name << E::Utf16;
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF") + bigEndian(name) << E::Auto << name << E::Utf16;
        // With mid(2) cutting off the mark, the caller's choice is what tells the decoder the
        // encoding.
        QTest::newRow("UTF-16 without its mark, as asked") << utf16le(name).mid(2) << E::Utf16 << name << E::Utf16;
        QTest::newRow("1258 as asked") << cp1258(name) << E::Cp1258 << name << E::Cp1258;
        QTest::newRow("TCVN3 as asked") << Tcvn3::encode(name) << E::Tcvn3 << name << E::Tcvn3;
        // The whole file decides, not its first line: one bad byte on a later
        // line is that line's fault, the file stays UTF-8.
        QByteArray bad = names.toUtf8();
        // C3 opens a two-byte sequence, but a plain "T" follows it. The expected text has one
        // U+FFFD in its place and keeps the "T".
        bad.insert(bad.indexOf("Thị"), '\xC3');
        QString badText = names;
        // The place is looked up again because it counts characters here, while the one in the
        // UTF-8 bytes counts bytes.
        badText.insert(badText.indexOf(QStringLiteral("Thị")), QChar(0xFFFD));
        QTest::newRow("UTF-8 with one bad byte on line 2") << bad << E::Auto << badText << E::Utf8;
        // The first lines alone would say UTF-8: the last decides.
        const QString late = QStringLiteral("Mã,Tên\n") + QStringLiteral("1,Le Ba\n").repeated(40) + QStringLiteral("2,Đỗ Thuỳ Dương");
        QTest::newRow("TCVN3 only on the last line") << Tcvn3::encode(late) << E::Auto << late << E::Tcvn3;
        QTest::newRow("1258 only on the last line") << cp1258(late) << E::Auto << late << E::Cp1258;
        // E1 opens a three-byte sequence that the end of the file cuts off. It becomes one U+FFFD
        // and does not turn the file into another encoding.
        QByteArray lateBad = late.toUtf8() + '\xE1';
        QTest::newRow("UTF-8 cut short at its end") << lateBad << E::Auto << late + QChar(0xFFFD) << E::Utf8;
        // Both marks at the very start are dropped, the one on the second line stays as U+FEFF.
        // The literal is broken before "1,A" because the digit 1 would otherwise be read as part
        // of the hex escape.
        QTest::newRow("a mark inside a UTF-8 file stays")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFMa,Ten\n\xEF\xBB\xBF" "1,A") << E::Auto
            << QStringLiteral("Ma,Ten\n") + QChar(0xFEFF) + QStringLiteral("1,A") << E::Utf8;
    }
    void csvDecode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Csv::Encoding, asked);
        QFETCH(QString, text);
        QFETCH(Csv::Encoding, read);
        const Csv::Decoded decoded = Csv::decode(bytes, asked);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, read);
    }

    // The same text when the file is read a few bytes at a time: no letter, tone
    // mark, UTF-8 sequence or UTF-16 unit is cut, and the whole file still decides.
    void csvDecodeInBlocks_data() { csvDecode_data(); }
    void csvDecodeInBlocks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Csv::Encoding, asked);
        QFETCH(QString, text);
        QFETCH(Csv::Encoding, read);
        // Sizes 1 to 3 cut a three-byte letter, a UTF-16 unit, or a letter of 1258 from its tone
        // byte; 64 is more than some rows hold and reads them at once.
        for (const int size : {1, 2, 3, 7, 64}) {
            // The buffer works on the row's own bytes without a copy, so they have to stay alive
            // and unchanged while the reader is in use.
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            Csv::TextReader reader(buffer, asked, size);
            // Asked before the first piece is taken: the encoding is settled on construction, even
            // in the rows where only the last line decides it.
            QCOMPARE(reader.encoding(), read);
            QString got;
            // An empty piece means the end. A block that holds just the first byte of a letter
            // must therefore not come back as an empty piece, or the loop would stop early.
            for (QString piece = reader.next(); !piece.isEmpty(); piece = reader.next())
                got += piece;
            QCOMPARE(got, text);
        }
    }

    void encodingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("encoding");
        QTest::newRow("utf-8") << "utf-8" << int(Csv::Encoding::Utf8);
        QTest::newRow("UTF-16") << "UTF-16" << int(Csv::Encoding::Utf16);
        QTest::newRow("tcvn3") << "tcvn3" << int(Csv::Encoding::Tcvn3);
        QTest::newRow("1258") << "1258" << int(Csv::Encoding::Cp1258);
        QTest::newRow("auto") << "auto" << int(Csv::Encoding::Auto);
        // An unknown name gives an empty optional, compared here as -1, and not Auto.
        QTest::newRow("latin1 is none") << "latin1" << -1;
    }
    void encodingNames()
    {
        QFETCH(QString, name);
        QFETCH(int, encoding);
        const std::optional<Csv::Encoding> e = Csv::encodingNamed(name);
        QCOMPARE(e ? int(*e) : -1, encoding);
        // Names are taken in either case but given back in small letters: "UTF-16" returns as
        // "utf-16".
        if (e)
            QCOMPARE(Csv::encodingName(*e), name.toLower());
    }

    // Excel's two ways of saving a list on Vietnamese Windows and an older TCVN3
    // file: each read exactly, with an empty name refused and a cell's line
    // break taken as a blank.
    void classListInEachEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Csv::Encoding>("read");
        const QString list = QStringLiteral("Mã học sinh,Tên học sinh,Lớp\r\n"
                                            "2001,Nguyễn Thị Ánh,10A1\r\n"
                                            "2002,,10A1\r\n"
                                            "2003,\"Lê Quốc\r\nViệt\",\"10A\n2\"\r\n"
                                            "2004,Đỗ Thuỳ Dương,10A2\r\n");
        QString tabs = list;
        // Changing every comma keeps the columns as they were, since no cell of this list contains
        // a comma.
        tabs.replace(u',', u'\t');
        QTest::newRow("Excel Unicode Text (UTF-16, tab)") << utf16le(tabs) << Csv::Encoding::Utf16;
        QTest::newRow("Excel CSV on Vietnamese Windows (1258)") << cp1258(list) << Csv::Encoding::Cp1258;
        QTest::newRow("an older TCVN3 file") << Tcvn3::encode(list) << Csv::Encoding::Tcvn3;
        QTest::newRow("UTF-8") << list.toUtf8() << Csv::Encoding::Utf8;
    }
    void classListInEachEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Csv::Encoding, read);
        // No encoding is asked for, so it has to be found from the bytes alone.
        const Csv::Decoded decoded = Csv::decode(bytes);
        QCOMPARE(decoded.encoding, read);
        const ListPlan plan = PlanClassList(decoded.text, {});
        QCOMPARE(plan.error, QString());
        QStringList got;
        // An added line is shown as name|class and a refused one by its reason, so one list checks
        // values, refusals and line numbers together.
        for (const ListLine &l : plan.lines)
            got << QStringLiteral("%1: %2").arg(l.line).arg(l.added() ? l.row.name + u'|' + l.row.className : l.refusal);
        QCOMPARE(got, QStringList({"2: Nguyễn Thị Ánh|10A1", "3: Thiếu tên học sinh", "4: Lê Quốc Việt|10A 2",
                                   "7: Đỗ Thuỳ Dương|10A2"}));
    }

    void headerColumns_data()
    {
        QTest::addColumn<QString>("header");
        // The columns count from 0 in the order that ClassListText writes them: code, name, class,
        // course, sex, year. A heading that is not used gives -1.
        QTest::addColumn<int>("column");
        QTest::newRow("register label") << "Mã học sinh" << 0;
        QTest::newRow("short label") << "Mã HS" << 0;
        QTest::newRow("column name") << "Ma_hoc_sinh" << 0;
        QTest::newRow("english") << "Code" << 0;
        QTest::newRow("full name") << "Họ và tên" << 1;
        QTest::newRow("class") << " LỚP " << 2;
        // The heading is known with the tone mark on either vowel, "Khóa" or "Khoá".
        QTest::newRow("course, other spelling") << "Khóa học" << 3;
        QTest::newRow("sex") << "Giới tính" << 4;
        QTest::newRow("year") << "Năm nhập học" << 5;
        QTest::newRow("serial number is left out") << "STT" << -1;
    }
    void headerColumns()
    {
        QFETCH(QString, header);
        QFETCH(int, column);
        QCOMPARE(ClassListColumn(header), column);
    }

    void sexAndYear_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("sexRead");
        QTest::addColumn<QVariant>("sex");
        QTest::addColumn<bool>("yearRead");
        QTest::addColumn<QVariant>("year");
        const QVariant null;
        QTest::newRow("Nam") << "Nam" << true << QVariant(1) << false << null;
        QTest::newRow("nữ") << "nữ" << true << QVariant(0) << false << null;
        QTest::newRow("NU") << "NU" << true << QVariant(0) << false << null;
        // Neither reader knows which column a cell came from, so "1" is good both as a sex and as
        // a year.
        QTest::newRow("1") << "1" << true << QVariant(1) << true << QVariant(1);
        QTest::newRow("0") << "0" << true << QVariant(0) << true << QVariant(0);
        // An empty cell is read successfully and gives a null value; false is kept for a cell that
        // cannot be understood.
        QTest::newRow("empty is unknown") << "" << true << null << true << null;
        QTest::newRow("four digits") << "2026" << false << null << true << QVariant(2026);
        QTest::newRow("five digits") << "20260" << false << null << false << null;
        QTest::newRow("male in English is not read") << "M" << false << null << false << null;
    }
    void sexAndYear()
    {
        QFETCH(QString, cell);
        QFETCH(bool, sexRead);
        QFETCH(QVariant, sex);
        QFETCH(bool, yearRead);
        QFETCH(QVariant, year);
        QVariant s, y;
        QCOMPARE(ReadSex(cell, s), sexRead);
        // The value is compared only after a successful reading, so the test says nothing of what
        // a refused cell leaves in the variable.
        if (sexRead)
            QCOMPARE(s, sex);
        QCOMPARE(ReadYear(cell, y), yearRead);
        if (yearRead)
            QCOMPARE(y, year);
    }

    void classList_data()
    {
        QTest::addColumn<QString>("csv");
        // An error concerns the whole file and comes with no lines; a fault in a single record is
        // told in its own line instead.
        QTest::addColumn<QString>("error");
        // One entry a line of the file: line number, then the code added or the refusal.
        QTest::addColumn<QStringList>("outcome");
        const QString header = QStringLiteral("Mã học sinh,Tên học sinh,Lớp,Khoá học,Giới tính,Năm nhập học\n");
        QTest::newRow("all columns in order")
            << header + "2001,Lê Ba,10A1,2026-2029,Nam,2026\n2002,Ngô Tư,10A1,,Nữ,\n" << ""
            << QStringList{"2: 2001", "3: 2002"};
        // Values follow the headings and not their position: the code stands last here, and STT is
        // ignored.
        QTest::newRow("other order, other columns left out")
            << "STT;Giới tính;Họ và tên;Mã HS\n1;Nam;Lê Ba;2001\n" << "" << QStringList{"2: 2001"};
        QTest::newRow("a code the register has")
            << header + "1001,Trùng,,,,\n" << "" << QStringList{"2: Mã đã có trong sổ học sinh"};
        QTest::newRow("a code with results of a deleted student")
            << header + "3001,Mới,,,,\n" << ""
            << QStringList{"2: Mã còn kết quả hoặc yêu cầu của một học sinh đã xoá"};
        // The first of the two is kept, and the refusal of the second names the line of the first.
        QTest::newRow("a code repeated in the file")
            << header + "2001,A,,,,\n2001,B,,,,\n" << "" << QStringList{"2: 2001", "3: Mã trùng với dòng 2"};
        QTest::newRow("empty lines are skipped")
            << header + "\n2001,A,,,,\n,,,,,\n\n2002,B,,,,\n" << "" << QStringList{"3: 2001", "6: 2002"};
        QTest::newRow("a bad sex value")
            << header + "2001,A,,,X,\n" << "" << QStringList{"2: Giới tính phải là \"Nam\" hoặc \"Nữ\""};
        QTest::newRow("a bad year")
            << header + "2001,A,,,,26a\n" << ""
            << QStringList{"2: Năm nhập học phải là số có nhiều nhất bốn chữ số"};
        // Code 0 is refused together with "x1": the range starts at 1, and 0 is what StudentCodeOf
        // gives for nobody.
        QTest::newRow("no code, a code that is no number, code 0")
            << header + ",A,,,,\nx1,B,,,,\n0,C,,,,\n" << ""
            << QStringList{"2: Thiếu mã học sinh", "3: Mã học sinh phải là số từ 1 đến 99999999",
                           "4: Mã học sinh phải là số từ 1 đến 99999999"};
        QTest::newRow("a quote never closed refuses its line, the rest is read")
            << header + "2001,\"Lê Ba,10A1,,,\n2002,Ngô Tư,10A1,,,\r\n2003,\"Ánh\",,,,\n" << ""
            << QStringList{"2: Dấu ngoặc kép mở trên dòng này không được đóng", "3: 2002", "4: 2003"};
        QTest::newRow("two quotes never closed")
            << header + "2001,\"A,,,,\n2002,\"B,,,,\n2003,C,,,,\n" << ""
            << QStringList{"2: Dấu ngoặc kép mở trên dòng này không được đóng",
                           "3: Dấu ngoặc kép mở trên dòng này không được đóng", "4: 2003"};
        QTest::newRow("a quote closed on a later line is one cell")
            << header + "2001,\"Lê\nBa\",,,,\n2002,C,,,,\n" << "" << QStringList{"2: 2001", "4: 2002"};
        // The NUL is joined on as a QChar because inside a plain char literal it would end the
        // string.
        QTest::newRow("NUL in a name")
            << header + QStringLiteral("2001,Lê") + QChar(0) + QStringLiteral("Ba,,,,\n2002,C,,,,\n") << ""
            << QStringList{"2: Dòng có ký tự điều khiển U+0000, không ghi vào sổ được", "3: 2002"};
        // The DEL stands in the STT column, which is not used, and still its whole line is
        // refused. The first literal is broken after the escape because the "A" of "A1" is a hex
        // digit too.
        QTest::newRow("escape in a class, DEL in a column left out")
            << "STT,Mã HS,Tên,Lớp\n1,2001,A,10\x1b" "A1\n2\x7f,2002,B,10A1\n" << ""
            << QStringList{"2: Dòng có ký tự điều khiển U+001B, không ghi vào sổ được",
                           "3: Dòng có ký tự điều khiển U+007F, không ghi vào sổ được"};
        // U+FFFD is what decoding leaves for a byte it cannot read, so the line is refused rather
        // than stored with a damaged name.
        QTest::newRow("a byte the file's reading could not read")
            << header + QStringLiteral("2001,Lê ") + QChar(0xFFFD) + QStringLiteral("Ba,,,,\n2002,C,,,,\n") << ""
            << QStringList{"2: Dòng có byte không đọc được theo bảng mã của tệp, không ghi vào sổ được", "3: 2002"};
        // The limit is inclusive: 255 characters pass and 256 are refused. The refusal names the
        // column and the length found.
        QTest::newRow("a name longer than the register holds")
            << header + "2001," + QString(256, QLatin1Char('a')) + ",,,,\n2002," + QString(255, QLatin1Char('b'))
                   + ",,,,\n2003,C," + QString(300, QLatin1Char('c')) + ",,,\n"
            << ""
            << QStringList{"2: \"Tên học sinh\" dài 256 ký tự, sổ học sinh chỉ chứa được 255", "3: 2002",
                           "4: \"Lớp\" dài 300 ký tự, sổ học sinh chỉ chứa được 255"};
        QTest::newRow("a header quote never closed")
            << "Mã HS,\"Tên\n2001,A\n" << "Dòng tiêu đề có dấu ngoặc kép không được đóng" << QStringList{};
        QTest::newRow("no header row") << "1001,Lê Ba\n" << "Dòng đầu phải là dòng tiêu đề có cột \"Mã học sinh\" và cột \"Tên học sinh\""
                                       << QStringList{};
        // "Mã HS" and "Code" are two headings of the same column, so which one to read would be
        // unclear and the whole file is refused.
        QTest::newRow("two code columns") << "Mã HS,Code,Tên\n" << "Dòng tiêu đề có hai cột \"Mã học sinh\""
                                          << QStringList{};
        // Empty lines count as nothing here too, so a file made only of them has no heading to
        // look for.
        QTest::newRow("empty file") << "\n\n" << "Tệp không có dòng nào" << QStringList{};
    }
    void classList()
    {
        QFETCH(QString, csv);
        QFETCH(QString, error);
        QFETCH(QStringList, outcome);
        TakenCodes taken;
        // The two sets are refused for different reasons: 1001 is a student in the register, while
        // 3001 only has results left from a deleted one.
        taken.students = {1001};
        taken.leftovers = {3001};
        const ListPlan plan = PlanClassList(csv, taken);
        QCOMPARE(plan.error, error);
        QStringList got;
        for (const ListLine &l : plan.lines)
            got << QStringLiteral("%1: %2").arg(l.line).arg(l.added() ? QString::number(l.row.code) : l.refusal);
        QCOMPARE(got, outcome);
    }

    void classListRowValues()
    {
        // The columns stand in reverse order and some cells have blanks around them, so values
        // taken by position or left untrimmed would fail.
        const ListPlan plan = PlanClassList(
            QStringLiteral("Năm nhập học,Giới tính,Khoá học,Lớp,Tên học sinh,Mã học sinh\n"
                           "2026, Nữ ,2026-2029,10A1,  Nguyễn Thị Ánh  ,2001\n,,,,Lê Ba,2002\n"),
            {});
        QCOMPARE(plan.lines.size(), 2);
        const StudentRow a = plan.lines[0].row;
        QCOMPARE(a.code, 2001);
        QCOMPARE(a.name, QStringLiteral("Nguyễn Thị Ánh"));
        QCOMPARE(a.className, QStringLiteral("10A1"));
        QCOMPARE(a.course, QStringLiteral("2026-2029"));
        QCOMPARE(a.sex, QVariant(0));
        QCOMPARE(a.year, QVariant(2026));
        const StudentRow b = plan.lines[1].row;
        // An empty sex has to be null and not 0, since 0 means "Nữ".
        QVERIFY(b.sex.isNull());
        QVERIFY(b.year.isNull());
        QVERIFY(b.className.isEmpty());
    }

    void classListTextReadsBack()
    {
        // Chosen for what could get lost on the way: quotes and a comma in a name, empty cells,
        // unknown sex and year, and sex 0, which is written as "Nữ".
        const QList<StudentRow> rows = {{1001, "Lê \"Bé\", Ba", "10A1", "2026-2029", 1, 2026},
                                        {1002, "Ngô Tư", "", "", QVariant(), QVariant()},
                                        {1003, "Đỗ Ổn", "10A2", "", 0, 2025}};
        const QString text = ClassListText(rows);
        QVERIFY(text.startsWith(QStringLiteral("Mã học sinh,Tên học sinh,Lớp,Khoá học,Giới tính,Năm nhập học\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\n1003,Đỗ Ổn,10A2,,Nữ,2025\r\n")));
        // No codes are passed as taken, or the rows could be refused as already known.
        const ListPlan back = PlanClassList(text, {});
        QCOMPARE(back.refusedCount(), 0);
        const QList<StudentRow> added = back.addedRows();
        // Checked before the loop, which uses one index for both lists and would run past the end
        // of a shorter one.
        QCOMPARE(added.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(added[i].code, rows[i].code);
            QCOMPARE(added[i].name, rows[i].name);
            QCOMPARE(added[i].className, rows[i].className);
            QCOMPARE(added[i].sex, rows[i].sex);
            QCOMPARE(added[i].year, rows[i].year);
        }
    }
};

QTEST_GUILESS_MAIN(TestStudentRules)
#include "tst_studentrules.moc"
