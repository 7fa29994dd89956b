#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A memo or OLE value of an old Jet file: a 12-byte header in the row that
// holds the value itself, or points at the long-value row (or chain of rows)
// that does. Read whole, or not at all.
namespace JetLongValue {

// One page of the old file, or an empty array when the file has no such page.
using PageSource = std::function<QByteArray(quint32 page)>;

struct Outcome {
    QByteArray bytes;
    QString damage; // non-empty: the value cannot be read whole, and why
};

// rowCountOffset: where a data page of the file's format keeps its row count.
Outcome read(const QByteArray &field, int rowCountOffset, const PageSource &pages);

} // namespace JetLongValue
