#pragma once

#include "RtfPicture.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

// What the RTF reader hands its sinks: the state of the text, the document's
// tables and the text being gathered. The sinks of plain text and HTML live
// with the reader and need no more than Qt Core; the one that builds a
// QTextDocument is apart (RtfDocument.cpp), so that a program reading RTF as
// text loads no window library.
namespace RtfSink {

constexpr int kDefaultSize = 24; // half-points: 12 pt

struct CharState {
    int font = -1; // font number; -1 until \f or \deff names one
    int size = kDefaultSize;
    int color = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    std::int8_t vertical = 0; // 1 superscript, -1 subscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool caps = false;   // shown as capitals
    bool hidden = false; // not shown at all: a teacher's hidden note stays hidden

    bool operator==(const CharState &) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;  // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;

    bool operator==(const ParaState &) const = default;
};

struct Font {
    QString name;
    int charset = -1;
    int codePage = 0;
};

// A colour of the document's table; an entry without values is the automatic colour.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool valid = false;

    bool isValid() const { return valid; }
    // "#rrggbb", as HTML writes it.
    QByteArray name() const
    {
        QByteArray out("#");
        for (const std::uint8_t part : {red, green, blue})
            out += QByteArray::number(part, 16).rightJustified(2, '0');
        return out;
    }
};

struct Tables {
    std::vector<Font> fonts;
    QHash<int, int> fontIndex; // font number -> position in fonts
    std::vector<Color> colors;
    int defaultFont = 0;
    int codePage = 1252;

    // The named font a state is in (the default font when it names none), or
    // null when the table has no such font or it has no name.
    const Font *fontOf(const CharState &state) const
    {
        const int at = fontIndex.value(state.font < 0 ? defaultFont : state.font, -1);
        return at >= 0 && !fonts[size_t(at)].name.isEmpty() ? &fonts[size_t(at)] : nullptr;
    }
    // The colour at an index of the table, or null for the automatic colour
    // and for an index the table does not have.
    const Color *color(int index) const
    {
        return index > 0 && size_t(index) < colors.size() && colors[size_t(index)].isValid() ? &colors[size_t(index)]
                                                                                             : nullptr;
    }
};

// Joins a combining mark to the letter before it when one character holds both.
inline bool compose(QString &text, char16_t mark)
{
    if (text.isEmpty())
        return false;
    const QString pair = (QString(text.back()) + QChar(mark)).normalized(QString::NormalizationForm_C);
    if (pair.size() != 1)
        return false;
    text.back() = pair[0];
    return true;
}

// The text a sink is gathering, which the parser may still change: a run in a
// capital font made capitals, a combining mark joined to the letter before it.
class TextRun {
public:
    void uppercaseFrom(qsizetype from)
    {
        for (qsizetype i = from; i < m_text.size(); ++i)
            m_text[i] = m_text[i].toUpper();
    }
    qsizetype size() const { return m_text.size(); }
    bool composeWithLast(char16_t mark) { return compose(m_text, mark); }

protected:
    QString m_text;
};

// A sink the reader fills through virtual calls: the document sink, whose
// calls cost far more than the call itself.
class Document : public TextRun {
public:
    virtual ~Document() = default;
    virtual void format(const CharState &state, const Tables &tables) = 0;
    virtual void ascii(const char *s, qsizetype n) = 0;
    virtual void character(char16_t c) = 0;
    virtual void paragraph(const ParaState &para) = 0;
    // A paragraph of its own for a footnote, unless one has just begun.
    virtual void noteParagraph(const ParaState &para) = 0;
    virtual void picture(const RtfPicture::Source &source) = 0;
    virtual void finish(const ParaState &para) = 0;
};

// Reads an RTF document (starting "{\\rtf") into the sink.
void parse(const QByteArray &rtf, Document &sink);

} // namespace RtfSink
