#pragma once

#include "TestQueries.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Content typed but not yet saved survives a crash or a power cut: while the
// content window holds unsaved edits, a copy of them is kept beside the database
// file, one file per frame. Opening that frame's content offers it back; saving
// the content, or declining the offer, removes it.
namespace RecoveryCopy {

// The copy's file: "<database file>.lieu-<subject>-<chapter>-<section>-<frame>.rtf"
// in the database's folder.
QString pathFor(const FrameCodes &codes);

// Replaces the copy: written to a temporary file, flushed to the disk and only
// then renamed over the old copy, so a cut mid-write leaves the previous copy.
// Throws AppError when it cannot be written.
void write(const FrameCodes &codes, const QByteArray &rtf);

// The copy's content, or nullopt when there is none.
std::optional<QByteArray> read(const FrameCodes &codes);

void remove(const FrameCodes &codes);

} // namespace RecoveryCopy
