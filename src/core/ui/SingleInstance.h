#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One program per program folder: two copies on one database would each keep
// lists the other has changed under them. The first start holds a lock file in
// the folder (a lock left by a crashed program is taken over) and listens for
// later starts, which ask it to come forward and then end.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this start holds the folder's lock.
    bool isFirst() const { return m_first; }

    // From a later start: asks the running program to bring its window forward.
    // Returns whether it answered.
    bool askRunningToComeForward() const;

    // The message a later start shows before it ends.
    static QString refusalText();

signals:
    void comeForwardRequested();

private:
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
};

// Brings a top-level window to the front: restored if minimised, raised and
// activated where the desktop allows it.
void BringForward(QWidget *window);
