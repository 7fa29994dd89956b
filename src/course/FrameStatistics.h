#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What a class's results texts say about each frame of a subject: who got
// there, how well, after how many tries, and where students stopped.

// A frame as the statistics need it.
struct FrameFacts {
    QString name;
    int points = 0;                 // the sum of its in-use tests' points
    std::optional<double> passMark; // Diem_dat
};

struct FrameStatistic {
    QString name;
    int students = 0;                      // with a result for the frame
    std::optional<double> meanScore;       // none when nobody has a result
    std::optional<double> pointsShare;     // mean score / points; none when the frame has no points
    std::optional<double> passShare;       // at or above the pass mark; none without a pass mark
    std::optional<double> meanAttempts;
    std::optional<double> retakeShare;     // needed two attempts or more
    int stoppedHere = 0;                   // students whose last entry is this frame, short of the end
    bool hardest = false;                  // one of the three hardest frames
};

struct FrameStatistics {
    std::vector<FrameStatistic> frames;
    int finished = 0; // students with a result for every frame: not stopped anywhere
};

// Entry k of a results text belongs to frame k. Entries beyond the subject's
// frames are ignored; an empty score counts as 0, as in the printed averages.
// A frame is hard when its pass share is below the class's own (all results on
// frames with a pass mark taken together); of those the three lowest are
// marked, and a frame tied with the third is marked too. When everyone passes
// everywhere no frame is hard.
FrameStatistics ComputeFrameStatistics(const std::vector<FrameFacts> &frames, const std::vector<QString> &resultsTexts);

// The statistics as a table: headings, then one row a frame and a last row of
// the students who finished; means rounded to two decimals and shares to
// percents with one decimal, halves to even.
QStringList FrameStatisticHeadings();
QStringList FrameStatisticCells(const FrameStatistic &statistic);
QString FinishedRowName();
QStringList FinishedCells(int finished);

struct ExportTable;
// The statistics as the grade export writes them: counts and means as numbers,
// shares as numbers in the table's percent columns, an empty cell where there
// is no value, the finished students last.
ExportTable FrameStatisticsTable(const FrameStatistics &statistics);
