#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The old program kept bytes typed in the .Vn fonts as the Windows code page's
// reading of them; a Jet 4 file holds that reading in Unicode. These functions
// undo it exactly, giving back the TCVN3 bytes.
namespace JetCodePage {

enum class Page { Cp1252, Cp1258 };

// The number a person names the page by (1252, 1258).
int number(Page page);
std::optional<Page> fromNumber(int number);

// The character Windows reads for one byte. The bytes the page leaves undefined
// read as the control character of the same value (0x81 as U+0081).
char16_t charOf(Page page, unsigned char byte);

// The bytes whose reading is the text, or nothing when some character is no
// reading of any byte; badIndex then tells the first such character.
std::optional<QByteArray> bytesOf(const QString &text, Page page, qsizetype *badIndex = nullptr);

// How many bytes of a TCVN3 text are Vietnamese letters (not their Latin-1 reading).
int vietnameseLetters(const QByteArray &tcvn3);

// The page under which every text maps back to bytes and the texts read as the
// most Vietnamese letters; when no page maps every text, the one that maps the
// most. Ties go to cp1252, the page of most old installations.
Page choose(const QList<QString> &texts);

// The same choice, made text by text (a file's texts are read once, never kept).
class Chooser {
public:
    void add(const QString &text);
    Page chosen() const;

private:
    qsizetype m_mapped[2] = {0, 0};
    qsizetype m_letters[2] = {0, 0};
};

} // namespace JetCodePage
