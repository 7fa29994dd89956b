/*
 * Builds the texts of the review list and remembers which requests were read. markSeen stores a
 * hash of a request under a key made of subject and student, and changedSinceSeen compares that
 * with the hash of the present bytes.
 */
#include "RequestReview.h"

#include "Settings.h"

#include <QCryptographicHash>
#include <QSettings>

QString StudentCaption(const std::optional<RequestRows::Student> &student)
{
    if (!student)
        return QStringLiteral("Không có trong danh sách học sinh");
    return QStringLiteral("Tên học sinh: ") + student->name + QStringLiteral(" - Lớp: ") + student->className;
}

QString ReviewItemText(qint32 code, const std::optional<RequestRows::Student> &student, bool changed)
{
    QString text = QString::number(code);
    if (student)
        text += QStringLiteral("  ") + student->name + QStringLiteral(" - ") + student->className;
    // The mark first: a long name cut off by a narrow list never hides it.
    return changed ? QStringLiteral("(mới) ") + text : text;
}

namespace SeenRequests {

namespace {

QString keyOf(qint16 Ma_mon, qint32 Ma_hoc_sinh)
{
    // Subject 3 and student 1205 give "YeuCauDaXem/3-1205"; the slash puts the keys in one group
    // of the INI file.
    return QStringLiteral("YeuCauDaXem/%1-%2").arg(Ma_mon).arg(Ma_hoc_sinh);
}

} // namespace

QString fingerprint(const QByteArray &request)
{
    return QString::fromLatin1(QCryptographicHash::hash(request, QCryptographicHash::Sha1).toHex());
}

bool changedSinceSeen(qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request)
{
    const QSettings s(Settings::filePath(), QSettings::IniFormat);
    // A request not yet seen has no stored value; the resulting empty string differs from a
    // 40-digit hash, so it counts as changed.
    return s.value(keyOf(Ma_mon, Ma_hoc_sinh)).toString() != fingerprint(request);
}

void markSeen(qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request)
{
    QSettings s(Settings::filePath(), QSettings::IniFormat);
    s.setValue(keyOf(Ma_mon, Ma_hoc_sinh), fingerprint(request));
}

} // namespace SeenRequests
