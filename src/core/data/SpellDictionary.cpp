/*
 * Finds the words of a text and checks them against a Hunspell dictionary and the school's own
 * word list. SpellWords() cuts the text without using the dictionary; the class then judges or
 * suggests for one word at a time. The list is read once into a set of listKey() forms, and a new
 * word goes to the file and then the set. The public checks and the adding share one lock, and
 * without a dictionary every word passes.
 */
#include "SpellDictionary.h"

#include "AppError.h"
#include "FileWriter.h"
#include "TonePlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <hunspell.hxx>

namespace {

// Marks count so that a letter written as a base and combining accents stays in one word.
bool isWordPart(QChar c)
{
    return c.isLetter() || c.isMark();
}

// The form under which the school's list knows a word: small letters, tone marks in one place.
QString listKey(const QString &word)
{
    return PlaceTones(word.toLower(), ToneStyle::New);
}

} // namespace

// Positions and lengths count UTF-16 units. In "10A1 D'Ly" the first run holds digits and is
// dropped, and the second gives start 5 and length 4. Single characters are dropped too.
QList<SpellWord> SpellWords(const QString &text)
{
    QList<SpellWord> words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A digit also starts a run; otherwise "10ab" would leave "ab" to be checked as a word.
        if (!isWordPart(text.at(i)) && !text.at(i).isDigit()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (isWordPart(c)) {
                ++i;
            } else if (c.isDigit()) {
                digit = true;
                ++i;
            } else if ((c == u'\'' || c == u'\u2019') && i + 1 < n && isWordPart(text.at(i + 1)) && i > start) {
                ++i; // an apostrophe inside a word ("D'Ly")
            } else {
                break;
            }
        }
        if (!digit && i - start > 1)
            words.append({start, i - start});
    }
    return words;
}

SpellDictionary::SpellDictionary(const QString &dictionaryFolder, const QString &schoolListFile)
    : m_schoolListFile(schoolListFile)
{
    const QDir folder(dictionaryFolder);
    const QString aff = folder.filePath(QStringLiteral("vi_VN.aff"));
    const QString dic = folder.filePath(QStringLiteral("vi_VN.dic"));
    if (QFileInfo::exists(aff) && QFileInfo::exists(dic))
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // A list that cannot be opened is passed over and leaves the set empty.
    QFile list(schoolListFile);
    if (list.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : list.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                m_schoolWords.insert(listKey(word));
        }
    }
}

// Defined here because destroying the Hunspell object needs its full type.
SpellDictionary::~SpellDictionary() = default;

QString SpellDictionary::systemFolder()
{
    return QStringLiteral("/usr/share/hunspell");
}

// The caller must hold m_lock and have checked that m_hunspell is set.
bool SpellDictionary::known(const QString &word) const
{
    return m_hunspell->spell(word.toStdString());
}

bool SpellDictionary::isCorrect(const QString &word) const
{
    QMutexLocker lock(&m_lock);
    if (!m_hunspell || word.isEmpty())
        return true;
    const QString typed = word.normalized(QString::NormalizationForm_C);
    if (m_schoolWords.contains(listKey(typed)) || known(typed))
        return true;
    // The dictionary may hold the word under the other tone placement, so both are tried; a form
    // equal to the typed one was already looked up.
    for (ToneStyle style : {ToneStyle::Old, ToneStyle::New}) {
        const QString placed = PlaceTones(typed, style);
        if (placed != typed && known(placed))
            return true;
    }
    return false;
}

// The words come in Hunspell's order. Those of the school's list are not added to them.
QStringList SpellDictionary::suggestions(const QString &word) const
{
    QMutexLocker lock(&m_lock);
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string &s : m_hunspell->suggest(word.normalized(QString::NormalizationForm_C).toStdString()))
        out << QString::fromStdString(s);
    return out;
}

void SpellDictionary::addToSchoolList(const QString &word)
{
    QMutexLocker lock(&m_lock);
    const QString typed = word.normalized(QString::NormalizationForm_C).trimmed();
    // Compared by key, so a word differing only in capitals or tone placement is not added again.
    if (typed.isEmpty() || m_schoolWords.contains(listKey(typed)))
        return;
    QByteArray content;
    QFile old(m_schoolListFile);
    if (old.exists()) {
        // Going on without the old content would replace the whole list with this one word.
        if (!old.open(QIODevice::ReadOnly))
            throw AppError(ErrorNumber::DeviceUnavailable, QStringLiteral("Không đọc được %1.").arg(m_schoolListFile));
        content = old.readAll();
        old.close();
        // Without the line end, the new word would be glued to the last one.
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += '\n';
    }
    content += typed.toUtf8() + '\n';
    // The whole list is written anew and takes the old one's place only when complete.
    FileWriter::write(m_schoolListFile, content);
    // Comes after the write: if that throws, the set still matches the file.
    m_schoolWords.insert(listKey(typed));
}
