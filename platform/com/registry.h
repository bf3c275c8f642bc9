#pragma once
// The control registry and creation by program identifier.
//
// The registry is a plain text file, controls.reg in the program folder, one block per
// registered class:
//
//   [Marvendi_Subclassing.Subclassing]
//   ClassId={...}
//   Class=Subclassing
//   TypeLibrary=Marvendi_Subclassing
//   Interface=_Subclassing {...}
//   Events=__Subclassing {...}
//   Library=libSubclassing.so
//
// Library is relative to the registry's folder when the library lies there, else an
// absolute path. Writers (registration, several at once in a parallel build) hold an
// exclusive lock on controls.reg.lock and replace the file in one rename.
#include "platform/com/control.h"
#include "platform/com/typeinfo.h"
#include "platform/export.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace com {

struct RegistryEntry {
    QString progId; // "Marvendi_Subclassing.Subclassing"
    QString clsid;
    QString className;
    QString typeLibrary;
    QString interfaceName;
    QString iid;
    QString eventInterface;
    QString eventIid;
    QString library; // as stored (relative to the registry's folder or absolute)
};

class PLATFORM_API Registry {
public:
    // The registry file: ProgramFolder()/controls.reg unless another path was set.
    static QString path();
    // Tests point the registry elsewhere; an empty path restores the default.
    static void setPath(const QString& path);

    static std::vector<RegistryEntry> entries();
    // By program identifier (case does not matter) or by class identifier.
    static std::optional<RegistryEntry> find(const QString& progIdOrClsid);
    // The library's full path for an entry.
    static QString libraryPath(const RegistryEntry& e);

    // Adds or replaces the entries (by program identifier), under the lock.
    static void add(const std::vector<RegistryEntry>& entries);
    // Removes every entry of a type library, under the lock; the number removed.
    static int removeTypeLibrary(const QString& typeLibrary);
};

// Registration as a control library's entry points do it: every creatable class of the
// type library (property pages included) under "library name.class name".
// Return 0 on success, else a run-time error number.
PLATFORM_API int RegisterTypeLibrary(const TypeLibrary& lib, const char* libraryPath);
PLATFORM_API int UnregisterTypeLibrary(const TypeLibrary& lib);

// Creates a control by program identifier: looks it up in the registry, loads its
// library (dlopen; a library stays loaded), creates the class on parent and places it
// (PlaceControl). An unknown identifier or a library that does not load or does not
// know the class raises "ActiveX component can't create object" (429).
PLATFORM_API std::shared_ptr<ControlSite> CreateControl(const QString& progId, QWidget* parent,
                                                        const PropertyBag* bag = nullptr,
                                                        const Ambient& ambient = {});
// Creates a property page by program identifier ("Marvendi_Quillet.pQuillet").
PLATFORM_API std::shared_ptr<PropertyPage> CreatePropertyPage(const QString& progId, QWidget* parent);
// Creates any other registered object (no widget parent, no site).
PLATFORM_API vb::Object CreateObject(const QString& progId);
// The type library of a registered class's library.
PLATFORM_API const TypeLibrary& LoadTypeLibrary(const QString& progId);

} // namespace com
