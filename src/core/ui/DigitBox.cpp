#include "DigitBox.h"

#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Answers the input methods' question whether the box takes composed text with no.
class WithoutInputMethod : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        watched->event(query); // the box answers the rest
        if (query->queries() & Qt::ImEnabled)
            query->setValue(Qt::ImEnabled, false);
        return true;
    }
};

} // namespace

void MakeDigitBox(QLineEdit *box, const QString &pattern)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    box->installEventFilter(new WithoutInputMethod(box));
}
