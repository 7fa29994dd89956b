#include "QtTexts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

// The program's start as main() makes it: the file dialog's model writes dates
// the Vietnamese way, on a computer in another language or none, and the C
// library and the environment keep the computer's own.
class TestVietnameseDates : public QObject {
    Q_OBJECT

private slots:
    void fileDatesAreVietnamese()
    {
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(QStringLiteral("bai.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime(QDate(2027, 1, 4), QTime(9, 5)), QFileDevice::FileModificationTime));
        file.close();
        QFileSystemModel model;
        const QModelIndex root = model.setRootPath(dir.path());
        QTRY_COMPARE(model.rowCount(root), 1);
        QCOMPARE(model.index(0, 3, root).data().toString(), QStringLiteral("04/01/2027 09:05"));
    }

    void theComputersOwnLocaleStays()
    {
        QVERIFY(!qEnvironmentVariableIsSet("LC_TIME"));
        QCOMPARE(QByteArray(std::setlocale(LC_TIME, nullptr)), QByteArray(std::setlocale(LC_CTYPE, nullptr)));
    }
};

int main(int argc, char *argv[])
{
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    qputenv("LANG", "C.UTF-8");
    VietnameseDates dates;
    QApplication app(argc, argv);
    dates.settle();
    TestVietnameseDates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vietnamesedates.moc"
