#include "ToneFolding.h"

#include <array>

namespace {

// One folded character for every character of the Basic Multilingual Plane,
// worked out once: a search folds every name of the register.
struct FoldTable {
    std::array<char16_t, 0x10000> to{};

    FoldTable()
    {
        for (char32_t c = 0; c < 0x10000; ++c) {
            const QChar ch{char16_t(c)};
            if (ch.isSurrogate()) {
                to[c] = char16_t(c);
                continue;
            }
            // The base letter of a decomposed Latin letter, then its small form.
            const bool latin = (c >= 0xC0 && c < 0x250) || (c >= 0x1E00 && c < 0x1F00) || (c >= 0x300 && c < 0x370);
            const QString decomposed = latin ? QString(ch).normalized(QString::NormalizationForm_D) : QString(ch);
            QChar base = decomposed.isEmpty() ? ch : decomposed.at(0);
            if (base.category() == QChar::Mark_NonSpacing && decomposed.size() == 1)
                base = QChar(); // a lone mark folds away
            char16_t folded = base.toLower().unicode();
            if (folded == u'đ')
                folded = u'd';
            if (QChar(folded).isSpace())
                folded = u' ';
            to[c] = folded;
        }
    }
};

const FoldTable &table()
{
    static const FoldTable t;
    return t;
}

} // namespace

QString FoldTones(const QString &text)
{
    const FoldTable &t = table();
    QString out;
    out.reserve(text.size());
    bool blank = true; // no blank at the start
    for (QChar qc : text) {
        const char16_t c = t.to[qc.unicode()];
        if (c == 0)
            continue;
        if (c == u' ') {
            if (!blank)
                out.append(QLatin1Char(' '));
            blank = true;
            continue;
        }
        out.append(QChar(c));
        blank = false;
    }
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}
