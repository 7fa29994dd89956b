#pragma once

#include "GradeGrid.h"
#include "RecordCursor.h"
#include "ReportAverages.h"
#include "ResultsEntryCheck.h"

#include <QDialog>

class GradeChart;
class GradeTableModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The grade table: for a subject and a class, one row per student with results,
// three cells per result entry (coefficient, score, attempts); from it the
// printed report with averages, the export to a spreadsheet, and the bar chart
// of the class's final grades.
class BangDiem : public QDialog {
    Q_OBJECT
public:
    explicit BangDiem(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *Combo1;
    QLabel *Label2;
    QComboBox *Combo2;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command6; // the room view of the class
    QPushButton *Command3;
    QTableView *Grid;
    GradeChart *Chart;
    QLabel *Lbl_DiemLMS; // the current student's score as a web package reports it to an LMS
    RecordCursor Data;
    RecordCursor Data1;

    GradeTableModel *gridModel() const { return m_model; }

private:
    void load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    void copySelection();
    // Shows a build (or the empty grid) with the code and name columns at their widths.
    void showGrid(GradeGrid grid);
    // The averages of every student of the grid for a frame count.
    std::vector<ReportRow> reportRows(int frameCount) const;
    // The frame count the chart and the export use: the teacher's last answer,
    // else the number of entries of the longest results text.
    int chartFrameCount() const;
    void showChart(const std::vector<ReportRow> &rows, int frameCount);
    void showLmsScore();

    GradeTableModel *m_model;
    // The subject of the last build, for the frame statistics of the same class.
    qint16 m_builtSubject = 0;
    QString m_builtSubjectName;
    QString m_builtClass;
    QList<FrameLimits> m_frameLimits; // of the built subject
};
