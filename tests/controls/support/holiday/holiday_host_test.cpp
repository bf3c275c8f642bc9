// The Holiday library as a host uses it: created by program identifier, called by
// dispatch identifier through its typed proxy, its type information and property bag.
#include "controls/support/holiday/HolidayProxy.h"

#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The proxy passes dates as plain doubles, so the helper returns DateSerial's value unconverted.
double D(int y, int m, int d) {
    return vb::DateSerial(y, m, d);
}

class HolidayHost : public ::testing::Test {
protected:
    // The control is created through the registry by its program identifier, with the test widget
    // as parent. The proxy wraps the resulting site.
    void SetUp() override {
        site = com::CreateControl(HolidayProxy::progId, &host);
        hd = HolidayProxy(site);
    }
    ui::Recorder rec;
    QWidget host;
    std::shared_ptr<com::ControlSite> site;
    HolidayProxy hd;
};

} // namespace

TEST_F(HolidayHost, NewPlacementAnswersForTheCurrentYear) {
    // A new placement takes its year from the clock, so the expected dates are built from the same
    // year.
    const int year = vb::Year(vb::Now());
    EXPECT_EQ(hd.lYear(), year);
    EXPECT_EQ(hd.lState(), 1);
    EXPECT_TRUE(hd.bDynamicYearState());
    EXPECT_TRUE(hd.bIsHoliday(D(year, 12, 25)));
    EXPECT_EQ(hd.sIsHoliday(D(year, 10, 3)), "Tag der Deutschen Einheit");
    // With Monday as the first day, Weekday gives the same 1..7 numbering as lWhichWeekday.
    EXPECT_EQ(hd.lWhichWeekday(D(year, 1, 1)), vb::Weekday(D(year, 1, 1), vb::vbMonday));
    EXPECT_EQ(site->widget()->size(), QSize(32, 32));
    // Setting the container's Width leaves the widget at 32 by 32 pixels.
    site->SetExtenderProperty("Width", 3000);
    EXPECT_EQ(site->widget()->size(), QSize(32, 32));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(HolidayHost, CallsByDispatchIdentifier) {
    // The recorder lists the names the site reports, in order.
    testsupport::PropertyChangeRecorder changes(site);
    hd.lYear(2024);
    hd.lState(2);
    EXPECT_EQ(changes.keys, (QStringList{"lYear", "lState"}));
    // With state 2, the second argument 10 is the US Thanksgiving entry: November 28, 2024.
    EXPECT_EQ(hd.dtHoliday(-1, 10), D(2024, 11, 28));
    EXPECT_EQ(hd.sIsHoliday(D(2024, 11, 28)), "Thanksgiving Day");
    // Optional parameters left off the end, and passed as Missing.
    vb::Variant r = site->Invoke(0x60030003, com::InvokeKind::Method, {vb::Variant(5)});
    EXPECT_EQ(r.type(), vb::vbDate);
    // The single argument fills only the first optional parameter, a German index, so with
    // switching on the state moves to 1.
    EXPECT_EQ(r.toDate(), D(2024, 5, 1)); // switches to Germany
    EXPECT_EQ(hd.lState(), 1);
    r = site->Invoke(0x60030003, com::InvokeKind::Method, {vb::Variant::Missing(), vb::Variant(6)});
    // Missing leaves the first parameter out, so 6 is taken as a US index and returns July 4.
    EXPECT_EQ(r.toDate(), D(2024, 7, 4));
    // The by-reference year comes back filled in.
    vb::Long year = -1;
    // The fourth Thursday of November 2024 is the 28th. The year of -1 comes back as lYear.
    EXPECT_EQ(hd.dtOrdinaleWeekdayOfMonth(4, 4, 11, year), D(2024, 11, 28));
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(
        site->Invoke(0x60030007, com::InvokeKind::Method, {vb::Variant(1), vb::Variant(1), vb::Variant(9)})
            .toDate(),
        D(2024, 9, 2));
    // A function answers as a property get too, as late-bound callers may ask.
    vb::Variant d = vb::Variant::FromDate(D(2024, 3, 31));
    // Asked as a property get with the date as argument, it still returns the weekday number:
    // March 31, 2024 is a Sunday, 7.
    EXPECT_EQ(site->Invoke(0x60030008, com::InvokeKind::PropertyGet, {d}).toLong(), 7);
    // The private procedures' identifiers are not published.
    EXPECT_THROW(site->Invoke(0x60030006, com::InvokeKind::Method, {}), vb::Error);
    EXPECT_THROW(site->Invoke(0x60030009, com::InvokeKind::Method, {}), vb::Error);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(HolidayHost, RejectionsAreMessageBoxesNotErrors) {
    hd.lYear(2024);
    hd.lState(3);
    hd.lYear(-1);
    hd.lYear(10000);
    // Every rejection, including one through the proxy's method call, comes back as a normal
    // return, with a critical box and no exception.
    EXPECT_EQ(hd.dtHoliday(), D(2024, 1, 1));
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_EQ(rec.boxes[0].title, "Error in Holiday.Property Let lState(enumState As enumState)");
    EXPECT_EQ(rec.boxes[1].prompt, "You tried to calculte the legal holidays of a negative year number.");
    EXPECT_EQ(rec.boxes[2].prompt, "The legal holidays can only be calculated for the years 100 to "
                                   "9999.\r\nThe value will not be changed.");
    EXPECT_EQ(rec.boxes[3].prompt, "You requested the function dtHoliday with no parameters.\r\nExactly one "
                                   "parameter has to be stated.\r\nThe function will not be executed.");
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.buttons, ui::vbCritical);
    // None of the three refused setters changed the stored values.
    EXPECT_EQ(hd.lYear(), 2024);
    EXPECT_EQ(hd.lState(), 1);
}

TEST_F(HolidayHost, PropertyBagRoundTrip) {
    hd.lYear(1997);
    hd.lState(2);
    hd.bDynamicYearState(false);
    com::PropertyBag bag;
    site->Save(bag);
    // The bag keeps the keys in the order the control writes them.
    EXPECT_EQ(bag.keys(), (QStringList{"lYear", "lState", "bDynamicYearState"}));
    // Passing the bag at creation restores the saved state before the proxy reads it.
    auto again = com::CreateControl(HolidayProxy::progId, &host, &bag);
    HolidayProxy hd2(again);
    EXPECT_EQ(hd2.lYear(), 1997);
    EXPECT_EQ(hd2.lState(), 2);
    EXPECT_FALSE(hd2.bDynamicYearState());
    EXPECT_EQ(hd2.sIsHoliday(D(1997, 1, 20)), "Martin Luther King Jr.'s Birthday");
    // Even the defaults are always written.
    auto fresh = com::CreateControl(HolidayProxy::progId, &host);
    com::PropertyBag bag2;
    fresh->Save(bag2);
    EXPECT_EQ(bag2.keys().size(), 3);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(HolidayTypeInfo, HelpStringsAndEnumerations) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary(HolidayProxy::progId);
    EXPECT_EQ(lib.name, "Marvendi_Holiday");
    EXPECT_EQ(lib.help, "Marvendi Holiday");
    const com::ClassInfo* cls = lib.cls("uscHoliday");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->defaultInterface, "_uscHoliday");
    EXPECT_EQ(cls->eventInterface, "__uscHoliday");
    ASSERT_NE(lib.interface("__uscHoliday"), nullptr);
    // The event interface exists but declares no events.
    EXPECT_TRUE(lib.interface("__uscHoliday")->members.empty());
    const com::InterfaceInfo* itf = lib.interface("_uscHoliday");
    ASSERT_NE(itf, nullptr);
    EXPECT_EQ(
        itf->find(0x68030000, com::MemberKind::PropertyLet)->help,
        QString("Sets the year and implicitly calculates the corresponding dates for future method calls of "
                "the element.") +
            QChar(0x00A0));
    EXPECT_TRUE(itf->find("lState")->help.endsWith("in the correct language. "));
    EXPECT_TRUE(itf->find("bDynamicYearState")->help.startsWith("The attribute decides, if  the two"));
    EXPECT_EQ(
        itf->find("dtHoliday")->help,
        "Enables you to purposeful inquire the date of all kinds of legal holidays existing in the selected "
        "year and for the selected localization.\r\nFor both localizations 'USA' and 'Germany' the given up "
        "constants for the legal holidays have values from 1 to 11.");
    EXPECT_EQ(itf->find("lWhichWeekday")->help,
              "The method returns the weekday for a given date in a number code.");
    const com::MemberInfo* ord = itf->find(0x60030007);
    ASSERT_EQ(ord->params.size(), 4u);
    EXPECT_TRUE(ord->params[3].optional);
    // The fourth parameter is optional with default -1, which is why the calls above that pass -1
    // count as omitting it.
    EXPECT_EQ(ord->params[3].defaultValue, vb::Variant(-1));
    EXPECT_EQ(ord->params[1].type, "enumWeekday");
    const com::EnumInfo* us = lib.enumeration("enumUSLegalHolidays");
    ASSERT_NE(us, nullptr);
    ASSERT_EQ(us->members.size(), 11u);
    EXPECT_EQ(us->members[2].name, "US_InaugurationDay");
    // Entries are stored from index 0 while their values start at 1, so members[2] has value 3.
    EXPECT_EQ(us->members[2].value, 3);
    EXPECT_EQ(us->members[2].help, "US_InaugurationDay");
    EXPECT_EQ(lib.enumeration("enumWeekday")->members[6].name, "SUNDAY");
    // The ninth German member is the one the core tests expect on October 3.
    EXPECT_EQ(lib.enumeration("enumGermanLegalHolidays")->members[8].name, "GE_DayOfTheGermanUnification");
}
