#pragma once

#include "Query.h"
#include "TestQueries.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class RecordCursor;
class Store;

// The rows of a table that belong to one frame: every column, in stored order,
// where the four codes are the frame's.
Query RowsOfFrame(const QString &table, const FrameCodes &codes);

// The frame's own Noi_dung row.
Query FrameRowQuery(const FrameCodes &codes);

// What a command writes into the frame's row; a value left empty is not touched.
struct FrameWrite {
    std::optional<QString> name;        // Ten_lieu
    std::optional<QString> picture;     // Hinh_anh; "" is stored as Null
    std::optional<QByteArray> content;  // Van_ban, RTF bytes; empty is stored as Null
    std::optional<double> passMark;     // Diem_dat
    std::optional<double> coefficient;  // He_so
};

// Whether a missing row is added (with the four codes) or is an error, as for
// a frame that exists already and must only ever be updated.
enum class MissingRow { Add, Fail };

// The frame save: writes the values into the frame's row, as one operation.
// Throws AppError (no current record) when the row is missing and may not be
// added.
void WriteFrameRow(Store &store, const FrameCodes &codes, const FrameWrite &values,
                   MissingRow missing = MissingRow::Add);

// A new frame given up: its rows in the three test tables, then its Noi_dung
// row if one was written, as one operation.
void DiscardFrame(Store &store, const FrameCodes &codes);

// The frame's stored content (Van_ban), picture (Hinh_anh), pass mark (Diem_dat)
// and coefficient (He_so); nullopt when the frame has no row. Null reads as
// empty, a Null mark as a null QVariant.
struct StoredFrame {
    QByteArray content;
    QString picture;
    QVariant passMark;
    QVariant coefficient;
};
std::optional<StoredFrame> ReadFrameRow(RecordCursor &data, const QString &database, const FrameCodes &codes);
