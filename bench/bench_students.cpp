// Speed of the student register on 20,000 students: opening the register,
// paging through every student, a "Gần đúng" search over them and the import
// of a 20,000-line class list. Goals: each step under 16 ms, the search under
// 50 ms, the import under 2 s.
#include "AppState.h"
#include "BenchTiming.h"
#include "ClassListFile.h"
#include "Database.h"
#include "FrmNhap_HS.h"
#include "Frm_TimHS.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// The report lines in main spell out 20,000 and 19,999, so they must change along with this
// number.
constexpr int count = 20000;

// A class list as a school's spreadsheet would hold it: Vietnamese names in
// many classes.
QByteArray classList()
{
    const QStringList family = {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Vũ", "Đặng", "Bùi", "Đỗ", "Hồ"};
    const QStringList middle = {"Văn", "Thị", "Minh", "Hoàng", "Thu", "Đức", "Ngọc"};
    const QStringList given = {"An", "Bình", "Cường", "Dung", "Ánh", "Ổn", "Ủy", "Hằng", "Phúc", "Yến", "Khôi"};
    QString text = QStringLiteral("Mã học sinh,Tên học sinh,Lớp,Khoá học,Giới tính,Năm nhập học\r\n");
    // The strides 1, 10 and 70 run through all 10 × 7 × 11 = 770 names before one repeats. Student
    // 71, for example, has code 100071, name "Trần Văn Bình", class 12A12 and is "Nam".
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1,%2 %3 %4,%5A%6,2026-2029,%7,2026\r\n")
                    .arg(100000 + i)
                    .arg(family[i % family.size()], middle[(i / 10) % middle.size()], given[(i / 70) % given.size()])
                    .arg(10 + i % 3)
                    .arg(1 + (i / 3) % 12)
                    .arg(i % 2 ? QStringLiteral("Nam") : QStringLiteral("Nữ"));
    // The byte order mark in front declares the text as UTF-8; the import below is left to detect
    // the encoding.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void report(const char *what, double ms, double goal)
{
    // A missed goal only prints SLOW; the exit code stays the same.
    std::printf("%-56s %8.2f ms  %s\n", what, ms, ms < goal ? "ok" : "SLOW");
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is constructed, which is when Qt picks its platform; a value already
    // in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The relative name "Database.mdb" used below now resolves inside the temporary folder.
    QDir::setCurrent(dir.path());
    const QString csv = QDir(dir.path()).filePath(QStringLiteral("lop.csv"));
    {
        // The inner block closes the file, flushing its last bytes before the import reads it.
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(classList()) < 0)
            return EXIT_FAILURE;
    }

    // The import, each run into a fresh database; the last one stays for the register.
    double importMs = 1e9;
    for (int run = 0; run < 3; ++run) {
        // Connections are closed before their file is deleted and created anew.
        Database::closeAll();
        QFile::remove(QStringLiteral("Database.mdb"));
        Database::createFile(QStringLiteral("Database.mdb"));
        QElapsedTimer t;
        // Started after the empty database exists, so only the import is timed.
        t.start();
        const int added = ClassListFile::import(QStringLiteral("Database.mdb"), csv, Csv::Encoding::Auto).added;
        importMs = std::min(importMs, t.nsecsElapsed() / 1e6);
        // A fast import that drops or repeats students must not count as a result.
        if (added != count)
            return EXIT_FAILURE;
    }
    report("import a class list of 20,000 students", importMs, 2000);

    AppState.DatabaseName = QStringLiteral("Database.mdb");
    FrmNhap_HS *w = nullptr;
    // Each run also times closing the window left by the run before; w ends up on the last one
    // opened.
    const double openMs = bestSeconds(5, [&] {
                              Windows::closeAll();
                              w = Windows::get<FrmNhap_HS>();
                          })
                          * 1e3;
    report("open the register (20,000 students)", openMs, 16);

    w->Cmd1_Nhap_HS->click();
    double slowest = 0, total = 0;
    for (int i = 1; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        w->Cmd3_Nhap_HS->click();
        const double ms = t.nsecsElapsed() / 1e6;
        // The slowest step is kept because a mean would hide a single stall.
        slowest = std::max(slowest, ms);
        total += ms;
    }
    report("page to the next student: slowest of 19,999 steps", slowest, 16);
    report("page to the next student: mean", total / (count - 1), 16);
    report("jump to the first student", bestSeconds(5, [&] { w->Cmd1_Nhap_HS->click(); }) * 1e3, 16);
    report("jump to the last student", bestSeconds(5, [&] { w->Cmd4_Nhap_HS->click(); }) * 1e3, 16);

    auto *search = Windows::get<Frm_TimHS>();
    search->Option3->click();
    search->Text1->setText(QStringLiteral("nguyen van an"));
    report("\"Gần đúng\" search over 20,000 names", bestSeconds(5, [&] { search->Command1->click(); }) * 1e3, 50);
    // The exact search needs the full diacritics; this name belongs to every 770th student from
    // the first, 26 in all.
    search->Option1->click();
    search->Text1->setText(QStringLiteral("Nguyễn Văn An"));
    report("search by exact name over 20,000 names", bestSeconds(5, [&] { search->Command1->click(); }) * 1e3, 50);

    // Windows go first, then the databases, before the temporary folder is deleted on return.
    Windows::closeAll();
    Database::closeAll();
    return EXIT_SUCCESS;
}
