#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Store;

// The node to delete: its level (1 subject, 2 chapter, 3 section, 4 frame) and
// the codes from its subject down to it.
struct NodeCodes {
    int level = 0;
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;
};

// The tables a node's rows are deleted from, in order; empty for any other level.
QStringList DeleteTables(int level);

// Deletes a node's rows from every table of its level, all or nothing: the whole
// cascade is one operation, so a failure half-way leaves every table as it was
// (rows of a subject's frames, tests, results and requests never outlive their
// subject).
void DeleteNodeRows(Store &store, const NodeCodes &node);

// Called after each table of a cascade has been cleared (tests make it fail there).
using CascadeStepHook = std::function<void(const QString &table)>;
void SetCascadeStepHook(CascadeStepHook hook);

// The copy window's delete in its target file: the same cascade, as an
// operation of its own name, so that the main window refills its lists when
// the target is the file it shows.
void DeleteNodeOfCopy(Store &store, const NodeCodes &node);
