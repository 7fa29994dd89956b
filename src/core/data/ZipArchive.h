#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A zip archive built in memory. Each entry is deflated when that makes it
// smaller, else stored as it is (a PNG picture mostly); every unzip tool and
// LMS reads both. Entry times are fixed, so that the same content always gives
// the same bytes.
class ZipArchive {
public:
    // Adds a file; `name` is a relative path with "/" between folders. Throws
    // AppError once the archive would pass what a zip without zip64 holds.
    void add(const QString &name, const QByteArray &data);

    // The whole archive: local headers with their data, the central directory
    // and its end record.
    QByteArray bytes() const;

private:
    struct Entry {
        QByteArray name; // UTF-8
        QByteArray data; // as written: deflated or stored
        qsizetype size = 0; // of the file itself
        bool deflated = false;
        quint32 crc = 0;
    };
    QList<Entry> m_entries;
    qint64 m_size = 0;
};

// The CRC-32 of zip files and PNG chunks.
quint32 Crc32(const QByteArray &data);
