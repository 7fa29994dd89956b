/*
 * Keeps the text twice: as UTF-8 for what() and as a QString for description().
 */
#include "AppError.h"

AppError::AppError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

void ThrowCopyStopped()
{
    throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Việc chép đã dừng: chương trình đang đóng"));
}
