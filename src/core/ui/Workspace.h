#pragma once

#include "RecordCursor.h"

#include <QWidget>

class QFrame;
class QLabel;
class QMdiSubWindow;

// What the windows of other folders may ask of the workspace in which one frame
// is worked on, so that none of them needs the workspace's own header.
class Workspace : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The workspace when it is loaded, else nullptr.
    static Workspace *find();

    // Shows a child window inside the workspace (wrapped in its frame on first
    // showing), brings it forward and activates it.
    virtual QMdiSubWindow *showChild(QWidget *child) = 0;

    QFrame *Picture1 = nullptr; // the authoring toolbar
    QLabel *Label6 = nullptr;   // caption of the study buttons

    // The frame's Noi_dung row for the content, picture and test windows and
    // the save and exit commands.
    RecordCursor Data;
};
