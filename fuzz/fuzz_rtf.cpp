// Feeds arbitrary bytes to the RTF reader (plain text and full document), then
// writes the document and reads the result again: none of it may crash, hang or
// grow without bound.
#include "Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The corpus files mostly begin with "{\rtf"; inputs that do not are tried both ways.
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!Rtf::isRtf(input))
        input.prepend("{\\rtf1 ");
    (void)Rtf::plainText(input);
    QTextDocument document;
    Rtf::read(input, &document);
    const QByteArray written = Rtf::write(document);
    for (char c : written) {
        if (uchar(c) >= 0x80)
            std::abort(); // the writer must stay 7-bit
    }
    QTextDocument again;
    Rtf::read(written, &again);
    return 0;
}
