#pragma once

// Whether a test that went out to a bank and came back is the same test:
// its kind, texts (as plain text), right answer, points and pictures byte for byte.

#include "QuestionBank.h"
#include "Rtf.h"

#include <QtTest>

inline void CompareSameTest(const QuestionBank::Question &back, const QuestionBank::Question &sent)
{
    const auto plain = [](const QByteArray &rtf) { return Rtf::plainText(rtf).trimmed(); };
    QCOMPARE(back.becomes, sent.becomes);
    QCOMPARE(plain(back.question), plain(sent.question));
    QCOMPARE(plain(back.answer), plain(sent.answer));
    QCOMPARE(back.right, sent.right);
    QCOMPARE(back.points, sent.points);
    QCOMPARE(back.picture, sent.picture);
    QCOMPARE(back.pictures, sent.pictures);
    QCOMPARE(back.pairPoints, sent.pairPoints);
    QCOMPARE(back.phrases.size(), sent.phrases.size());
    for (qsizetype k = 0; k < sent.phrases.size(); ++k)
        QCOMPARE(plain(back.phrases[k]), plain(sent.phrases[k]));
}
