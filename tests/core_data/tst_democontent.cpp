/*
 * Builds the demo database with the tool's makedb command and checks the texts stored in it by
 * reading them back through the RTF reader. The set-up loads names and texts once into two lists,
 * and the tests work on these lists without opening the database again. One test holds for every
 * frame, the other looks closely at a single one.
 */
#include "Rtf.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// The demo course's frames carry formatted texts made by the RTF writer.
class TestDemoContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFrameHasText();
    void formattedFrame();

private:
    QTemporaryDir m_dir;
    // Filled in step from the same rows: the index of a name is also the index of its text.
    QStringList m_names;
    QStringList m_texts;
};

void TestDemoContent::initTestCase()
{
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    {
        // The inner scope ends the connection and its query before removeDatabase, which warns
        // when the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("Database.mdb")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT Ten_lieu, Van_ban FROM Noi_dung ORDER BY rowid")));
        while (q.next()) {
            m_names << q.value(0).toString();
            m_texts << q.value(1).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    QVERIFY(!m_texts.isEmpty());
}

void TestDemoContent::everyFrameHasText()
{
    for (const QString &stored : m_texts) {
        QVERIFY(Rtf::isRtf(stored));
        for (QChar c : stored)
            QVERIFY(c.unicode() < 0x80); // stored as it is, whatever the encoding
        QTextDocument doc;
        Rtf::read(stored, &doc);
        QVERIFY(doc.blockCount() >= 2);
        // The mask drops the vertical bits, so just the centring of the first paragraph is
        // compared.
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
}

void TestDemoContent::formattedFrame()
{
    // Each dot stands for one accented letter. A missing frame gives -1, caught before it is used
    // as an index.
    const int frame = int(m_names.indexOf(QRegularExpression(QStringLiteral("^B.ng m. v. ph.ng ch.$"))));
    QVERIFY(frame >= 0);
    QTextDocument doc;
    Rtf::read(m_texts[frame], &doc);
    QCOMPARE(doc.begin().text(), QStringLiteral("Bảng mã và phông chữ"));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("ẤN ĐỘ, VIỆT NAM")));
    bool bold = false, coloured = false, picture = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A fragment is a run of text in one format, so an exact match proves that the format
        // covers these words and no more.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                picture = !doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>().isNull();
            else if (it.fragment().text() == QStringLiteral("bảng mã"))
                bold = f.fontWeight() >= QFont::Bold;
            else if (it.fragment().text() == QStringLiteral("TCVN3"))
                coloured = f.foreground().color() == QColor(0xc0, 0, 0);
        }
    }
    QVERIFY(bold);
    QVERIFY(coloured);
    QVERIFY(picture);
}

QTEST_MAIN(TestDemoContent)
#include "tst_democontent.moc"
