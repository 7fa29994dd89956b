#pragma once

#include "Query.h"

#include <QString>
#include <array>

// The three kinds of test a frame may have, one table each, numbered as the
// test editor's panels number them.
enum class TestKind : qint16 { Choose = 1, Match34 = 2, Match45 = 3 };

// Every kind, in the order in which tests are searched, listed and run.
inline constexpr std::array<TestKind, 3> AllTestKinds{TestKind::Choose, TestKind::Match34, TestKind::Match45};

// The table that holds the tests of a kind.
QString TestTable(TestKind kind);

// The four codes that name a frame.
struct FrameCodes {
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;

    bool operator==(const FrameCodes &) const = default;
};

// Every column of the frame's rows in a test table, in stored order.
Query FrameTestsQuery(TestKind kind, const FrameCodes &codes);
// The same, narrowed to the tests given to students (Su_dung true).
Query InUseTestsQuery(TestKind kind, const FrameCodes &codes);
