/*
 * Checks the rules behind a test run by plain calls, with no window or database: the results text,
 * the places of frames, the points, the shuffling of phrases and the order of the kinds of test.
 * Most rules are tables, where a _data method fills the columns and the method of the same name
 * fetches them, calls one function and compares. Places count from 1 throughout, with 0 for a
 * frame that is not found, so what OrdinalOf gives fits what Apply expects.
 */
#include "FrameOrder.h"
#include "ResultsText.h"
#include "TestRun.h"
#include "TestScoring.h"

#include <QSet>
#include <QtTest>
#include <optional>

using ResultsText::Verdict;

// addColumn and QFETCH pass values by their meta type, which these declarations provide for the
// two types used as columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Verdict)

class TestResultRules : public QObject {
    Q_OBJECT

private slots:
    void coefficient_data();
    void coefficient();
    void apply_data();
    void apply();
    void attempts_data();
    void attempts();
    void removeEntries_data();
    void removeEntries();
    void ordinals();
    void addPoints_data();
    void addPoints();
    void rightChoice_data();
    void rightChoice();
    void matchPoints();
    void shuffleIsRepeatableAndCoversEveryOrder_data();
    void shuffleIsRepeatableAndCoversEveryOrder();
    void nextKind_data();
    void nextKind();
};

void TestResultRules::coefficient_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0f << "2";
    QTest::newRow("one and a half") << 1.5f << "1.5";
    // The zero before the point is dropped, also behind a minus sign as in -.5, but a plain zero
    // stays "0".
    QTest::newRow("one half") << 0.5f << ".5";
    QTest::newRow("two places") << 2.25f << "2.25";
    // 1.1f is really about 1.10000002, so the text has to be made at single precision or the extra
    // digits would show.
    QTest::newRow("single precision tenth") << 1.1f << "1.1";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("negative half") << -0.5f << "-.5";
}

void TestResultRules::coefficient()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(ResultsText::FormatCoefficient(value), text);
}

void TestResultRules::apply_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<float>("coefficient");
    QTest::addColumn<int>("score");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("text");
    // No value stands for a student without a row, which is not the same as a row with an empty
    // text; the two lead to different verdicts below.
    const std::optional<QString> none;
    QTest::newRow("first result") << none << 1 << 2.0f << 7 << Verdict::First << "2_7_1";
    // A refused run gives an empty text, so a caller has to go by the verdict and must not store
    // the text.
    QTest::newRow("first run on the third frame") << none << 3 << 2.0f << 7 << Verdict::NotFromStart << "";
    QTest::newRow("next frame") << std::optional<QString>("2_7_1 1.5_10_1") << 3 << 1.0f << 4 << Verdict::Next
                                << "2_7_1 1.5_10_1 1_4_1";
    QTest::newRow("next with a half") << std::optional<QString>("2_7_1") << 2 << 0.5f << 3 << Verdict::Next
                                      << "2_7_1 .5_3_1";
    // Two entries make place 3 the next one. Place 4 would leave a gap, and since entries are
    // known only by their position, later ones would then belong to the wrong frame.
    QTest::newRow("frame skipped") << std::optional<QString>("2_7_1 1.5_10_1") << 4 << 1.0f << 4
                                   << Verdict::Skipped << "";
    // Only the entry at the given place changes: 1.5_10_1 becomes 1.5_12_2 with the new score and
    // one more attempt, and its neighbours stay as they are.
    QTest::newRow("retake of the middle") << std::optional<QString>("2_7_1 1.5_10_1 1_4_1") << 2 << 1.5f << 12
                                          << Verdict::Retake << "2_7_1 1.5_12_2 1_4_1";
    QTest::newRow("retake of the first") << std::optional<QString>("2_7_1 1.5_10_1") << 1 << 2.0f << 9
                                         << Verdict::Retake << "2_9_2 1.5_10_1";
    QTest::newRow("tenth attempt") << std::optional<QString>("2_7_1 1.5_10_9") << 2 << 1.5f << 8 << Verdict::Retake
                                   << "2_7_1 1.5_8_10";
    // The attempts are read as a whole number, not as one last digit: 99 becomes 100, and in the
    // next row 100 becomes 101.
    QTest::newRow("hundredth attempt") << std::optional<QString>("2.25_7_99") << 1 << 2.25f << 5 << Verdict::Retake
                                       << "2.25_5_100";
    QTest::newRow("after the hundredth") << std::optional<QString>("2_7_100") << 1 << 2.0f << 6 << Verdict::Retake
                                         << "2_6_101";
    // The coefficient of the retake replaces the stored one, here 1 by 2.25, along with the score.
    QTest::newRow("changed coefficient on retake") << std::optional<QString>("2_7_1 1_3_1") << 2 << 2.25f << 3
                                                   << Verdict::Retake << "2_7_1 2.25_3_2";
    // A minus sign may stand inside an entry, so the underscores alone divide its parts.
    QTest::newRow("negative score") << none << 1 << 1.0f << -3 << Verdict::First << "1_-3_1";
    // An empty text counts as zero entries, which makes place 1 the next one. The verdict is Next
    // rather than First, and no blank is put before the entry.
    QTest::newRow("empty stored text") << std::optional<QString>("") << 1 << 2.0f << 7 << Verdict::Next << "2_7_1";
    // Place 0 is checked apart from the others, so a frame that was not found is never taken for a
    // retake or a next frame.
    QTest::newRow("no place") << std::optional<QString>("2_7_1") << 0 << 2.0f << 7 << Verdict::NoFrame << "";
}

void TestResultRules::apply()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(int, ordinal);
    QFETCH(float, coefficient);
    QFETCH(int, score);
    QFETCH(Verdict, verdict);
    QFETCH(QString, text);
    const ResultsText::Change change = ResultsText::Apply(stored, ordinal, coefficient, qint16(score));
    QCOMPARE(change.verdict, verdict);
    QCOMPARE(change.text, text);
}

void TestResultRules::attempts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("attempts");
    QTest::newRow("one digit") << "2_7_1" << 1;
    // The attempts are the number behind the last underscore, 12 here and not the score 10. An
    // entry without such a number counts as 0.
    QTest::newRow("two digits") << "1.5_10_12" << 12;
    QTest::newRow("three digits") << "1_4_100" << 100;
    QTest::newRow("no underscore") << "garbled" << 0;
    QTest::newRow("no number") << "1_4_" << 0;
}

void TestResultRules::attempts()
{
    QFETCH(QString, entry);
    QFETCH(int, attempts);
    QCOMPARE(ResultsText::Attempts(entry), attempts);
}

void TestResultRules::removeEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ordinals");
    QTest::addColumn<QString>("result");
    QTest::newRow("middle") << "2_7_1 1.5_10_1 1_4_1" << QList<int>{2} << "2_7_1 1_4_1";
    // The places refer to the text as it was before any removal. If taking out the first entry
    // moved the others up, removing place 2 next would drop 1_4_1 and leave 1.5_10_1.
    QTest::newRow("first two") << "2_7_1 1.5_10_1 1_4_1" << QList<int>{1, 2} << "1_4_1";
    // Places past the last entry are passed over, as frames that have no result yet may be removed
    // as well.
    QTest::newRow("beyond the recorded ones") << "2_7_1" << QList<int>{3, 4} << "2_7_1";
    QTest::newRow("all") << "2_7_1" << QList<int>{1} << "";
    QTest::newRow("none") << "2_7_1 1_4_1" << QList<int>{} << "2_7_1 1_4_1";
}

void TestResultRules::removeEntries()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ordinals);
    QFETCH(QString, result);
    QCOMPARE(ResultsText::RemoveEntries(text, ordinals), result);
}

void TestResultRules::ordinals()
{
    // Stored order: a frame added later to chapter 1 comes after chapter 2's.
    using namespace FrameOrder;
    // The fields are subject, chapter, section and frame, and a place is the position in this list
    // plus one.
    const QList<Frame> frames = {{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 2, 3, 1}, {1, 1, 4, 1}, {1, 1, 1, 3}};
    QCOMPARE(OrdinalOf(frames, {1, 1, 1, 1}), 1);
    QCOMPARE(OrdinalOf(frames, {1, 1, 4, 1}), 4);
    QCOMPARE(OrdinalOf(frames, {1, 1, 1, 3}), 5);
    QCOMPARE(OrdinalOf(frames, {1, 9, 9, 9}), 0);
    // The second argument tells how many leading fields have to agree: 4 finds the frame itself, 3
    // its section, 2 its chapter and 1 the subject. The fields after those are given as 0 and not
    // compared.
    QCOMPARE(OrdinalsUnder(frames, 4, {1, 1, 1, 2}), QList<int>({2}));
    QCOMPARE(OrdinalsUnder(frames, 3, {1, 1, 1, 0}), QList<int>({1, 2, 5}));
    // The places under a chapter need not follow each other: 3 belongs to chapter 2, and place 5
    // was added to chapter 1 later.
    QCOMPARE(OrdinalsUnder(frames, 2, {1, 1, 0, 0}), QList<int>({1, 2, 4, 5}));
    QCOMPARE(OrdinalsUnder(frames, 1, {1, 0, 0, 0}), QList<int>({1, 2, 3, 4, 5}));
    // A level of 5 finds nothing, although the frame itself stands at place 1.
    QCOMPARE(OrdinalsUnder(frames, 5, {1, 1, 1, 1}), QList<int>());
}

void TestResultRules::addPoints_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("result");
    QTest::newRow("whole") << 3 << 4.0 << 7;
    QTest::newRow("half to even down") << 0 << 2.5 << 2;
    // The sum is rounded, not the points: 1 + 2.5 is 3.5 and goes to the even 4, while rounding
    // 2.5 to 2 first would give 3. In the row above, 0 + 2.5 goes down to 2.
    QTest::newRow("half to even up") << 1 << 2.5 << 4;
    QTest::newRow("negative points") << 5 << -2.0 << 3;
    // 32760 + 10 is 32770, more than a qint16 holds, so the score stays at the limit instead of
    // wrapping round to a negative one.
    QTest::newRow("stops at the top") << 32760 << 10.0 << 32767;
    QTest::newRow("stops at the bottom") << -32760 << -10.0 << -32768;
}

void TestResultRules::addPoints()
{
    QFETCH(int, score);
    QFETCH(double, points);
    QFETCH(int, result);
    QCOMPARE(int(TestScoring::AddPoints(qint16(score), points)), result);
}

void TestResultRules::rightChoice_data()
{
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("isRight");
    QTest::newRow("same number") << QVariant(3) << "3" << true;
    QTest::newRow("other number") << QVariant(3) << "2" << false;
    QTest::newRow("two digits") << QVariant(12) << "12" << true;
    // An empty answer is read as 0, so it is right only where the stored number is 0.
    QTest::newRow("empty is 0") << QVariant(0) << "" << true;
    QTest::newRow("empty against 1") << QVariant(1) << "" << false;
    // A null would turn into 0 as a number and match this answer, so it has to be ruled out before
    // the comparison.
    QTest::newRow("null never") << QVariant() << "0" << false;
}

void TestResultRules::rightChoice()
{
    QFETCH(QVariant, right);
    QFETCH(QString, answer);
    QFETCH(bool, isRight);
    QCOMPARE(TestScoring::IsRightChoice(right, answer), isRight);
}

void TestResultRules::matchPoints()
{
    const qint16 points[4] = {2, 3, 5, 7};
    const qint16 allRight[4] = {1, 1, 1, 1};
    const qint16 none[4] = {0, 0, 0, 0};
    const qint16 some[4] = {1, 0, 1, 0};
    // The first argument is the score so far, and the last one limits how many pairs count: 1 + 2
    // + 3 + 5 is 11 for three pairs, and the fourth adds 7 to make 18.
    QCOMPARE(int(TestScoring::MatchPoints(1, points, allRight, 3)), 11);
    QCOMPARE(int(TestScoring::MatchPoints(1, points, allRight, 4)), 18);
    QCOMPARE(int(TestScoring::MatchPoints(1, points, none, 4)), 1);
    // Only pairs marked 1 bring points: 0 + 2 + 5 is 7.
    QCOMPARE(int(TestScoring::MatchPoints(0, points, some, 4)), 7);
    const qint16 threeOfFour[4] = {1, 0, 1, 1};
    const qint16 twoOfFour[4] = {1, 0, 0, 1};
    const qint16 fourOfFive[5] = {1, 1, 0, 1, 1};
    const qint16 threeOfFive[5] = {1, 0, 0, 1, 1};
    // With four and with five pairs alike, one miss still counts as complete and two misses do
    // not.
    QVERIFY(TestScoring::MatchComplete(threeOfFour, 4));
    QVERIFY(!TestScoring::MatchComplete(twoOfFour, 4));
    QVERIFY(TestScoring::MatchComplete(fourOfFive, 5));
    QVERIFY(!TestScoring::MatchComplete(threeOfFive, 5));
}

void TestResultRules::shuffleIsRepeatableAndCoversEveryOrder_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("orders");
    // The number of orders is n factorial, 24 for four phrases and 120 for five.
    QTest::newRow("four phrases") << 4 << 24;
    QTest::newRow("five phrases") << 5 << 120;
}

void TestResultRules::shuffleIsRepeatableAndCoversEveryOrder()
{
    QFETCH(int, n);
    QFETCH(int, orders);
    QCOMPARE(TestScoring::ShuffleOrder(n, 1234), TestScoring::ShuffleOrder(n, 1234));
    // Over many seeds every order comes out, each about equally often, and
    // every phrase stands in every box about equally often.
    const int runs = 400 * orders;
    // Counts how often each order comes out. With 400 runs for each possible order, that makes
    // 9600 runs for four phrases and 48000 for five.
    QHash<QList<qint16>, int> seen;
    // inBox[i][p] counts how often phrase p lands in box i.
    QList<QList<int>> inBox(n, QList<int>(n, 0));
    for (int seed = 0; seed < runs; ++seed) {
        const QList<qint16> order = TestScoring::ShuffleOrder(n, quint32(seed));
        // A set drops repeats, so a size of n means that no phrase comes twice. The phrases are
        // numbered from 0, as they index inBox below.
        QCOMPARE(QSet<qint16>(order.begin(), order.end()).size(), n);
        ++seen[order];
        for (int i = 0; i < n; ++i)
            ++inBox[i][order[i]];
    }
    QCOMPARE(int(seen.size()), orders);
    // Each order is expected about 400 times and may lie between about 280 and 520. The seeds are
    // the same on every run of the test, so the outcome does not change by chance.
    for (int count : std::as_const(seen))
        QVERIFY2(count > 400 * 0.7 && count < 400 * 1.3, qPrintable(QString::number(count)));
    // Each phrase should stand in each box runs / n times: 2400 for four phrases with less than
    // 240 either way, 9600 for five with less than 960.
    for (const QList<int> &box : inBox) {
        for (int count : box)
            QVERIFY(std::abs(count - runs / n) < runs / n / 10);
    }
}

void TestResultRules::nextKind_data()
{
    QTest::addColumn<int>("after"); // -1 = the start of the run
    // One flag for each kind, at its position in RunOrder: 0 is choose, 1 is 3-4 and 2 is 4-5. The
    // columns after and next use the same numbers.
    QTest::addColumn<QList<bool>>("hasRows");
    QTest::addColumn<int>("next"); // -1 = the end
    QTest::newRow("start with choose") << -1 << QList<bool>{true, true, true} << 0;
    QTest::newRow("start with only 4-5") << -1 << QList<bool>{false, false, true} << 2;
    QTest::newRow("start with none") << -1 << QList<bool>{false, false, false} << -1;
    QTest::newRow("choose to 3-4") << 0 << QList<bool>{true, true, true} << 1;
    // A kind without rows is passed over, so the run goes from 0 straight to 2.
    QTest::newRow("choose past 3-4") << 0 << QList<bool>{true, false, true} << 2;
    QTest::newRow("3-4 to 4-5") << 1 << QList<bool>{true, true, true} << 2;
    // The search only goes forward: the earlier kinds have rows as well, but the run ends.
    QTest::newRow("4-5 ends") << 2 << QList<bool>{true, true, true} << -1;
}

void TestResultRules::nextKind()
{
    QFETCH(int, after);
    QFETCH(QList<bool>, hasRows);
    QFETCH(int, next);
    const auto indexOf = [](TestKind k) { return int(std::find(RunOrder.begin(), RunOrder.end(), k) - RunOrder.begin()); };
    // The second branch has to be spelled out as an optional, since nullopt and a bare TestKind
    // have no common type.
    const std::optional<TestKind> from = after < 0 ? std::nullopt : std::optional<TestKind>(RunOrder[after]);
    // NextKind asks through this function whether a kind has rows, which lets the table answer in
    // place of a database.
    const std::optional<TestKind> result = NextKind(from, [&](TestKind k) { return hasRows[indexOf(k)]; });
    QCOMPARE(result ? indexOf(*result) : -1, next);
}

// No widget is used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestResultRules)
#include "tst_resultrules.moc"
