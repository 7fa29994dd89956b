#pragma once

#include "Query.h"

#include <QString>
#include <array>

// The three kinds of test a frame may have, numbered as the editor's panels and
// AppState.TestKind number them; each kind has its own table.
enum class TestKind : qint16 { Choose = 1, Match34 = 2, Match45 = 3 };

// Every kind, in the order in which tests are searched, listed and run.
inline constexpr std::array<TestKind, 3> AllTestKinds{TestKind::Choose, TestKind::Match34, TestKind::Match45};

// The table that holds the tests of a kind.
QString TestTable(TestKind kind);

// The four codes that name a frame; a practice subject's frames have Ma_muc 0.
struct FrameCodes {
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;

    // The frame that AppState names now.
    static FrameCodes current();
    bool operator==(const FrameCodes &) const = default;
};

// Every column of a frame's tests of one kind, in stored order.
Query FrameTestsQuery(TestKind kind, const FrameCodes &codes);
// The same, narrowed to the tests given to students (Su_dung true).
Query InUseTestsQuery(TestKind kind, const FrameCodes &codes);
