#pragma once

#include "FrameStatistics.h"
#include "RecordCursor.h"

#include <QDialog>

class PassShareChart;
class QLabel;
class QPushButton;
class QTableWidget;

// The frame statistics of a class in a subject ("Thống kê liều"): a row a frame
// in frame order, the hardest marked, the students who finished apart, and a bar chart of the pass share.
class Frm_ThongKeLieu : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ThongKeLieu(QWidget *parent = nullptr);

    // Reads and shows the statistics of the class in the subject.
    void showFor(qint16 subjectCode, const QString &subjectName, const QString &className);

    QLabel *Label1;
    QTableWidget *Grid;
    PassShareChart *Chart;
    QPushButton *Command1;
    QPushButton *Command2;
    RecordCursor Data;

private:
    void Command1_Click();

    QString m_subject;
    QString m_class;
    FrameStatistics m_statistics;
};
