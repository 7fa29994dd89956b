#pragma once

#include <QString>

// What the node editor does (AppState.NodeEditMode).
namespace NodeEditMode {
constexpr int None = 0;
constexpr int NewSubject = 1;
constexpr int NewChapter = 2;
constexpr int NewSection = 3;
constexpr int NewFrame = 4;
constexpr int EditSubject = 5;
constexpr int EditChapter = 6;
constexpr int EditSection = 7;
constexpr int EditFrame = 8;
} // namespace NodeEditMode

// The node editor's face in one mode: its caption, the name label, and which
// groups of controls are enabled. The name box, the confirm and cancel buttons and
// "Huỷ sơ đồ" are enabled in every mode.
struct NodeEditorLayout {
    QString caption;
    QString nameLabel;
    bool password = false;    // Text_Matkhau
    bool theory = false;      // Check
    bool optionFrame = false; // Frame with Option1, Option2
    bool pictures = false;    // Text_FileName, File, Dir, Drive, Cmd_Sd, Cmd_Xsd
    bool purpose = false;     // Text_MucDich
};
NodeEditorLayout LayoutOf(int mode);

// The mode of the new button for the selected level option; 0 with none.
int NewNodeMode(bool optMon, bool optChuong, bool optMuc, bool optLieu);

// The mode of the edit button: the option state tells which node was selected
// last. 0 when there is nothing to edit (right after a subject password).
int EditNodeMode(bool optMon, bool optChuong, bool optMuc, bool optLieu, bool theorySubject);

// A name is refused when nothing is left after removing its outer blanks;
// a name is stored as typed.
bool IsBlankName(const QString &name);

// The message and title that refuse an empty name in a mode.
struct NodeMessage {
    QString text;
    QString title;
};
NodeMessage EmptyNameMessage(int mode);

// The theory box's caption.
QString TheoryCaption(bool ticked);

// What "Xem sơ đồ" shows in a mode with the held paths: a picture path and the
// viewer's caption (unset: the viewer keeps its own), or the notice given when
// there is none. Mode 1 names its picture from the file box (see NewSubjectPreview).
struct PreviewRule {
    QString path;
    bool setsCaption = false;
    QString caption;
    NodeMessage none; // shown when path is empty
};
PreviewRule PreviewOf(int mode, bool option1, const QString &diagramPath, const QString &iconPath);

// "Xem sơ đồ" for a new subject: the picture is the one in the file box.
PreviewRule NewSubjectPreview(const QString &folder, const QString &fileNameBox, const QString &typedName);
