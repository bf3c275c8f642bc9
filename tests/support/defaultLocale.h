#pragma once
// The default locale for a scope, whatever the machine's: for tests whose texts are
// written in one locale's number format. The default before comes back at the end.
#include <QLocale>

namespace testsupport {

class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_; // the default as it was
};

} // namespace testsupport
