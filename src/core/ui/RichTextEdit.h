#pragma once

#include <QTextEdit>

class QMenu;
class QMimeData;
class QTextDocument;

// The editing surface of the rich-text box, with what teachers expect of a
// text editor today: Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and
// underline; text pasted from a word processor or a web page keeps its bold,
// italic, underline, colours, sizes, lists and pictures; a picture pasted, or a
// picture file dropped, lands inside the text. Every picture is taken into the
// document itself, so that the RTF writer stores it and nothing refers to a file
// or a web address that may be gone later.
class RichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget *parent = nullptr);

    // Whether picture files may be dropped into the text. Off by default: most
    // boxes take drops of dragged controls instead.
    void setAcceptsPictureDrops(bool on);
    bool acceptsPictureDrops() const { return m_pictureDrops; }

    // The menu the right mouse button opens at a point of the viewport: the
    // spelling corrections of an underlined word, then the usual commands.
    QMenu *createContextMenu(const QPoint &point);

    // A read-only text takes no composed text: its keys (Space on a matching
    // test's phrase) come straight to it, not through an input method.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Inserts a pasted document at the cursor, its pictures taken in.
    void insertScratch(QTextDocument &scratch, const QMimeData *source);
    void insertPicture(const QImage &image);
    QString freshPictureName() const;

    bool m_pictureDrops = false;
};
