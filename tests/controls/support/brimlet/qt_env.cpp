// A QApplication for the whole test run (widgets need one; offscreen under ctest).
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "zarnith_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
