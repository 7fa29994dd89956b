#pragma once

#include "RecordCursor.h"
#include "RoomView.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class ResultsChanges;

// The computer room as it studies ("Phòng máy"): each student of the class,
// the frame they are on, their last result and when it came, those stuck marked;
// read again as soon as a result is recorded anywhere in the room.
class Frm_PhongMay : public QDialog {
    Q_OBJECT
public:
    explicit Frm_PhongMay(QWidget *parent = nullptr);
    ~Frm_PhongMay() override;

    // Starts watching the class in the subject.
    void showFor(qint16 subjectCode, const QString &subjectName, const QString &className);

    QLabel *Label1;
    QTableWidget *Grid;
    QLabel *Label2; // when the table was last read, or why it could not be
    QPushButton *Command1;
    RecordCursor Data;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    qint16 m_subject = 0;
    QString m_subjectName;
    QString m_class;
    std::unique_ptr<RoomWatch> m_watch;
    std::unique_ptr<ResultsChanges> m_changes;
    QTimer m_soon;  // many results at once are read once
    QTimer m_clock; // the idle marks move on with the time
};
