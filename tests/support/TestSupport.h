#pragma once

#include "Messages.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>

// A fresh database file with the full schema in a temporary program folder,
// made current for the test; AppState names it.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }

    // Runs fixture SQL directly on the file, with bound values (texts as given:
    // pass Tcvn3::toStored for stored texts).
    void exec(const QString &sql, const QVariantList &values = {});
    // One value of a query, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Adds a row to a table, texts encoded as the program stores them.
    void insert(const QString &table, const QVariantList &values);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_previousDir;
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
