#pragma once

#include "RequestRows.h"

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class RichTextBox;

// The review window: the teacher, authoring a frame of the subject, reads each
// student's request (with the student's name and class) and may change it.
class Frm_XemYC : public QDialog {
    Q_OBJECT
public:
    explicit Frm_XemYC(QWidget *parent = nullptr);

    QPushButton *Command1;
    QPushButton *Cmd_Font;
    QLabel *Label1;
    RichTextBox *RichTextBox1;
    QLabel *Label2;
    QListWidget *List1;
    QLabel *Label3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    // The students with requests, each with whether it changed since last seen.
    void fillList();
    // Widens the window so that the list shows its longest line whole, as far
    // as the screen has room.
    void fitListToItems();
    void requestsChanged();
    void List1_Click();
    void List1_MouseMove();
    void Command1_Click();
    void hideCaptions();
    qint32 selectedCode() const;
    // The shown request counts as read once the teacher can see it.
    void markShownSeen();

    // The selected student's caption, read once when the selection changes: the
    // mouse-move handler touches no database.
    QString m_caption;
    // The request as it was shown, so that "Sửa" can tell whether the student
    // saved a newer one in the meantime.
    std::optional<QByteArray> m_shown;
    // The row whose request is shown: its "(mới)" stays while the teacher reads
    // it and goes when the teacher moves on.
    int m_shownRow = -1;
};
