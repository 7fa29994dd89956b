#pragma once

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

// One word of a text as the spelling check sees it: a run of letters.
struct SpellWord {
    qsizetype position = 0;
    qsizetype length = 0;
};

// The words of a text worth checking: runs of letters (with their combining
// marks and inner apostrophes); words holding a digit or a single letter are
// left alone.
QList<SpellWord> SpellWords(const QString &text);

// The Vietnamese dictionary (hunspell's vi_VN) and the school's own word list.
// A word is correct when the dictionary or the list knows it with its tone
// mark in either place ("hòa" as well as "hoà"). Safe to use from several
// threads.
class SpellDictionary {
public:
    // Reads the dictionary from the folder and the school's list from its file
    // (a missing list is an empty one).
    SpellDictionary(const QString &dictionaryFolder, const QString &schoolListFile);
    ~SpellDictionary();

    // Where Debian installs the hunspell dictionaries.
    static QString systemFolder();

    // False when the dictionary's files are missing: then every word counts as correct.
    bool isLoaded() const { return bool(m_hunspell); }

    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;

    // Adds the word to the school's list and its file, one word a line; throws
    // AppError when the file cannot be written (the word is then not added).
    void addToSchoolList(const QString &word);

private:
    bool known(const QString &word) const;

    mutable QMutex m_lock;
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_schoolListFile;
    QSet<QString> m_schoolWords;
};
