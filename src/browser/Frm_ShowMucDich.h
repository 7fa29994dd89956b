#pragma once

#include <QWidget>

class RichTextBox;

// Shows a purpose text; the caller sets the caption and the text, and the
// window closes by its close box.
class Frm_ShowMucDich : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ShowMucDich(QWidget *parent = nullptr);

    RichTextBox *RTB_MucDich;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
