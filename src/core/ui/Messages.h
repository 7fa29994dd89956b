#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way the program speaks to the user in a box. Tests replace the
// presenter with a script that records each box and gives the answer.
namespace Messages {

enum class Icon { Exclamation, Question, Information, Critical };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    Icon icon = Icon::Exclamation;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
};

using Presenter = std::function<Answer(const Message &)>;

// Shows a box through the current presenter and returns the user's answer.
Answer show(const Message &message);

// A notice: exclamation icon, OK button, as a rule titled "Thông báo".
void notice(const QString &text, const QString &title = QStringLiteral("Thông báo"));

// A question with Yes and No; returns true only for Yes.
bool ask(const QString &text, const QString &title, Icon icon = Icon::Question);

// A question with Yes, No and "Huỷ"; Escape and the close box answer Cancel,
// so that a key pressed by habit never gives up the user's work.
Answer choose(const QString &text, const QString &title, Icon icon = Icon::Question);

// Replaces the presenter (tests); an empty function restores the real boxes.
void setPresenter(Presenter presenter);

} // namespace Messages

// Modal windows go through one call, so that tests can drive them: the driver
// gets the window once it is shown and acts on it; whatever it leaves open is
// closed when it returns.
namespace Modal {

using Driver = std::function<void(QWidget *)>;

// Shows the window modal and returns when it has closed (or been hidden).
void show(QWidget *window);

void setDriver(Driver driver);

} // namespace Modal
