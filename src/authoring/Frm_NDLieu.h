#pragma once

#include "TestQueries.h"

#include <QByteArray>
#include <QWidget>

class QTimer;
class RichTextBox;

// The frame content window: one page of formatted text, a child window of the
// workspace. A teacher edits it in the authoring mode; a student reads it
// locked in the study mode. Its closing rule offers to save the content.
class Frm_NDLieu : public QWidget {
    Q_OBJECT
public:
    explicit Frm_NDLieu(QWidget *parent = nullptr);

    RichTextBox *RTB_NoiDung = nullptr;

    // Puts a stored content into the box (empty bytes: an empty box); the box
    // then holds no unsaved edits.
    void showContent(const QByteArray &rtf);
    // Puts a recovered content into the box; it counts as not yet saved.
    void showRecovered(const QByteArray &rtf);
    // The content as it is stored: RTF bytes, empty when the box is empty.
    QByteArray contentForStorage() const;
    bool hasUnsavedEdits() const;
    // The content was written to the frame's row: nothing is unsaved and the
    // recovery copy goes.
    void markSaved();

    // The frame whose content the window holds.
    const FrameCodes &codes() const { return m_codes; }

    // Writes the recovery copy when there are unsaved edits (authoring only).
    void keepRecoveryCopy();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void placeBox();
    void hideStudyCaption();

    FrameCodes m_codes;
    QTimer *m_recoveryTimer = nullptr;
};
