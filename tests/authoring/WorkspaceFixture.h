#pragma once

// The workspace opened over the main window's small curriculum, as the node
// editor (authoring) and the frame list (study) open it.

#include "../browser/MainWindowFixture.h"

#include "MDISoanBai.h"
#include "RegisterAuthoringWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Fixture {

// The frame named by its codes, made current as the node editor leaves it.
inline void makeCurrent(qint16 subject, qint16 chapter, qint16 section, qint16 frame, int mode, const QString &name)
{
    AppState.Ma_mon = subject;
    AppState.Ma_chuong_bai = chapter;
    AppState.Ma_muc = section;
    AppState.Ma_lieu = frame;
    AppState.NodeEditMode = qint16(mode);
    AppState.FrameName = name;
    AppState.AuthoringMode = 1;
    AppState.TheorySubject = section == 0 ? 0 : -1;
}

// Opens the workspace the way the node editor does: the main window minimised,
// the study toolbar hidden.
inline MDISoanBai *openForAuthoring(MainWindow &main)
{
    auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
    main.w->showMinimized();
    workspace->Picture2->hide();
    workspace->show();
    return workspace;
}

// An existing frame of the theory subject (Liều 2) opened for authoring.
inline MDISoanBai *openExistingFrame(MainWindow &main)
{
    makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều 2"));
    return openForAuthoring(main);
}

// A new frame (code 3 under Mục 1.1) opened for authoring.
inline MDISoanBai *openNewFrame(MainWindow &main, const QString &name = QStringLiteral("Liều mới"))
{
    makeCurrent(1, 1, 1, 3, 4, name);
    return openForAuthoring(main);
}

inline int rows(TempDatabase &db, const QString &table, const QString &where = QString(),
                const QVariantList &values = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                     values)
        .toInt();
}

inline QStringList childNames(const MDISoanBai *workspace)
{
    QStringList out;
    for (QMdiSubWindow *frame : workspace->mdiArea()->subWindowList())
        if (frame->widget())
            out << frame->widget()->objectName();
    return out;
}

} // namespace Fixture
