/*
 * Tests the container that places controls on a host widget and talks to them: creating by program
 * or class identifier, calling members by dispatch id, events, ambient and extender properties,
 * saving to a property bag, change tracking, property pages, type information and the end of a
 * site. Each Container test gets a fresh host widget and recorder atop TempRegistry, creates
 * controls with com::CreateControl, and reaches them either through site->Invoke with raw ids or
 * through ProbeProxy. Failures arrive as vb::Error, which errorOf turns into a number to compare.
 */
#include "probe_fixture.h"
#include "platform/com/control.h"
#include "platform/com/events.h"
#include "platform/com/proxy.h"
#include "platform/ui/services.h"
#include "tests/support/propertyChangeRecorder.h"

#include <QFile>
#include <QLineEdit>
#include <QWidget>
#include <dlfcn.h>
#include <memory>

using com::InvokeKind;
using vb::Variant;

namespace {

// Dispatch ids of the probe's members; the tests invoke kValue and kItem as properties and the
// others as methods.
constexpr com::DispId kSum = 0x60030001, kTwice = 0x60030002, kOpt = 0x60030003, kFire = 0x60030004,
                      kAmbient = 0x60030005, kMoveTo = 0x60030006, kDims = 0x60030007, kEmbedded = 0x60030008,
                      kValue = 0x68030000, kItem = 0x68030001;

// Typed wrappers over Proxy's call, get and let, each naming its member by dispatch id; a
// default-constructed proxy has no site.
class ProbeProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    // All values go as one argument list, which the control's ParamArray parameter collects.
    double Sum(com::Args values) const { return call(kSum, std::move(values)).toDouble(); }
    // By reference: x is copied into a Variant cell, the control writes the cell, and the result
    // is copied back, so 21 becomes 42.
    void Twice(vb::Long& x) const {
        Variant cell = x;
        call(kTwice, {Variant::ByRef(cell)});
        x = cell.toLong();
    }
    vb::Long Value() const { return get(kValue).toLong(); }
    void Value(vb::Long v) const { let(kValue, v); }
    // The index travels as an extra argument to get and let, so Item(2) and Item(5) hold separate
    // texts.
    QString Item(vb::Long i) const { return get(kItem, {i}).toString(); }
    void Item(vb::Long i, const QString& s) const { let(kItem, s, {i}); }
};

// Gives the vb::Error number a call raises, or 0 when it returns; exceptions of other types pass
// through.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// Each test gets its own host widget, which parents the controls it creates.
class Container : public TempRegistry {
protected:
    QWidget host;
    ui::Recorder recorder;
};

} // namespace

TEST_F(Container, CreatesByProgramIdentifierOnTheHostsWidget) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->widget()->parentWidget(), &host);
    EXPECT_EQ(site->control().classInfo().name, "Probe");
    // The control's library is found in the program folder.
    EXPECT_EQ(QDir(site->control().libraryFolder()), QDir(vb::ProgramFolder()));
    // Identifiers compare without regard to case, and a class identifier works too.
    EXPECT_TRUE(com::CreateControl("marvendi_probe.PROBE", &host));
    EXPECT_TRUE(com::CreateControl("{0B5E0000-0000-4000-8000-000000000005}", &host));
}

TEST_F(Container, ArgumentsByReferenceOptionalAndParamArray) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    ProbeProxy p(site);
    // No values sum to 0; with True as -1 the list gives 1 + 2.5 + 3 - 1 = 5.5.
    EXPECT_EQ(p.Sum({}), 0);
    EXPECT_EQ(p.Sum({1, 2.5, "3", true}), 5.5); // every kind of value, True is -1

    vb::Long x = 21;
    p.Twice(x);
    EXPECT_EQ(x, 42);

    // Optional arguments: left off, Missing in the middle, or given.
    EXPECT_EQ(site->Invoke(kOpt, InvokeKind::Method, {}), Variant(507));
    EXPECT_EQ(site->Invoke(kOpt, InvokeKind::Method, {1}), Variant(107));
    EXPECT_EQ(site->Invoke(kOpt, InvokeKind::Method, {Variant::Missing(), 2}), Variant(502));
    EXPECT_EQ(site->Invoke(kOpt, InvokeKind::Method, {1, 2}), Variant(102));
    // Three arguments exceed kOpt's two parameters; kTwice's single parameter cannot be left off.
    EXPECT_EQ(errorOf([&] {
                  site->Invoke(kOpt, InvokeKind::Method, {1, 2, 3});
              }),
              vb::errWrongNumberOfArguments);
    EXPECT_EQ(errorOf([&] { site->Invoke(kTwice, InvokeKind::Method, {}); }), vb::errArgumentNotOptional);

    // Arrays of several dimensions passed as Variants, by reference.
    Variant matrix = vb::VariantArray(vb::vbDouble, {{0, 2}, {1, 4}});
    // The bounds of each dimension come back as text, 0 to 2 and 1 to 4; a plain number where an
    // array is wanted is a type mismatch.
    EXPECT_EQ(site->Invoke(kDims, InvokeKind::Method, {Variant::ByRef(matrix)}), Variant("(0,2)(1,4)"));
    EXPECT_EQ(errorOf([&] { site->Invoke(kDims, InvokeKind::Method, {5}); }), vb::errTypeMismatch);
}

TEST_F(Container, PropertiesIndexedPropertiesAndUnknownMembers) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    testsupport::PropertyChangeRecorder changes(site);
    ProbeProxy p(site);
    EXPECT_EQ(p.Value(), 10); // InitProperties of a new placement
    p.Value(33);
    EXPECT_EQ(p.Value(), 33);
    // The property change is recorded under its name, once for the single let.
    EXPECT_EQ(changes.keys, QStringList{"Value"});
    p.Item(2, "two");
    p.Item(5, "five");
    EXPECT_EQ(p.Item(2), "two");
    EXPECT_EQ(p.Item(5), "five");
    // A function can be read as a property, a property get called as a method.
    EXPECT_EQ(site->Invoke(kValue, InvokeKind::Method, {}), Variant(33));
    // An unknown id and a let on a method are both refused; a proxy without a site has no object
    // at all.
    EXPECT_EQ(errorOf([&] { site->Invoke(0x60039999, InvokeKind::Method, {}); }),
              vb::errObjectDoesNotSupport);
    EXPECT_EQ(errorOf([&] { site->Invoke(kSum, InvokeKind::PropertyLet, {1}); }),
              vb::errObjectDoesNotSupport);
    EXPECT_EQ(errorOf([] { ProbeProxy().Value(); }), vb::errObjectNotSet);
}

TEST_F(Container, NamesResolveCaseInsensitivelyExtenderFirst) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    // GetIDsOfNames reports an unknown name as kUnknownName rather than raising, and extender
    // names such as Left resolve as well; CallByName on an unknown name raises instead.
    EXPECT_EQ(site->GetIDsOfNames("value"), kValue);
    EXPECT_EQ(site->GetIDsOfNames("LEFT"), com::dispidExtLeft);
    EXPECT_EQ(site->GetIDsOfNames("NoSuchMember"), com::kUnknownName);
    com::CallByName(site, "Value", InvokeKind::PropertyLet, {12});
    EXPECT_EQ(com::CallByName(site, "VALUE", InvokeKind::PropertyGet), Variant(12));
    EXPECT_EQ(errorOf([&] { com::CallByName(site, "Nope", InvokeKind::Method); }),
              vb::errObjectDoesNotSupport);
}

TEST_F(Container, EventsAreSynchronousAndCanWriteByReferenceArguments) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    com::RecordingSink sink;
    site->Advise(&sink);
    // The event arrives before Invoke returns: id 1 with the argument 7 and Cancel False, and
    // Value keeps its initial 10.
    site->Invoke(kFire, InvokeKind::Method, {7});
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].id, 1);
    EXPECT_EQ(sink.events[0].args, (std::vector<Variant>{7, false}));
    EXPECT_EQ(ProbeProxy(site).Value(), 10);

    // The handler sets Cancel (by reference): the control sees it when the event returns.
    sink.onEvent = [](com::DispId, com::Args& a) { com::setArg(a, 1, true); };
    site->Invoke(kFire, InvokeKind::Method, {8});
    // With Cancel set to True by the handler, the control leaves Value at -1.
    EXPECT_EQ(ProbeProxy(site).Value(), -1);

    // Two sinks both hear it; a disconnected one no longer does.
    com::RecordingSink second;
    site->Advise(&second);
    site->Unadvise(&sink);
    // Unadvised, the first sink stays at its two events, while the second hears this one.
    site->Invoke(kFire, InvokeKind::Method, {9});
    EXPECT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(second.of(1).size(), 1u);
}

TEST_F(Container, AmbientPropertiesReachTheControlBeforeItsProperties) {
    auto runtime = com::CreateControl("Marvendi_Probe.Probe", &host);
    // Without an Ambient the control reports "True Twip"; the Ambient given replaces both values.
    EXPECT_EQ(runtime->Invoke(kAmbient, InvokeKind::Method, {}), Variant("True Twip"));
    auto design = com::CreateControl("Marvendi_Probe.Probe", &host, nullptr, com::Ambient{false, "Pixel"});
    EXPECT_EQ(design->Invoke(kAmbient, InvokeKind::Method, {}), Variant("False Pixel"));
}

TEST_F(Container, ExtenderPositionInTheContainersScaleUnits) {
    auto twips = com::CreateControl("Marvendi_Probe.Probe", &host);
    twips->SetExtenderProperty("Width", 1500);
    twips->SetExtenderProperty("Height", 300);
    // At 15 twips to a pixel, Left 150 and Top 45 give 10 and 3 pixels, and Width 1500 and Height
    // 300 give 100 and 20.
    twips->Invoke(kMoveTo, InvokeKind::Method, {150, 45}); // the control moves itself
    EXPECT_EQ(twips->widget()->geometry(), QRect(10, 3, 100, 20));
    EXPECT_EQ(twips->ExtenderProperty("Left"), Variant(150.0f));
    EXPECT_EQ(twips->Invoke(com::dispidExtWidth, InvokeKind::PropertyGet, {}), Variant(1500.0f));

    auto pixels = com::CreateControl("Marvendi_Probe.Probe", &host, nullptr, com::Ambient{true, "Pixel"});
    // Letting the extender's Left by dispatch id moves the widget; in pixel units 7 stays 7.
    pixels->Invoke(com::dispidExtLeft, InvokeKind::PropertyLet, {7});
    EXPECT_EQ(pixels->widget()->x(), 7);
    pixels->SetExtenderProperty("Visible", false);
    EXPECT_EQ(pixels->ExtenderProperty("Visible"), Variant(false));
    pixels->SetExtenderProperty("Name", "pvnPlanet");
    EXPECT_EQ(pixels->ExtenderProperty("Name"), Variant("pvnPlanet"));
    // Tag is not among the extender properties, so reading it fails.
    EXPECT_EQ(errorOf([&] { pixels->ExtenderProperty("Tag"); }), vb::errObjectDoesNotSupport);
}

TEST_F(Container, PropertyBagRoundTripWithDefaults) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    com::PropertyBag bag;
    site->Save(bag);
    EXPECT_TRUE(bag.isEmpty()); // the default is not stored
    ProbeProxy(site).Value(77);
    site->Save(bag);
    EXPECT_EQ(bag.ReadProperty("Value"), Variant(77));
    auto loaded = com::CreateControl("Marvendi_Probe.Probe", &host, &bag);
    EXPECT_EQ(ProbeProxy(loaded).Value(), 77);
    // Properties read from the bag count as no change.
    EXPECT_FALSE(loaded->dirty());
    EXPECT_TRUE(loaded->changedProperties().isEmpty());
    ProbeProxy(site).Value(10);
    site->Save(bag);
    EXPECT_FALSE(bag.contains("Value")); // back at the default: removed
}

TEST_F(Container, ChangesCountUntilTheNextSaveEachPropertyOnce) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    ProbeProxy p(site);
    EXPECT_FALSE(site->dirty());
    EXPECT_TRUE(site->changedProperties().isEmpty());
    {
        testsupport::PropertyChangeRecorder outer(site);
        {
            testsupport::PropertyChangeRecorder inner(site); // hands every key on to outer
            for (int i = 0; i < 1000; ++i)
                p.Value(i);
            // Every one of the 1000 lets reaches both recorders, inner handing its keys on to
            // outer.
            EXPECT_EQ(inner.keys.size(), 1000);
        }
        EXPECT_EQ(outer.keys.size(), 1000);
        EXPECT_TRUE(site->dirty());
        // The control itself lists each changed property once, however often it changed.
        EXPECT_EQ(site->changedProperties(), QStringList{"Value"});

        com::PropertyBag bag;
        // Saving clears dirty and the changed list, yet the recorder keeps counting: the next let
        // makes 1001.
        site->Save(bag);
        EXPECT_FALSE(site->dirty());
        EXPECT_TRUE(site->changedProperties().isEmpty());
        p.Value(3);
        EXPECT_TRUE(site->dirty());
        EXPECT_EQ(site->changedProperties(), QStringList{"Value"});
        EXPECT_EQ(outer.keys.size(), 1001);
    }
    p.Value(4); // no recorder left

    // A recorder may outlive the control it listened to.
    auto other = com::CreateControl("Marvendi_Probe.Probe", &host);
    // The control is released before its recorder, which must then end without it.
    auto late = std::make_unique<testsupport::PropertyChangeRecorder>(other);
    ProbeProxy(other).Value(1);
    EXPECT_EQ(late->keys, QStringList{"Value"});
    other.reset();
    late.reset();
}

// What records every property change is test support: the library the game and the
// controls load carries none of it.
TEST(PlatformLibrary, CarriesNoRecorderOfPropertyChanges) {
    Dl_info info{};
    // dladdr finds the file of the shared library holding com::PlaceControl, whose bytes are then
    // searched for the recorder's class name.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&com::PlaceControl), &info), 0);
    QFile library(QString::fromLocal8Bit(info.dli_fname));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << info.dli_fname;
    EXPECT_FALSE(library.readAll().contains("PropertyChangeRecorder")) << info.dli_fname;
}

TEST(PropertyBag, ReadsWithDefaultWritesWithDefault) {
    com::PropertyBag bag;
    EXPECT_EQ(bag.ReadProperty("x", 5), Variant(5));
    EXPECT_EQ(bag.ReadProperty("x"), Variant());
    // The default compares by value, not by type: a 16-bit 5 equals the default 5 and is not
    // stored.
    bag.WriteProperty("x", std::int16_t(5), 5); // same number, other type: still the default
    EXPECT_FALSE(bag.contains("x"));
    bag.WriteProperty("b", false, false);
    EXPECT_FALSE(bag.contains("b"));
    bag.WriteProperty("b", false); // no default: always written
    // Only b, written without a default, and t, differing from its default, end up in the bag.
    bag.WriteProperty("s", "", "");
    bag.WriteProperty("t", "a", "b");
    EXPECT_EQ(bag.keys(), (QStringList{"b", "t"}));
    // A stored value wins over the default given to the read.
    EXPECT_EQ(bag.ReadProperty("b", true), Variant(false));
}

TEST_F(Container, PropertyPageReachesTheSelectedControlByName) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    auto other = com::CreateControl("Marvendi_Probe.Probe", &host);
    auto page = com::CreatePropertyPage("Marvendi_Probe.pProbe", &host);
    ASSERT_TRUE(page);
    auto* edit = qobject_cast<QLineEdit*>(page->widget());
    ASSERT_TRUE(edit);
    page->setSelectedControls({site, other});
    // The page shows the first selected control's Value, 10.
    EXPECT_EQ(edit->text(), "10");
    EXPECT_FALSE(page->changed());
    edit->setText("55");
    // setText does not emit textEdited, so the signal is emitted by hand to make the page count as
    // changed.
    emit edit->textEdited("55");
    EXPECT_TRUE(page->changed());
    // Applying writes to the first control only and clears changed.
    page->apply();
    EXPECT_FALSE(page->changed());
    EXPECT_EQ(ProbeProxy(site).Value(), 55);
    EXPECT_EQ(ProbeProxy(other).Value(), 10); // only the first selected control
    // A control is no property page and the other way round.
    EXPECT_EQ(errorOf([&] { com::CreatePropertyPage("Marvendi_Probe.Probe", &host); }),
              vb::errCannotCreateObject);
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Probe.pProbe", &host); }),
              vb::errCannotCreateObject);
}

TEST_F(Container, AControlEmbedsAnotherByProgramIdentifier) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    // The embedded control answers as an Integer, 3, and its widget is the outer widget's only
    // direct child.
    EXPECT_EQ(site->Invoke(kEmbedded, InvokeKind::Method, {}), Variant(std::int16_t(3)));
    // The embedded control's widget lives on the outer control's widget.
    const auto children = site->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.size(), 1);
}

TEST_F(Container, TypeInformationReadBack) {
    const com::TypeLibrary& lib = com::LoadTypeLibrary("Marvendi_Probe.Probe");
    EXPECT_EQ(lib.name, "Marvendi_Probe");
    EXPECT_EQ(lib.help, "Marvendi Probe");
    const com::InterfaceInfo* i = lib.interface("_Probe");
    ASSERT_TRUE(i);
    const com::MemberInfo* opt = i->find(kOpt);
    ASSERT_TRUE(opt);
    EXPECT_EQ(opt->kind, com::MemberKind::Function);
    ASSERT_EQ(opt->params.size(), 2u);
    // These parameter details are what makes kOpt default its arguments as above.
    EXPECT_TRUE(opt->params[0].optional);
    EXPECT_TRUE(opt->params[0].byRef);
    EXPECT_FALSE(opt->params[1].byRef);
    EXPECT_EQ(opt->params[1].defaultValue, Variant(7));
    EXPECT_TRUE(i->find(kSum)->params[0].paramArray);
    EXPECT_EQ(i->find(kValue, com::MemberKind::PropertyLet)->params[0].name, "vData");
    EXPECT_EQ(i->find(kValue, com::MemberKind::PropertyGet)->resultType, "Long");
    EXPECT_EQ(lib.interface("__Probe")->find("fired")->params[1].name, "Cancel");
    EXPECT_EQ(lib.cls("Probe")->propertyPages, QStringList{"pProbe"});
    EXPECT_TRUE(lib.cls("pProbe")->propertyPage);
    EXPECT_EQ(lib.enumeration("enumProbe")->members[0].value, 1);
    // The placed control answers with the same information.
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    // The placed control hands back the very interface record loaded from the library.
    EXPECT_EQ(site->interfaceInfo(), i);
}

TEST_F(Container, ReleasingTheSiteEndsTheControlAndItsWidget) {
    auto site = com::CreateControl("Marvendi_Probe.Probe", &host);
    QPointer<QWidget> w = site->widget();
    ASSERT_TRUE(w);
    // Releasing the last reference to the site deletes the widget, which the QPointer sees as
    // null.
    site.reset();
    EXPECT_FALSE(w);
    // A host widget deleted first takes the control's widget with it; the site copes.
    auto* parent = new QWidget;
    auto orphan = com::CreateControl("Marvendi_Probe.Probe", parent);
    // Deleting the host deletes the control's widget too; the site then reports no widget,
    // extender properties need one and raise, while dispatch calls still reach the control.
    delete parent;
    EXPECT_EQ(orphan->widget(), nullptr);
    EXPECT_EQ(errorOf([&] { orphan->ExtenderProperty("Left"); }), vb::errObjectNotSet);
    ProbeProxy(orphan).Value(3); // calls that need no widget still work
    EXPECT_EQ(ProbeProxy(orphan).Value(), 3);
}
