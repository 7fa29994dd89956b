#pragma once

#include "Query.h"

// The three kinds of test a frame may have, one table each.
enum class TestKind : qint16 { Choose = 1, Match34 = 2, Match45 = 3 };

// The four codes that name a frame.
struct FrameCodes {
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;

    // The frame that AppState names now.
    static FrameCodes current();
};

// Every column of the frame's rows in a test table, in stored order.
Query FrameTestsQuery(TestKind kind, const FrameCodes &codes);

// Builds AppState.ChooseTestQuery, Match34TestQuery and Match45TestQuery from
// the current four codes.
void BuildTestQueries();
