#pragma once
#include "platform/export.h"

#include <QString>
#include <stdexcept>

namespace vb {

// Run-time error numbers the program and the controls raise or handle.
enum ErrorNumber : int {
    errReturnWithoutGoSub = 3,
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscriptOutOfRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileAlreadyExists = 58,
    errDiskFull = 61,
    errInputPastEndOfFile = 62,
    errTooManyFiles = 67,
    errDeviceUnavailable = 68,
    errPermissionDenied = 70,
    errRenameAcrossDrives = 74,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errInvalidPropertyValue = 380,
    errInvalidPicture = 481,
    errObjectDoesNotSupport = 438,
    errKeyAlreadyAssociated = 457,
    errCannotCreateObject = 429,
    errArgumentNotOptional = 449,
};

// The standard text of a run-time error number ("Overflow", "Subscript out of range", ...).
PLATFORM_API QString errorText(int number);

// A run-time error: the number and the text the platform's error report shows.
class PLATFORM_API Error : public std::runtime_error {
public:
    explicit Error(int number, const QString& description = {}, const QString& source = {});
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }

private:
    int number_;
    QString description_;
    QString source_;
};

[[noreturn]] PLATFORM_API void raise(int number, const QString& description = {}, const QString& source = {});

} // namespace vb
