#pragma once
// Registers the probe control library (and Subclassing, which the probe embeds) into a
// temporary registry for the duration of a test.
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

inline QString binFile(const QString& name) {
    return QDir(vb::ProgramFolder()).filePath(name);
}

inline int callEntry(const QString& library, const char* symbol) {
    void* h = dlopen(library.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return -1;
    auto fn = reinterpret_cast<int (*)(const char*)>(dlsym(h, symbol));
    return fn ? fn(library.toUtf8().constData()) : -2;
}

class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        com::Registry::setPath(dir_.filePath("controls.reg"));
        ASSERT_EQ(callEntry(binFile("libComProbe.so"), "zarnith_register_server"), 0);
        ASSERT_EQ(callEntry(binFile("libSubclassing.so"), "zarnith_register_server"), 0);
    }
    void TearDown() override { com::Registry::setPath({}); }
    QTemporaryDir dir_;
};
