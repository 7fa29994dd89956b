#pragma once

#include "TwipsPlacement.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QWidget>

class QTextDocument;
class QTextEdit;

// The rich-text box: shows and edits frame texts, questions, answers, phrases,
// purposes and requests. Its content travels as one RTF document (textRTF),
// which is what the database rows hold.
class RichTextBox : public QWidget, public TwipsPlacement<RichTextBox> {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QTextEdit *editor() const { return m_editor; }
    QTextDocument *document() const;

    // The whole content as RTF, 7-bit ASCII. Setting a text that is not RTF
    // shows it as plain text.
    QString textRTF() const;
    void setTextRTF(const QString &rtf);
    // The same as stored bytes: what a rich-text column holds
    // (RecordCursor::bytes / setBytes). A stored value that is not RTF is a
    // plain TCVN3 text.
    QByteArray rtfBytes() const;
    void setRtfBytes(const QByteArray &rtf);

    // The content as plain text; setting "" empties the box.
    QString text() const;
    void setText(const QString &text);

    // Read-only display.
    bool locked() const;
    void setLocked(bool locked);

    // The format of the selection (or of the typing position). Reading one of
    // them while the selection mixes several values throws AppError.
    QString SelFontName() const;
    void setSelFontName(const QString &name);
    bool SelBold() const;
    void setSelBold(bool on);
    bool SelItalic() const;
    void setSelItalic(bool on);
    bool SelStrikethru() const;
    void setSelStrikethru(bool on);
    bool SelUnderline() const;
    void setSelUnderline(bool on);
    double SelFontSize() const;
    void setSelFontSize(double points);
    QColor SelColor() const;
    void setSelColor(const QColor &color);

    // Automatic drag mode: pressing the mouse drags the box itself.
    bool dragAutomatic() const { return m_dragAutomatic; }
    void setDragAutomatic(bool on) { m_dragAutomatic = on; }


signals:
    void clicked();
    // Button, modifier keys and the point in twips inside the box.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int xTwips, int yTwips);
    // A dragged control was released over this box.
    void dragDropped(QWidget *source);
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T, class Get>
    T uniformFormat(Get get, const char *property) const;
    void mergeFormat(const QTextCharFormat &format);

    QTextEdit *m_editor;
    bool m_dragAutomatic = false;
    bool m_pressed = false;
};
