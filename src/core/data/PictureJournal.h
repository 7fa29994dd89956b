#pragma once

#include <QString>
#include <QStringList>

// The picture files a data copy makes beside a database before the copied rows
// are committed. Each is listed in a small journal beside the database
// ("Database.mdb-pictures", synced) before it is made, with the file's commit
// count at the start. The copy holds a lock on the journal while it works; the
// next open of the database finds the journal unlocked only when that copy
// ended without a word (a crash, a power cut) and undoes it: when the commit
// count has not moved, the rows never came in, and the listed files go; when
// it has, the rows are in and the files stay. For a database on a server the
// files go into the folder of the computer working on it (Database::folderOf)
// and no journal is kept: a copy that fails takes its files back out, and one
// a crash cut short leaves only files that no row names.
class PictureJournal {
public:
    explicit PictureJournal(const QString &databasePath);
    ~PictureJournal();
    PictureJournal(const PictureJournal &) = delete;
    PictureJournal &operator=(const PictureJournal &) = delete;

    // Lists a file about to be made in the database's folder (by its name).
    void add(const QString &filePath);
    // The rows are committed: the files stay, the journal goes.
    void committed();
    // The rows failed: the files made and the journal go.
    void abandon();

    // At the open of a database: undoes what a copy cut short left behind.
    static void settle(const QString &databasePath);

    // The database file's commit count (SQLite's file change counter).
    static quint32 commitCount(const QString &databasePath);

private:
    void append(const QByteArray &line);

    QString m_database;
    QString m_folder;  // where the files are made
    QString m_journal; // empty for a server
    quint32 m_count = 0;
    QStringList m_names;
    int m_fd = -1;
};
