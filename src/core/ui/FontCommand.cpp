/*
 * Finds the rich-text box to act on, copies its selection's format into a font dialog, and writes
 * the accepted choice back. SelectionFormat carries the values both ways, and an AppError on the
 * way ends in the same notice as having no box.
 */
#include "FontCommand.h"

#include "AppError.h"
#include "HoverCaption.h"
#include "Messages.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

// The font command of the authoring toolbar: the format of the selection in the
// rich-text box that has the focus in the active child window, changed through
// the font dialog.

namespace {

// The seven values the command copies to the dialog and back.
struct SelectionFormat {
    QString name;
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    double size = 0;
    QColor color;
};

// The order of the values must match the order of the fields in SelectionFormat, since they are
// filled by position.
SelectionFormat readFormat(const RichTextBox &box)
{
    return {box.SelFontName(), box.SelBold(),     box.SelItalic(), box.SelStrikethru(),
            box.SelUnderline(), box.SelFontSize(), box.SelColor()};
}

void writeFormat(RichTextBox &box, const SelectionFormat &f)
{
    box.setSelFontName(f.name);
    box.setSelBold(f.bold);
    box.setSelItalic(f.italic);
    box.setSelStrikethru(f.strikethru);
    box.setSelUnderline(f.underline);
    box.setSelFontSize(f.size);
    box.setSelColor(f.color);
}

QFont fontOf(const SelectionFormat &f)
{
    QFont font(f.name);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikethru);
    font.setUnderline(f.underline);
    font.setPointSizeF(f.size);
    return font;
}

void noSelectionMessage()
{
    Messages::notice(QStringLiteral("Ctrình chưa cho phép tuyển chọn đoạn văn bản\r"
                                    "có một định dạng nhiều hơn một kiểu hoặc chưa\r"
                                    "có một cửa sổ văn bản được mở"));
}

} // namespace

RichTextBox *FocusedRichTextBox(QMdiArea *area)
{
    QMdiSubWindow *frame = area->activeSubWindow();
    if (!frame || !frame->widget())
        return nullptr;
    // The application's focus may lie outside the child window, for instance in a toolbar; the
    // child's own remembered focus widget is used then.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !frame->isAncestorOf(focus))
        focus = frame->widget()->focusWidget();
    // The focus may sit on a widget inside the box, so the search climbs through the parents and
    // stops at the frame.
    for (QWidget *w = focus; w && w != frame; w = w->parentWidget())
        if (auto *box = qobject_cast<RichTextBox *>(w))
            return box;
    return nullptr;
}

void ChangeFont(RichTextBox *box, QWidget *parent)
{
    if (!box) {
        noSelectionMessage();
        return;
    }
    try {
        // Read before the dialog is built, so an AppError here shows the notice and no dialog
        // opens.
        SelectionFormat format = readFormat(*box);
        auto CDLog = std::make_unique<QFontDialog>(fontOf(format), parent);
        CDLog->setObjectName(QStringLiteral("CDLog"));
        Modal::show(CDLog.get());
        // Cancel keeps the values copied in, so the selection keeps its format.
        if (CDLog->result() != QDialog::Accepted)
            return;
        // The chosen font replaces every value but the colour, which a QFont does not carry; the
        // colour read earlier is written back as it was.
        const QFont chosen = CDLog->selectedFont();
        format.name = chosen.family();
        format.bold = chosen.bold();
        format.italic = chosen.italic();
        format.strikethru = chosen.strikeOut();
        format.underline = chosen.underline();
        format.size = chosen.pointSizeF();
        // All seven values are written, including those the user left alone, so the whole
        // selection ends up with one format.
        writeFormat(*box, format);
    } catch (const AppError &) {
        noSelectionMessage();
    }
}
