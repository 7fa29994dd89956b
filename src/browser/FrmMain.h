#pragma once

#include "RecordCursor.h"

#include <QWidget>

class QListWidget;
class QToolButton;

// The program's home window: the curriculum lists and the tool strip.
class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);

    // Appends the names of the rows under the current codes to the list of a level.
    void FillHierarchyList(int level);
    void InitMainWindow();

    QListWidget *List_Mon = nullptr;
    QToolButton *SSC_Exit = nullptr;

    RecordCursor Data_MaMon;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void SSC_Exit_Click();
};
