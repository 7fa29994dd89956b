#pragma once

#include "Query.h"
#include "TestQueries.h"

#include <QString>
#include <array>
#include <cstdint>

class RecordCursor;

// The one record through which all windows share the current position in the
// curriculum, the working mode and the values they hand to each other. All
// fields start as 0 or the empty text.
struct AppStateRecord {
    // Start-up and table names
    QString AppPath;
    QString DatabaseName;
    QString TableMon;
    QString TableChuongBai;
    QString TableMuc;
    QString TableNoiDung;
    QString TableChonDung135;
    QString TableGhepDoi34;
    QString TableGhepDoi45;
    QString TableHocSinh;
    QString TableDiemMonHoc;
    QString TableMatKhau;

    // The shared query handed to BindRecordSource: its text with bound values.
    Query Sql;

    // Current position in the hierarchy
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;
    qint16 TheorySubject = 0;
    QString DiagramPath;
    QString IconPath;
    qint32 Ma_hoc_sinh = 0;
    QString Ten_mon;
    QString Ten_chuong_bai;
    QString Ten_muc;
    QString Ten_lieu;
    qint16 PasswordKind = 0;
    qint16 SelectedLevel = 0;
    qint16 AuthoringMode = 0;
    qint16 NodeEditMode = 0;
    QString FrameName;

    // Authoring workspace
    qint16 ContentEditorOpen = 0;
    qint16 PictureEditorOpen = 0;
    qint16 TestEditorOpen = 0;
    qint16 WorkspaceClosing = 0;
    Query ChooseTestQuery;
    Query Match34TestQuery;
    Query Match45TestQuery;
    qint16 ChildCloseCancel = 0;

    // Frame picture editor
    QString FramePicturePath;

    // Test editor
    qint16 TestKind = 0;
    QString ChoosePicturePath;
    QString Match34PicturePath1;
    QString Match34PicturePath2;
    QString Match34PicturePath3;
    QString Match45PicturePath1;
    QString Match45PicturePath2;
    QString Match45PicturePath3;
    QString Match45PicturePath4;
    qint16 PictureSlot = 0;
    qint16 TestLoading = 0;

    // Test run
    qint16 TestNumber = 0;
    qint16 RunScore = 0;
    float TestCoefficient = 0;

    // Matching tests
    std::array<qint16, 3> Match34PairPoints{};
    std::array<QString, 4> Match34Phrases{};
    std::array<qint16, 4> Match34Order{};
    std::array<qint16, 4> Match34Placed{};
    std::array<qint16, 3> Match34SlotRight{};
    qint16 Match34Selected = 0;
    std::array<qint16, 4> Match45PairPoints{};
    std::array<QString, 5> Match45Phrases{};
    std::array<qint16, 5> Match45Order{};
    std::array<qint16, 5> Match45Placed{};
    std::array<qint16, 4> Match45SlotRight{};
    qint16 Match45Selected = 0;

    // Student registry and search
    RecordCursor *StudentCursor = nullptr;
    qint32 SearchStudentCode = 0;

    // Printed report
    qint16 ReportFrameCount = 0;
    qint16 ReportPaper = 0;
};

extern AppStateRecord AppState;

// Points a cursor at the database named by AppState.DatabaseName and the given
// source, and opens it.
void BindRecordSource(RecordCursor &cursor, const Query &source);

// The frame that AppState names now.
FrameCodes CurrentFrameCodes();

// Builds AppState.ChooseTestQuery, Match34TestQuery and Match45TestQuery from
// the current four codes.
void BuildTestQueries();
