#pragma once

#include "RecordCursor.h"
#include "TestQueries.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>

class Workspace;

// The kinds of test in the order a run gives them.
inline constexpr std::array<TestKind, 3> RunOrder{TestKind::Choose, TestKind::Match34, TestKind::Match45};

// The kind that follows `after` (the start of the run when none) among those
// that have in-use rows (hasRows says which); none at the end of the run.
template <class HasRows>
std::optional<TestKind> NextKind(std::optional<TestKind> after, HasRows hasRows)
{
    auto next = after ? std::find(RunOrder.begin(), RunOrder.end(), *after) + 1 : RunOrder.begin();
    for (; next != RunOrder.end(); ++next) {
        if (hasRows(*next))
            return *next;
    }
    return std::nullopt;
}

// A run of the in-use tests of the frame being studied: every choose-correct
// test, then every 3-4 and every 4-5 matching test, one at a time in its own
// window, adding up the points won; at the end the score is shown and recorded.
// The run keeps its own cursors, so that the content and picture windows can be
// opened in the middle of a run without taking its place away.
class TestRun : public QObject {
    Q_OBJECT
public:
    // Test windows are shown inside the workspace when one is given.
    explicit TestRun(Workspace *workspace = nullptr);

    // Starts a run from the first test, with the number and score reset.
    void Start();
    // After the shown test has been answered and scored: the next test of its
    // kind, else the first of the next kind, else the end of the run.
    void Advance();

    // The row of the test shown.
    const RecordCursor &cursor() const { return m_cursor; }

    void ShowChooseTest();
    void ShowMatch34Test();
    void ShowMatch45Test();

    // Closes whichever test window is open.
    static void CloseTestWindows();

private:
    bool bindKind(TestKind kind);
    void show(TestKind kind);
    void showMatch(TestKind kind);
    void finish();
    void present(QWidget *window);
    // A test that cannot be shown ends the run: the message names the picture
    // file that was read last.
    void loadFailed(TestKind kind, const QString &lastPicture);

    QPointer<Workspace> m_workspace;
    RecordCursor m_cursor;
    TestKind m_kind = TestKind::Choose;
};
