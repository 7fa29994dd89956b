/*
 * Pins how a typed password becomes its stored form and how typed text is later compared with a
 * stored one. PasswordStoredForm gives Null for blank text, throws AppError for a character
 * without a byte, and otherwise returns a salted Argon2id hash. PasswordMatches has to cope with
 * three kinds of stored value: such a hash, an older plain text, and none at all.
 */
#include "AppError.h"
#include "Password.h"
#include "Tcvn3.h"

#include <QtTest>
#include <sodium.h>

class TestPassword : public QObject {
    Q_OBJECT

private slots:
    void emptyMeansNoPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("empty text") << QStringLiteral("");
        QTest::newRow("only spaces") << QStringLiteral("   ");
    }

    void emptyMeansNoPassword()
    {
        QFETCH(QString, typed);
        // isNull is stricter than isEmpty here: an empty but non-null result would fail.
        QVERIFY(PasswordStoredForm(typed).isNull());
    }

    void charactersWithoutAByteAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        QTest::newRow("euro") << QStringLiteral("€1") << QStringLiteral("€");
        QTest::newRow("snowman") << QStringLiteral("☃1") << QStringLiteral("☃");
        // The emoji takes two UTF-16 units, so the error has to quote the whole surrogate pair and
        // not its first half.
        QTest::newRow("emoji") << QStringLiteral("ab😀") << QStringLiteral("😀");
    }

    void charactersWithoutAByteAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        try {
            PasswordStoredForm(typed);
            // QFAIL leaves the function, so an accepted password does not reach the checks after
            // the try block.
            QFAIL("the password was accepted");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::UnstorableCharacter);
            QVERIFY(e.description().contains(QStringLiteral("\"%1\"").arg(refused)));
        }
        // The hash and the old plain form of the '?' it used to become never match it.
        const QString question = QString(typed).replace(refused, QStringLiteral("?"));
        // PasswordMatches answers false for a text that PasswordStoredForm refuses by throwing.
        // For "€1" the question form is "?1".
        QVERIFY(!PasswordMatches(typed, PasswordStoredForm(question)));
        QVERIFY(!PasswordMatches(typed, question));
        // Shows that the question form is a usable password itself, so the two refusals above are
        // due to the typed character.
        QVERIFY(PasswordMatches(question, PasswordStoredForm(question)));
    }

    void typographicFormsAreTheirPlainForms()
    {
        // The dash and the curly quotes are made plain before hashing, so the hashed text is
        // a-b"c" and the other spellings below reach the same bytes.
        const QString stored = PasswordStoredForm(QStringLiteral("a–b“c”"));
        QVERIFY(PasswordMatches(QStringLiteral("a-b\"c\""), stored));
        QVERIFY(PasswordMatches(QStringLiteral("a—b“c\""), stored));
        QVERIFY(!PasswordMatches(QStringLiteral("a?b?c?"), stored));
        // Capitals with tone marks are their own letters now.
        QVERIFY(!PasswordMatches(QStringLiteral("ánh"), PasswordStoredForm(QStringLiteral("Ánh"))));
    }

    void storedFormIsASaltedHash()
    {
        const QString a = PasswordStoredForm(QStringLiteral("mật khẩu"));
        const QString b = PasswordStoredForm(QStringLiteral("mật khẩu"));
        QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(IsPasswordHash(a));
        QVERIFY(a != b); // a fresh salt each time
        QVERIFY(!a.contains(QStringLiteral("mật")));
        for (QChar c : a)
            QVERIFY(c.unicode() < 128);
        // libsodium's hash string fits in 128 bytes with its closing zero, which leaves at most
        // 127 characters.
        QVERIFY(a.size() < 128);
    }

    void whatIsHashedIsTheTrimmedTcvn3Bytes()
    {
        const QString stored = PasswordStoredForm(QStringLiteral("  Đà Lạt  "));
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = Tcvn3::encode(QStringLiteral("Đà Lạt"));
        // Asks libsodium directly, where 0 means a match, to show exactly which bytes went into
        // the hash. Hashing other bytes for the same text, such as the UTF-8 ones below, would
        // make existing hashes stop matching.
        QCOMPARE(crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()), 0);
        const QByteArray utf8 = QStringLiteral("Đà Lạt").toUtf8();
        QVERIFY(crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) != 0);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        // One hash serves the four rows that need it, since Argon2id is slow by design.
        static const QString hashed = PasswordStoredForm(QStringLiteral("bí mật"));
        QTest::newRow("hash, same text") << "bí mật" << hashed << true;
        QTest::newRow("hash, outer spaces ignored") << "  bí mật " << hashed << true;
        QTest::newRow("hash, other text") << "bí mât" << hashed << false;
        QTest::newRow("hash, empty typed") << "" << hashed << false;
        QTest::newRow("legacy plain, same") << "abc" << "abc" << true;
        QTest::newRow("legacy plain, outer spaces typed") << " abc  " << "abc" << true;
        QTest::newRow("legacy plain, case counts") << "ABC" << "abc" << false;
        QTest::newRow("legacy plain, prefix") << "ab" << "abc" << false;
        QTest::newRow("legacy plain, Vietnamese") << "thầy" << "thầy" << true;
        // Trimming applies to the typed text and not to the stored one: " abc  " matches "abc"
        // above, but "abc" does not match " abc".
        QTest::newRow("legacy plain kept exactly") << "abc" << " abc" << false;
        QTest::newRow("legacy plain, empty typed") << "" << "abc" << false;
        QTest::newRow("Null, empty typed") << "" << QString() << true;
        QTest::newRow("Null, spaces typed") << "   " << QString() << true;
        QTest::newRow("Null, a text typed") << "x" << QString() << false;
        // An empty stored text counts as no password, just as Null does, so blank typed text
        // matches it.
        QTest::newRow("empty, empty typed") << "" << "" << true;
        QTest::newRow("empty, a text typed") << "x" << "" << false;
    }

    void matching()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordMatches(typed, stored), matches);
    }

    void aCorruptHashMatchesNothing()
    {
        QVERIFY(!PasswordMatches(QStringLiteral("x"), QStringLiteral("$argon2id$broken")));
        // Blank text is tried as well, so that a damaged hash is not mistaken for a missing
        // password.
        QVERIFY(!PasswordMatches(QString(), QStringLiteral("$argon2id$broken")));
    }

    void wipeText()
    {
        QString secret = QStringLiteral("bí mật");
        // QString copies share one buffer until one of them is written to, so the wipe must
        // overwrite the characters of secret without reaching the copy.
        const QString copy = secret;
        WipeText(secret);
        // The text is zeroed in place and keeps its length of six characters.
        QCOMPARE(secret.size(), 6);
        QVERIFY(secret != copy);
        QCOMPARE(copy, QStringLiteral("bí mật"));
        for (QChar c : secret)
            QCOMPARE(c.unicode(), ushort(0));
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
