#pragma once
// The C entry points of a control library, as regctl and the container call them:
//
//   int zarnith_register_server(const char* libraryPath);    // 0 = registered
//   int zarnith_unregister_server(const char* libraryPath);  // 0 = unregistered
//   com::Dispatch* zarnith_create_instance(const char* className, QWidget* parent);
//   const com::TypeLibrary* zarnith_type_library();
//
// A library defines them with one line in its entry source:
//
//   ZARNITH_CONTROL_LIBRARY(subclassing::typeLibrary, subclassing::createInstance)
//
// where typeLibrary() returns the library's `const com::TypeLibrary&` and
// createInstance(const QString& className, QWidget* parent) returns a new
// com::Control (or com::PropertyPage) for a class of the library, nullptr otherwise.
#include "platform/com/control.h"
#include "platform/com/registry.h"
#include "platform/com/typeinfo.h"

#include <QString>

#define ZARNITH_EXPORT_C extern "C" __attribute__((visibility("default")))

#define ZARNITH_CONTROL_LIBRARY(typeLibraryFunction, createFunction)                                         \
    ZARNITH_EXPORT_C int zarnith_register_server(const char* libraryPath) {                                  \
        return ::com::RegisterTypeLibrary(typeLibraryFunction(), libraryPath);                               \
    }                                                                                                        \
    ZARNITH_EXPORT_C int zarnith_unregister_server(const char*) {                                            \
        return ::com::UnregisterTypeLibrary(typeLibraryFunction());                                          \
    }                                                                                                        \
    ZARNITH_EXPORT_C ::com::Dispatch* zarnith_create_instance(const char* className, QWidget* parent) {      \
        return createFunction(QString::fromUtf8(className), parent);                                         \
    }                                                                                                        \
    ZARNITH_EXPORT_C const ::com::TypeLibrary* zarnith_type_library() {                                      \
        return &typeLibraryFunction();                                                                       \
    }
