/*
 * Turns a run-time error number into its standard message and throws it as an Error. That object
 * is also a std::runtime_error, whose what() text reads "Run-time error 'N': message", while the
 * number, description and source stay available separately.
 */
#include "platform/vb/error.h"

namespace vb {

QString errorText(int number) {
    switch (number) {
    case 3:
        return QStringLiteral("Return without GoSub");
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 54:
        return QStringLiteral("Bad file mode");
    case 55:
        return QStringLiteral("File already open");
    case 57:
        return QStringLiteral("Device I/O error");
    case 58:
        return QStringLiteral("File already exists");
    case 61:
        return QStringLiteral("Disk full");
    case 62:
        return QStringLiteral("Input past end of file");
    case 67:
        return QStringLiteral("Too many files");
    case 68:
        return QStringLiteral("Device unavailable");
    case 70:
        return QStringLiteral("Permission denied");
    case 74:
        return QStringLiteral("Can't rename with different drive");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 380:
        return QStringLiteral("Invalid property value");
    case 429:
        return QStringLiteral("ActiveX component can't create object");
    case 438:
        return QStringLiteral("Object doesn't support this property or method");
    case 449:
        return QStringLiteral("Argument not optional");
    case 457:
        return QStringLiteral("This key is already associated with an element of this collection");
    case 481:
        return QStringLiteral("Invalid picture");
    // Any number not listed here, including numbers a program raises for itself, gets this generic
    // text.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// An empty description is replaced by the standard text in both the what() message and the stored
// description. For example, Error(9) yields "Run-time error '9': Subscript out of range", while a
// description that is given takes precedence over the table.
Error::Error(int number, const QString& description, const QString& source)
    : std::runtime_error(QStringLiteral("Run-time error '%1': %2")
                             .arg(number)
                             .arg(description.isEmpty() ? errorText(number) : description)
                             .toStdString()),
      number_(number), description_(description.isEmpty() ? errorText(number) : description),
      source_(source) {}

// This never returns. Collection's Item and Remove dereference the failed lookup right after
// calling it, and the array accessors index straight after their check, only because control never
// comes back here.
void raise(int number, const QString& description, const QString& source) {
    throw Error(number, description, source);
}

} // namespace vb
