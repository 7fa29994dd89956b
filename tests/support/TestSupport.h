#pragma once

#include "DatabaseFile.h"
#include "Messages.h"

#include <QList>
#include <QString>
#include <functional>

// A fresh database file with the full schema in a temporary program folder,
// made current for the test; AppState names it.
class TempDatabase : public DatabaseFile {
public:
    TempDatabase();
};

// Stands in for the message boxes: records each box and answers from a queue
// (Yes when the queue is empty).
class MessageScript {
public:
    MessageScript();
    ~MessageScript();

    QList<Messages::Message> shown;
    QList<Messages::Answer> answers;

    int count() const { return int(shown.size()); }
    const Messages::Message &last() const { return shown.last(); }
};

// Drives modal windows: the function gets each window as it is shown.
class ModalScript {
public:
    explicit ModalScript(std::function<void(QWidget *)> driver);
    ~ModalScript();
};
