#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Tells when another computer may have recorded a result in the database: on a
// server, as the server announces each committed write of results (LISTEN on a
// connection of its own, opened anew when it is lost); on a file, as the file's
// data version moves (another connection committed). Right after it starts and
// after every reconnection it also tells, for what came meanwhile.
class ResultsChanges : public QObject {
    Q_OBJECT
public:
    explicit ResultsChanges(const QString &database, QObject *parent = nullptr);
    ~ResultsChanges() override;

signals:
    void changed();

private:
    void look();
    void listen();
    void stopListening();

    QString m_database;
    QString m_listener; // the server connection's name
    bool m_listening = false;
    qint64 m_version = -1;
    QTimer m_timer;
};
