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
    int stoppedHere = 0;                   // students whose last entry is this frame
    bool hardest = false;                  // one of the three hardest frames
};

// Entry k of a results text belongs to frame k. Entries beyond the subject's
// frames are ignored; an empty score counts as 0, as in the printed averages.
// The hardest frames are the (at most) three with the lowest pass share, or,
// without a pass mark, the lowest points share; ties go to the earlier frame.
std::vector<FrameStatistic> ComputeFrameStatistics(const std::vector<FrameFacts> &frames,
                                                   const std::vector<QString> &resultsTexts);

// The statistics as a table: headings, then one row a frame; means rounded to
// two decimals and shares to whole percents with one decimal, halves to even.
QStringList FrameStatisticHeadings();
QStringList FrameStatisticCells(const FrameStatistic &statistic);

struct ExportTable;
// The statistics as the grade export writes them: counts and means as numbers,
// shares as fractions, an empty cell where there is no value.
ExportTable FrameStatisticsTable(const std::vector<FrameStatistic> &statistics);
