#include "TonePlacement.h"

#include <algorithm>
#include <array>

namespace {

// The five tone marks, in decomposed form.
constexpr std::array<char16_t, 5> toneMarks{u'\u0300', u'\u0301', u'\u0303', u'\u0309', u'\u0323'};

// For every composed character of the Basic Multilingual Plane: the letter
// without its tone mark and which tone it carried (0 none, 1..5), and back.
struct ToneTable {
    std::array<char16_t, 0x10000> bare{};
    std::array<quint8, 0x10000> tone{};
    std::array<std::array<char16_t, 5>, 0x10000> withTone{};

    ToneTable()
    {
        for (char32_t c = 0; c < 0x10000; ++c)
            bare[c] = char16_t(c);
        // Vietnamese letters live in Latin-1, Latin Extended-A/B and Latin Extended Additional.
        for (char32_t c = 0xC0; c < 0x1F00; ++c) {
            if (c >= 0x250 && c < 0x1E00)
                continue;
            const QString decomposed = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_D);
            QString without;
            int found = 0;
            for (QChar m : decomposed) {
                const auto at = std::find(toneMarks.begin(), toneMarks.end(), m.unicode());
                if (at == toneMarks.end())
                    without.append(m);
                else if (found == 0)
                    found = int(at - toneMarks.begin()) + 1;
                else
                    found = -1;
            }
            if (found <= 0)
                continue;
            const QString composed = without.normalized(QString::NormalizationForm_C);
            if (composed.size() != 1)
                continue;
            bare[c] = composed.at(0).unicode();
            tone[c] = quint8(found);
            withTone[composed.at(0).unicode()][found - 1] = char16_t(c);
        }
    }

    char16_t placed(char16_t letter, int t) const
    {
        const char16_t c = withTone[letter][t - 1];
        return c ? c : letter;
    }
};

const ToneTable &table()
{
    static const ToneTable t;
    return t;
}

bool isVowel(char16_t bareLetter)
{
    switch (QChar(bareLetter).toLower().unicode()) {
    case u'a': case u'ă': case u'â': case u'e': case u'ê': case u'i':
    case u'o': case u'ô': case u'ơ': case u'u': case u'ư': case u'y':
        return true;
    default:
        return false;
    }
}

// A vowel with a mark of its own (â ă ê ô ơ ư) takes the tone before any other.
bool isShaped(char16_t bareLetter)
{
    switch (QChar(bareLetter).toLower().unicode()) {
    case u'ă': case u'â': case u'ê': case u'ô': case u'ơ': case u'ư':
        return true;
    default:
        return false;
    }
}

char16_t lower(char16_t c)
{
    return QChar(c).toLower().unicode();
}

// Where the tone of a syllable stands by the style: an index into word, or -1
// when the word is not one syllable whose place the rules know.
qsizetype tonePlace(const QString &word, ToneStyle style)
{
    qsizetype first = 0;
    while (first < word.size() && !isVowel(word.at(first).unicode()))
        ++first;
    qsizetype end = first;
    while (end < word.size() && isVowel(word.at(end).unicode()))
        ++end;
    if (first == end)
        return -1;
    for (qsizetype i = end; i < word.size(); ++i)
        if (isVowel(word.at(i).unicode()))
            return -1; // vowels apart: not one Vietnamese syllable
    // In "qu" and in "gi" before another vowel, the u and the i belong to the consonant.
    if (first == 1 && end - first > 1) {
        const char16_t c0 = lower(word.at(0).unicode());
        const char16_t v0 = lower(word.at(1).unicode());
        if ((c0 == u'q' && v0 == u'u') || (c0 == u'g' && v0 == u'i'))
            ++first;
    }
    const qsizetype count = end - first;
    for (qsizetype i = end - 1; i >= first; --i)
        if (isShaped(word.at(i).unicode()))
            return i;
    if (count == 1)
        return first;
    if (count == 3)
        return first + 1;
    if (count != 2)
        return -1;
    if (end < word.size())
        return first + 1; // a closed syllable: "hoàng", "toán"
    const QString pair = QString(word.mid(first, 2)).toLower();
    const bool movable = pair == QLatin1String("oa") || pair == QLatin1String("oe") || pair == QLatin1String("uy");
    return movable && style == ToneStyle::Old ? first + 1 : first;
}

// Moves the tone mark of the word out[from, end) to its place by the style.
void placeWord(QString &out, qsizetype from, qsizetype end, ToneStyle style)
{
    const ToneTable &t = table();
    int tone = 0;
    qsizetype toneAt = -1;
    QString bare = out.mid(from, end - from);
    for (qsizetype i = 0; i < bare.size(); ++i) {
        const char16_t c = bare.at(i).unicode();
        if (t.tone[c] == 0)
            continue;
        if (tone != 0)
            return; // two tone marks: not a syllable
        tone = t.tone[c];
        toneAt = i;
        bare[i] = QChar(t.bare[c]);
    }
    if (tone == 0)
        return;
    const qsizetype place = tonePlace(bare, style);
    if (place < 0 || place == toneAt)
        return;
    out[from + toneAt] = bare.at(toneAt);
    out[from + place] = QChar(t.placed(bare.at(place).unicode(), tone));
}

} // namespace

QString PlaceTones(const QString &text, ToneStyle style)
{
    QString out = text.normalized(QString::NormalizationForm_C);
    qsizetype word = -1;
    const auto finish = [&](qsizetype end) {
        if (word >= 0)
            placeWord(out, word, end, style);
        word = -1;
    };
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isLetter()) {
            if (word < 0)
                word = i;
        } else {
            finish(i);
        }
    }
    finish(out.size());
    return out;
}

bool SameTonePlacement(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return PlaceTones(a, ToneStyle::New) == PlaceTones(b, ToneStyle::New);
}

QString NameKey(const QString &name)
{
    return PlaceTones(name.simplified().toLower(), ToneStyle::New);
}
