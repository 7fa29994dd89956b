#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program: every failing operation throws it and the
// handler's trap turns it into the error box. Numbers follow the classic codes
// that schools already know from the older program (53 = file not found).
class AppError : public std::runtime_error {
public:
    AppError(int number, const QString &description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// A copy that a stop ended because the program closes: nothing of it is kept.
[[noreturn]] void ThrowCopyStopped();

namespace ErrorNumber {
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int BadFileName = 52;
constexpr int PathNotFound = 76;
constexpr int DeviceUnavailable = 68;
constexpr int InvalidPicture = 481;
constexpr int PropertyNotAvailable = 394;
constexpr int DatabaseNotFound = 3024;
constexpr int ReadOnlyDatabase = 3027;
constexpr int DatabaseError = 3000;
constexpr int TableNotFound = 3078;
constexpr int NoCurrentRecord = 3021;
constexpr int RecordDeleted = 3167;
constexpr int FieldNotFound = 3265;
constexpr int DatabaseLocked = 3260;
constexpr int WriteConflict = 3197; // the engine undid a write that crossed another one; it may be run again
constexpr int ServerUnreachable = 3151; // the database server cannot be reached or went away
constexpr int NotOpen = 3420;
constexpr int NewerDatabase = 3343;
constexpr int UpdateWithoutEdit = 3020;
constexpr int WindowUnavailable = 2000;
constexpr int ProgramNotFound = 2001;
constexpr int UnstorableCharacter = 2002; // a typed character that has no TCVN3 byte
} // namespace ErrorNumber
