/*
 * Keeps the description both as UTF-8 for what() and as QString.
 */
#include "AppError.h"

AppError::AppError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}
