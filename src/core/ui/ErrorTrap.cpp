/*
 * Turns exceptions into message boxes. ReportError() without an argument rethrows the exception
 * being handled to sort it by type, and each kind ends as an AppError shown in the same box.
 */
#include "ErrorTrap.h"

#include "Messages.h"
#include "Settings.h"

#include <QDir>
#include <new>

QString ErrorBoxText(const QString &description)
{
    return description + QLatin1Char('\n')
           + QStringLiteral("Khi gặp các thông báo lỗi mà người sử dụng không xử lý được") + QLatin1Char('\n')
           + Settings::contactLine();
}

void ReportError(const AppError &error)
{
    Messages::show({Messages::Icon::Exclamation, QStringLiteral("Thông báo lỗi"), ErrorBoxText(error.description()),
                    Messages::Buttons::Ok});
}

void ReportError()
{
    try {
        // Outside a catch block there is nothing to rethrow and the program would terminate.
        // std::bad_alloc is caught before std::exception, its base class, or its own text would
        // never be chosen.
        throw;
    } catch (const AppError &e) {
        ReportError(e);
    } catch (const std::bad_alloc &) {
        ReportError(AppError(7, QStringLiteral("Không đủ bộ nhớ")));
    } catch (const std::exception &e) {
        ReportError(AppError(ErrorNumber::DatabaseError, QString::fromUtf8(e.what())));
    } catch (...) {
        ReportError(AppError(ErrorNumber::DatabaseError, QStringLiteral("Lỗi không xác định")));
    }
}

void ShowMissingFile(const QString &description, const QString &fileName)
{
    // The folder advised is the process's current directory, whatever path fileName may carry.
    const QString text = description + QLatin1Char('\n') + QStringLiteral("Nên chép File ") + fileName
                         + QStringLiteral(" đến thư mục ") + QDir::toNativeSeparators(QDir::currentPath());
    Messages::show({Messages::Icon::Exclamation, QStringLiteral("Thông báo lỗi"), text, Messages::Buttons::Ok});
}
