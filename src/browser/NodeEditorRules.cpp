/*
 * Holds the decisions of the node editor as functions of their arguments, without touching windows
 * or AppState. The level options are first turned into a mode number; that number then selects the
 * layout, the refusal of an empty name and the picture to preview. Modes without an entry of their
 * own fall to a default in each switch, so a new mode has to be considered in every one of them.
 */
#include "NodeEditorRules.h"

#include "FolderBrowser.h"

NodeEditorLayout LayoutOf(int mode)
{
    using namespace NodeEditMode;
    // The five flags follow the field order of NodeEditorLayout: password, theory, optionFrame,
    // pictures, purpose. EditSubject, for example, has true, false, true, true, true: the password
    // can be retyped, but the theory box is disabled.
    switch (mode) {
    case NewSubject:
        return {QStringLiteral("Tạo một môn mới"), QStringLiteral("Tên môn học"), true, true, true, true, true};
    case NewChapter:
        return {QStringLiteral("Tạo một chương hoặc bài mới"), QStringLiteral("Tên chương hoặc bài"), false, false,
                false, true, true};
    case NewSection:
        return {QStringLiteral("Tạo một mục mới"), QStringLiteral("Tên mục"), false, false, false, true, true};
    case NewFrame:
        return {QStringLiteral("Tạo một liều mới"), QStringLiteral("Tên liều"), false, false, false, false, false};
    case EditSubject:
        return {QStringLiteral("Sửa môn học"), QStringLiteral("Tên môn học"), true, false, true, true, true};
    case EditChapter:
        return {QStringLiteral("Sửa một chương hoặc bài"), QStringLiteral("Tên chương hoặc bài"), false, false,
                false, true, true};
    case EditSection:
        return {QStringLiteral("Sửa một mục"), QStringLiteral("Tên mục"), false, false, false, true, true};
    case EditFrame:
        return {QStringLiteral("Sửa một liều"), QStringLiteral("Tên liều"), false, false, false, false, false};
    default:
        // Mode None or an unknown number gets empty captions and every group disabled.
        return {};
    }
}

int NewNodeMode(bool optMon, bool optChuong, bool optMuc, bool optLieu)
{
    using namespace NodeEditMode;
    // The option names the level to create. The deepest level is tested first, so it would win if
    // more than one flag were set.
    if (optLieu)
        return NewFrame;
    if (optMuc)
        return NewSection;
    if (optChuong)
        return NewChapter;
    if (optMon)
        return NewSubject;
    return None;
}

int EditNodeMode(bool optMon, bool optChuong, bool optMuc, bool optLieu, bool theorySubject)
{
    using namespace NodeEditMode;
    // The option stands one level below the node to edit. With Opt_Lieu checked that is a section
    // in a theory subject, but a chapter in a practice subject, which has no sections.
    if (optLieu && theorySubject)
        return EditSection;
    if ((optMuc && theorySubject) || (optLieu && !theorySubject))
        return EditChapter;
    if (optMon)
        return EditSubject;
    // No option at all stands for a selected frame, as there is no level below it. What remains
    // after this test, such as Opt_Chuong alone, has nothing to edit.
    if (!optMon && !optChuong && !optMuc && !optLieu)
        return EditFrame;
    return None;
}

bool IsBlankName(const QString &name)
{
    return name.trimmed().isEmpty();
}

NodeMessage EmptyNameMessage(int mode)
{
    const QString edited = QStringLiteral("Bạn soạn thảo lỗi");
    switch (mode) {
    case NodeEditMode::NewSubject:
    case NodeEditMode::EditSubject:
        return {QStringLiteral("Tên của môn học không thể trống !"), edited};
    case NodeEditMode::NewChapter:
    case NodeEditMode::EditChapter:
        return {QStringLiteral("Tên của chương (bài) không thể trống !"), edited};
    case NodeEditMode::NewSection:
    case NodeEditMode::EditSection:
        return {QStringLiteral("Tên của mục không thể trống !"), edited};
    // Frames use this branch, with a title of their own.
    default:
        return {QStringLiteral("Tên liều không thể trống  !"), QStringLiteral("Lỗi tên liều")};
    }
}

QString TheoryCaption(bool ticked)
{
    return ticked ? QStringLiteral("Môn lý thuyết") : QStringLiteral("Môn thực hành");
}

PreviewRule PreviewOf(int mode, bool option1, const QString &diagramPath, const QString &iconPath)
{
    const QString notice = QStringLiteral("Thông báo");
    // setsCaption starts as false and only the subject branch raises it, so chapters and sections
    // leave the viewer's caption alone.
    PreviewRule rule;
    switch (mode) {
    case NodeEditMode::EditSubject:
        rule.setsCaption = true;
        if (option1) {
            rule.path = diagramPath;
            rule.caption = QStringLiteral("Sơ đồ môn học");
            rule.none = {QStringLiteral("Chưa có sơ đồ môn học"), notice};
        } else {
            rule.path = iconPath;
            rule.caption = QStringLiteral("Biểu tượng môn học");
            rule.none = {QStringLiteral("Chưa có biểu tượng môn học"), notice};
        }
        break;
    case NodeEditMode::NewChapter:
    case NodeEditMode::EditChapter:
        rule.path = diagramPath;
        rule.none = {QStringLiteral("Chưa có sơ đồ chương bài"), notice};
        break;
    case NodeEditMode::NewSection:
    case NodeEditMode::EditSection:
        rule.path = diagramPath;
        rule.none = {QStringLiteral("Chưa có sơ đồ mục"), notice};
        break;
    // A new subject is handled by NewSubjectPreview and frames have no picture, so these modes
    // return an empty path together with an empty notice.
    default:
        break;
    }
    return rule;
}

PreviewRule NewSubjectPreview(const QString &folder, const QString &fileNameBox, const QString &typedName)
{
    PreviewRule rule;
    // The path comes from what is chosen in the boxes, not from the held paths; if it is empty,
    // the notice below applies.
    rule.path = ChosenPicturePath(folder, fileNameBox);
    rule.setsCaption = true;
    rule.caption = QStringLiteral("Sơ đồ môn học") + typedName;
    rule.none = {QStringLiteral("Bạn chưa chọn sơ đồ  !"), QStringLiteral("Lỗi chọn sơ đồ")};
    return rule;
}
