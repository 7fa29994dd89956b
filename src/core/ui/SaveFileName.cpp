/*
 * Passes a request for a save path to a replaceable function kept in a function-local static, or
 * to Qt's own save dialog while that function is empty.
 */
#include "SaveFileName.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

SaveFileName::Chooser &chooser()
{
    static SaveFileName::Chooser c;
    return c;
}

} // namespace

namespace SaveFileName {

QString choose(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    if (chooser())
        return chooser()(parent, title, suggested, filter);
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString FileStem(const QString &text)
{
    // Trimming comes after the replacement: " 6/1 " becomes "6-1", and an empty text stays empty.
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|]"));
    return QString(text).replace(unfit, QStringLiteral("-")).trimmed();
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

} // namespace SaveFileName
