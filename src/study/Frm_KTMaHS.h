#pragma once

#include <QDialog>
#include <functional>

class HomeWindow;
class ImageView;
class QLabel;
class QLineEdit;
class QPushButton;

// The student sign-in of a subject opened in "Học tập": a registered code opens
// the subject (its icon, purpose and diagram as the main window's boxes ask,
// then its chapters); any other code opens nothing.
class Frm_KTMaHS : public QDialog {
    Q_OBJECT
public:
    explicit Frm_KTMaHS(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text_MaHS;
    QPushButton *Cmd_DongY;
    QPushButton *Cmd_Huy;

    // A viewer window and its image view.
    struct PictureViewer {
        QWidget *window;
        ImageView *view;
    };

public slots:
    // Escape leaves the window as its close button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Cmd_DongY_Click();
    void Cmd_Huy_Click();

    // The sign-in's own trap: an error shows its text with where the last
    // picture read should be copied, is remembered, and the sign-in goes on.
    // False when the step failed.
    template <class F>
    bool step(F &&body);
    void reportStep(int number, const QString &description);
    void openSubject(HomeWindow &main, const QString &name);
    // The icon or diagram step: the picture a column of the subject names, shown
    // in the viewer unless its file is missing, or the message that there is none.
    void showPicture(HomeWindow &main, const QString &name, int kind, const QString &none, const QString &noneTitle,
                     const std::function<PictureViewer()> &viewerOf);
    void showIcon(HomeWindow &main, const QString &name);
    void showPurpose(HomeWindow &main, const QString &name);
    void showDiagram(HomeWindow &main, const QString &name);

    QString m_lastPicture; // the file name part of the last picture path read
    int m_errorNumber = 0;
};
