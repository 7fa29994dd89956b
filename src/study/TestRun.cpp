/*
 * Runs the tests of the current frame one at a time and records the total score. Start reads the
 * frame's coefficient and binds the cursor to the first kind of test that has rows; each show
 * method fills a window from the current row and hands it this run. Advance then moves to the next
 * row or kind, and after the last one finish shows and records the score. The position in the run
 * is the cursor together with m_kind, while the test number, score and coefficient are in
 * AppState. A test that fails to load closes the windows and the cursor, and nothing is recorded.
 */
#include "TestRun.h"

#include "AppError.h"
#include "AppState.h"
#include "Frm_ChonDung1n.h"
#include "Frm_Ghep34.h"
#include "Frm_Ghep45.h"
#include "FrameRow.h"
#include "Helpers.h"
#include "ImageView.h"
#include "Workspace.h"
#include "Messages.h"
#include "Numbers.h"
#include "Query.h"
#include "ResultRecording.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Schema.h"
#include "StudyCaptions.h"
#include "TestScoring.h"
#include "Windows.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

// The matching tables hold the pictures from Hinh_1 on, then the phrases, then
// the pair points, each group one wider in a 4-5 test.
static_assert(int(Schema::Ghep_doi_34::Hinh_1) == int(Schema::Ghep_doi_45::Hinh_1));
// One constant serves both tables because the assertion above stops the build if their first
// picture columns ever differ.
constexpr int FirstPicture = Schema::Ghep_doi_34::Hinh_1;

// A rich-text column as the RTF reader takes it: its stored bytes, each as one
// character (a plain text, from an older file, as its decoded text).
QString RichColumn(const RecordCursor &cursor, int position)
{
    // Latin-1 maps each byte to the character of the same value, so the RTF reader gets the bytes
    // unchanged; decoding them as UTF-8 here could merge or lose some.
    const QByteArray stored = cursor.bytes(position);
    return Rtf::isRtf(stored) ? QString::fromLatin1(stored) : cursor.text(position);
}

// A column a test cannot be shown without.
QVariant Required(const RecordCursor &cursor, int position)
{
    const QVariant value = cursor.field(position);
    if (value.isNull())
        throw AppError(94, QStringLiteral("Dùng giá trị rỗng không hợp lệ"));
    return value;
}

QString DescriptionOfCurrentError()
{
    try {
        // Rethrows the exception being handled, so this may be called only inside a catch block;
        // elsewhere a bare throw terminates the program.
        throw;
    } catch (const AppError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Lỗi không xác định");
    }
}

// Fills a matching window from the current row: pictures, pair points,
// phrases, cleared placements and a fresh shuffle.
void LoadMatch(const RecordCursor &cursor, MatchTestWindow *window, QString &lastPicture)
{
    // The reference is const, but its pointers are not: the writes below change the test state
    // itself.
    const MatchState &state = window->state();
    const int pictures = state.pictures;
    const int phrases = pictures + 1;
    for (int j = 0; j < pictures; ++j) {
        const QString path = cursor.text(FirstPicture + j);
        if (path.isEmpty())
            continue;
        // Set before the image is loaded, so that the caller's error message names the file that
        // failed.
        lastPicture = FileNameOf(path);
        window->pictureViews[j]->setImage(lastPicture);
        window->pictureViews[j]->display();
    }
    // With 3 pictures, counted from FirstPicture, the pictures are columns 0 to 2, the phrases 3
    // to 6 and the points 7 to 9; with 4 they are 0 to 3, 4 to 8 and 9 to 12.
    const int firstPhrase = FirstPicture + pictures;
    const int firstPoints = firstPhrase + phrases;
    for (int j = 0; j < pictures; ++j)
        state.pairPoints[j] = Numbers::RoundToInt16(Required(cursor, firstPoints + j).toDouble());
    for (int i = 0; i < phrases; ++i) {
        // Called only for its throw on null; the text itself is read by RichColumn.
        Required(cursor, firstPhrase + i);
        state.phrases[i] = RichColumn(cursor, firstPhrase + i);
    }
    std::fill(state.placed, state.placed + phrases, qint16(0));
    std::fill(state.slotRight, state.slotRight + pictures, qint16(0));
    const QList<qint16> order = TestScoring::ShuffleOrder(phrases, TestScoring::NewShuffleSeed());
    for (int i = 0; i < phrases; ++i) {
        // Box i shows phrase order[i], both counted from 0: an order of 2, 0, 3, 1 puts phrase 2
        // in the first box. The order is kept so that a box can be traced back to its phrase.
        state.order[i] = order[i];
        window->phraseBoxes[i]->setTextRTF(state.phrases[order[i]]);
    }
}

} // namespace

TestRun::TestRun(Workspace *workspace) : QObject(workspace), m_workspace(workspace)
{
}

void TestRun::CloseTestWindows()
{
    for (const char *name : {"Frm_ChonDung1n", "Frm_Ghep34", "Frm_Ghep45"}) {
        if (QWidget *w = Windows::find(QString::fromLatin1(name)))
            w->close();
    }
}

void TestRun::Start()
{
    AppState.TestNumber = 0;
    AppState.RunScore = 0;
    HideWorkspaceCaptions(false);
    // The same cursor first reads the frame's row, so it is closed before the tests are bound to
    // it.
    BindRecordSource(m_cursor, FrameRowQuery(CurrentFrameCodes()));
    AppState.TestCoefficient = float(Required(m_cursor, Schema::Noi_dung::He_so).toDouble());
    m_cursor.close();
    // The question "has rows?" has a side effect: the kind that answers yes leaves the cursor on
    // its first row and m_kind set. NextKind stops at that kind, so show can read the row at once.
    if (const auto first = NextKind(std::nullopt, [this](TestKind k) { return bindKind(k); })) {
        show(*first);
        return;
    }
    Messages::notice(QStringLiteral("Liều học này chưa (hoặc không) có bài kiểm tra\n"
                                    "             bạn hãy chọn OK để tiếp tục"));
}

// Needs the cursor still on the row of the test just answered. With two choose tests, no 3-4 test
// and one 4-5 test, the first call shows the second choose test, the next passes over the empty
// 3-4 kind to the 4-5 test, and the third finishes.
void TestRun::Advance()
{
    m_cursor.moveNext();
    if (!m_cursor.atEOF()) {
        show(m_kind);
        return;
    }
    m_cursor.close();
    if (const auto next = NextKind(m_kind, [this](TestKind k) { return bindKind(k); })) {
        show(*next);
        return;
    }
    finish();
}

bool TestRun::bindKind(TestKind kind)
{
    BindRecordSource(m_cursor, InUseTestsQuery(kind, CurrentFrameCodes()));
    if (m_cursor.atEOF()) {
        m_cursor.close();
        return false;
    }
    // Changed only when rows were found, so m_kind always matches the rows the cursor was last
    // successfully bound to.
    m_kind = kind;
    return true;
}

void TestRun::show(TestKind kind)
{
    switch (kind) {
    case TestKind::Choose:
        ShowChooseTest();
        break;
    case TestKind::Match34:
        ShowMatch34Test();
        break;
    case TestKind::Match45:
        ShowMatch45Test();
        break;
    }
}

void TestRun::ShowChooseTest()
{
    QString lastPicture;
    try {
        CloseTestWindows();
        AppState.TestNumber += 1;
        auto *window = Windows::get<Frm_ChonDung1n>();
        window->setRun(this);
        window->Text_TTD->setText(QString::number(AppState.TestNumber));
        Required(m_cursor, Schema::Chon_dung_135::Cau_hoi);
        window->RTB_CauHoi->setTextRTF(RichColumn(m_cursor, Schema::Chon_dung_135::Cau_hoi));
        const QString path = m_cursor.text(Schema::Chon_dung_135::Hinh);
        if (!path.isEmpty()) {
            lastPicture = FileNameOf(path);
            window->IEd_Hinh->setImage(lastPicture);
            window->IEd_Hinh->display();
        }
        present(window);
        // Focus is given after the window is shown, so that the student can type the answer at
        // once.
        window->MEB_CauDung->setFocus();
    } catch (...) {
        loadFailed(TestKind::Choose, lastPicture);
    }
}

void TestRun::ShowMatch34Test()
{
    showMatch(TestKind::Match34);
}

void TestRun::ShowMatch45Test()
{
    showMatch(TestKind::Match45);
}

void TestRun::showMatch(TestKind kind)
{
    QString lastPicture;
    try {
        AppState.TestNumber += 1;
        CloseTestWindows();
        // The cast gives both branches a common type; pointers to two sibling classes would not
        // compile here.
        MatchTestWindow *window = kind == TestKind::Match34 ? static_cast<MatchTestWindow *>(Windows::get<Frm_Ghep34>())
                                                            : Windows::get<Frm_Ghep45>();
        window->setRun(this);
        window->setWindowTitle(QStringLiteral("Bạn đang thi đề :") + Numbers::SignedNumber(AppState.TestNumber));
        // Filled before it is presented, so a row with a required column missing never appears as
        // a half-filled test.
        LoadMatch(m_cursor, window, lastPicture);
        present(window);
    } catch (...) {
        loadFailed(kind, lastPicture);
    }
}

void TestRun::present(QWidget *window)
{
    window->setWindowState(Qt::WindowMaximized);
    if (m_workspace)
        m_workspace->showChild(window)->showMaximized();
    else
        window->showMaximized();
}

void TestRun::loadFailed(TestKind kind, const QString &lastPicture)
{
    // Built first, while the caller's catch block still holds the exception.
    QString text = DescriptionOfCurrentError() + QLatin1Char('\n') + QStringLiteral("Nên chép File ")
                   + lastPicture.trimmed() + QStringLiteral(" đến thư mục ")
                   + QDir::toNativeSeparators(QDir::currentPath());
    if (kind == TestKind::Choose)
        text += QStringLiteral("  Ngừng thi. Bạn hãy thông báo với giáo viên bộ môn");
    else if (kind == TestKind::Match34)
        text += QStringLiteral(" Ngừng thi. Bạn hãy thông báo với giáo viên bộ môn");
    Messages::show({Messages::Icon::Exclamation, QStringLiteral("Thông báo lỗi"), text, Messages::Buttons::Ok});
    CloseTestWindows();
    m_cursor.close();
}

void TestRun::finish()
{
    m_cursor.close();
    Messages::show({Messages::Icon::Exclamation, QStringLiteral("Kết quả tự kiểm tra"),
                    QStringLiteral("Điểm thi của bạn là:  ") + Numbers::SignedNumber(AppState.RunScore),
                    Messages::Buttons::Ok});
    // Reads the score and coefficient from AppState, so neither may be reset before this call.
    RecordResult();
    CloseTestWindows();
}
