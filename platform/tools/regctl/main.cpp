// regctl [/u] [/reg:<registry file>] <library> ...
//
// Loads each control library and calls its registration entry point (with /u its
// unregistration entry point). The registry is controls.reg in regctl's own folder
// (the program folder) unless /reg: names another file. Exit code 0 when every
// library was (un)registered; --help prints the usage and exits 0.
#include "platform/com/registry.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <dlfcn.h>

namespace {

const char kUsage[] = "usage: regctl [/u] [/reg:<registry file>] <library> ...\n"
                      "Registers each control library, or with /u unregisters it, in controls.reg beside\n"
                      "regctl or in the registry file /reg: names.\n";

using EntryFn = int (*)(const char*);

int run(const QString& library, bool unregister) {
    const QString path = QFileInfo(library).absoluteFilePath();
    const QByteArray native = path.toLocal8Bit();
    void* h = ::dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "regctl: cannot load %s: %s\n", native.constData(), dlerror());
        return 1;
    }
    const char* symbol = unregister ? "zarnith_unregister_server" : "zarnith_register_server";
    auto fn = reinterpret_cast<EntryFn>(::dlsym(h, symbol));
    if (!fn) {
        std::fprintf(stderr, "regctl: %s has no entry point %s\n", native.constData(), symbol);
        return 1;
    }
    const int rc = fn(native.constData());
    if (rc != 0) {
        std::fprintf(stderr, "regctl: %s of %s failed with error %d\n",
                     unregister ? "unregistration" : "registration", native.constData(), rc);
        return 1;
    }
    // The library stays loaded until exit: its registration data may still be in use.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    QStringList libraries;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a.compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0 || a == QLatin1String("-u"))
            unregister = true;
        else if (a.startsWith(QLatin1String("/reg:"), Qt::CaseInsensitive))
            com::Registry::setPath(QFileInfo(a.mid(5)).absoluteFilePath());
        else if (a == QLatin1String("/s"))
            continue; // silent: regctl never shows dialogs anyway
        else
            libraries << a;
    }
    if (libraries.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int failures = 0;
    for (const QString& lib : libraries)
        failures += run(lib, unregister);
    return failures ? 1 : 0;
}
