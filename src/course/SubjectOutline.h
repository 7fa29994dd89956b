#pragma once

#include "FrameOrder.h"
#include "TestQueries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class RecordCursor;

// A subject's nodes and tests as the course check and the frame statistics
// read them: names, pictures and numbers, never a rich-text column, so a subject
// of hundreds of frames is read in a few milliseconds.

// One chapter or lesson, section or the subject itself; codes below its level are 0.
struct OutlineNode {
    int level = 1; // 1 subject, 2 chapter or lesson, 3 section
    FrameOrder::Frame codes;
    QString name;
    QString diagram; // So_do as stored
    QString icon;    // Bieu_tuong, the subject only
};

struct OutlineFrame {
    FrameOrder::Frame codes;
    QString name;
    QString picture; // Hinh_anh as stored
    std::optional<double> passMark;    // Diem_dat
    std::optional<double> coefficient; // He_so
};

// One test: whether it is given to students, the points a right answer wins and
// what a student needs to answer it: the question (choose-correct) or the
// phrases (matching), which are only told present or not.
struct OutlineTest {
    TestKind kind = TestKind::Choose;
    FrameOrder::Frame frame;
    qint16 number = 0;
    bool inUse = false;
    int points = 0;                   // Diem, or the pairs' Diem_cap_* together
    bool hasQuestion = false;         // choose-correct
    std::optional<int> rightAnswer;   // Cau_dung
    QStringList pictures;             // as stored, "" where none
    QList<bool> phrases;              // Loi_1 ... present
};

struct SubjectOutline {
    qint16 subject = 0;
    bool theory = true;
    std::vector<OutlineNode> nodes;   // the subject, then its chapters, then its sections, each in stored order
    std::vector<OutlineFrame> frames; // in the subject's frame order
    std::vector<OutlineTest> tests;   // choose-correct, 3-4, 4-5, each in stored order

    // The node's names from its chapter down, as the lists show them, joined
    // as the status line joins them.
    QString placeOf(int level, const FrameOrder::Frame &codes) const;
    QString nameOf(int level, const FrameOrder::Frame &codes) const;
    // The node's row in each of the main window's lists from the chapter list
    // down (its place among its siblings in stored order); empty for the subject.
    QList<int> listRows(int level, const FrameOrder::Frame &codes) const;
    // The names those rows show.
    QStringList listNames(int level, const FrameOrder::Frame &codes) const;
    // The points of a frame's in-use tests.
    int framePoints(const FrameOrder::Frame &frame) const;
};

// Reads the outline of a subject through the cursor (rebound for each table).
SubjectOutline ReadSubjectOutline(RecordCursor &cursor, const QString &database, qint16 subject);
