/*
 * Replaces a file in one step, so that its name leads to the old content or to the whole new one.
 * The target is first checked, then a temporary file is made in the same folder, filled by the
 * caller's function, synced and renamed over the target. A failure before the rename throws and
 * the temporary is removed, leaving the target as it was. The entry points differ in how the
 * content arrives: by file name, through a checked device, as bytes or from another file.
 */
#include "FileWriter.h"

#include "AppError.h"
#include "JetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One hook for the whole process, empty until setStepHook fills it. A hook that throws at Filled
// or Synced makes the write fail with the target untouched; at Renamed the new file is already in
// place.
std::function<void(FileWriter::Step)> &stepHook()
{
    static std::function<void(FileWriter::Step)> hook;
    return hook;
}

void reached(FileWriter::Step step)
{
    if (stepHook())
        stepHook()(step);
}

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("đĩa đã đầy");
    case EFBIG:
        return QStringLiteral("tệp lớn quá mức cho phép");
    case EACCES:
    case EPERM:
        return QStringLiteral("không có quyền ghi vào thư mục đó");
    case EROFS:
        return QStringLiteral("ổ đĩa chỉ cho phép đọc");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("không có thư mục đó");
    case ENAMETOOLONG:
        return QStringLiteral("tên tệp dài quá");
    case EIO:
        return QStringLiteral("lỗi đọc ghi đĩa");
    default:
        // The system's own words are English: its error number says enough.
        return QStringLiteral("lỗi hệ thống số %1").arg(error);
    }
}

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không ghi được tệp %1: %2").arg(path, why));
}

// The new file beside the target: hidden, never an existing name, with the
// target's permissions when it has one (else the usual ones for a new file).
struct Temporary {
    QString path;
    // Set once the rename has used up the temporary name; until then the destructor deletes the
    // file, whichever step threw.
    bool done = false;

    Temporary(const QString &target)
    {
        const QFileInfo info(target);
        struct stat old {};
        const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The random part is six hexadecimal digits padded with zeros: for "diem.csv" and the
            // number 0xa3f1 the name is ".diem.csv.00a3f1".
            const QString name = QStringLiteral(".%1.%2")
                                     .arg(info.fileName())
                                     .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
            const QString candidate = info.absoluteDir().filePath(name);
            // O_EXCL makes creation and the test for an existing name one step, so two programs
            // writing the same target cannot share a temporary. A taken name draws another number;
            // other errors end the attempts at once.
            const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                fail(target, reasonOf(errno));
            // The mode given to open is cut by the umask, so the old permissions are set
            // explicitly. The & drops the file type bits: 0100664 gives 0664.
            if (replacing)
                ::fchmod(fd, old.st_mode & 07777);
            ::close(fd);
            path = candidate;
            return;
        }
        fail(target, QStringLiteral("không tạo được tệp tạm"));
    }
    ~Temporary()
    {
        if (!done)
            ::unlink(QFile::encodeName(path).constData());
    }
};

// Opens the file anew by its name because the content may have been written through a handle this
// code never had; fsync flushes the file's data whoever wrote it.
void syncFile(const QString &path, const QString &target)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(target, reasonOf(errno));
    const int synced = ::fsync(fd);
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        fail(target, reasonOf(error));
}

// The rename is an entry in the folder, so a power cut could undo it until the folder is synced
// too. A failure here is not reported, since the new file already stands under its name.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The new file as a device whose every write is checked: a short write (a
// full disk, a file size limit) fails the write instead of passing unseen.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(int fd) : m_fd(fd) {}
    int error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        for (qint64 at = 0; at < size;) {
            // The device moves pos() only after this method returns, so `at` counts what this call
            // has written. With 10 bytes at position 100, a first write of 4 is followed by one of
            // 6 at 104.
            const ssize_t n = ::pwrite(m_fd, data + at, size_t(size - at), off_t(pos() + at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of zero bytes sets no errno and is counted as a full disk. The error
                // stays in the object, so writeDevice finds it even when the filling function
                // ignored the failed write.
                m_error = n < 0 ? errno : ENOSPC;
                return -1;
            }
            at += n;
        }
        return size;
    }

private:
    int m_fd;
    int m_error = 0;
};

void refuseWhenRefused(const QString &path, FileWriter::Target target)
{
    if (const QString why = FileWriter::refusal(path, target); !why.isEmpty())
        throw AppError(ErrorNumber::BadFileName, why);
}

// The steps after the content: sync, rename over the target, sync the folder.
void putInPlace(Temporary &temporary, const QString &path)
{
    reached(FileWriter::Step::Filled);
    // The content must reach the disk before the name leads to it: renamed first, a power cut
    // could leave the target's name on an empty or partial file.
    syncFile(temporary.path, path);
    reached(FileWriter::Step::Synced);
    if (::rename(QFile::encodeName(temporary.path).constData(), QFile::encodeName(path).constData()) != 0)
        fail(path, reasonOf(errno));
    temporary.done = true;
    reached(FileWriter::Step::Renamed);
    syncFolder(QFileInfo(path).absolutePath());
}

} // namespace

namespace FileWriter {

bool holdsDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length is given because the signature ends in a zero byte, which counts among the 16
    // compared. A file that cannot be opened has already been answered with false.
    return file.read(16) == QByteArray("SQLite format 3\0", 16) || IsJetFile(path);
}

QString refusal(const QString &path, Target target)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return QStringLiteral("Chưa có tên tệp để ghi");
    // Comes before the other tests because exists() and isFile() follow links: a dangling link
    // would look like a free name, and the rename would replace the link rather than the file it
    // leads to.
    if (info.isSymLink())
        return QStringLiteral("Không ghi vào %1: đó là một liên kết, không phải một tệp thường").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("Không ghi vào %1: đó không phải là một tệp thường").arg(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("Không ghi vào %1: không có thư mục %2").arg(path, QDir::toNativeSeparators(info.absolutePath()));
    // Only exports are kept off databases; for another kind of target an existing database may be
    // replaced.
    if (target == Target::Export && info.exists() && holdsDatabase(path))
        return QStringLiteral("Không ghi vào %1: đó là một tệp cơ sở dữ liệu; hãy chọn tên tệp khác").arg(path);
    return {};
}

void writeNamed(const QString &path, const std::function<void(const QString &)> &fill, Target target)
{
    refuseWhenRefused(path, target);
    Temporary temporary(path);
    // The function must throw to report a failure: when it returns, whatever the temporary holds
    // is taken as complete and put over the target.
    fill(temporary.path);
    putInPlace(temporary, path);
}

void writeDevice(const QString &path, const std::function<void(QIODevice &)> &fill, Target target)
{
    refuseWhenRefused(path, target);
    Temporary temporary(path);
    const int fd = ::open(QFile::encodeName(temporary.path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        fail(path, reasonOf(errno));
    int error = 0;
    try {
        CheckedFile file(fd);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        fill(file);
        error = file.error();
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Some file systems report a failed write only at close. An earlier error is kept, being
    // nearer the cause.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(path, reasonOf(error));
    putInPlace(temporary, path);
}

void write(const QString &path, const QByteArray &bytes, Target target)
{
    writeDevice(path, [&](QIODevice &device) { device.write(bytes); }, target);
}

QString readFailure(const QFile &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("không có tệp này");
    if (info.isDir())
        return QStringLiteral("đây là một thư mục, không phải tệp");
    if (!info.isReadable())
        return QStringLiteral("không có quyền đọc tệp này");
    return QStringLiteral("lỗi khi đọc tệp");
}

void copy(const QString &from, const QString &path, Target target)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không đọc được tệp %1: %2").arg(from, readFailure(source)));
    // The source is read whole before the target is touched, so a read error leaves the target as
    // it was; the content must fit in memory.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không đọc được tệp %1: %2").arg(from, readFailure(source)));
    write(path, bytes, target);
}

void setStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

} // namespace FileWriter
