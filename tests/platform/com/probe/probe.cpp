// A probe control for the container's tests: ParamArray, by-reference and optional
// arguments, indexed properties, events with a by-reference argument, ambient and
// extender properties, the property bag, an embedded control and a property page.
#include "platform/com/entry.h"
#include "platform/ui/services.h"

#include <QLineEdit>
#include <map>

namespace probe {

// These ids are how Invoke finds each handler, so each must match the id given to the same member
// in typeLibrary. dispidFired numbers the event in the event interface, not a method of _Probe.
enum : com::DispId {
    dispidSum = 0x60030001,
    dispidTwice = 0x60030002,
    dispidOpt = 0x60030003,
    dispidFire = 0x60030004,
    dispidAmbient = 0x60030005,
    dispidMoveTo = 0x60030006,
    dispidDims = 0x60030007,
    dispidEmbedded = 0x60030008,
    dispidValue = 0x68030000,
    dispidItem = 0x68030001,
    dispidFired = 1,
};

const com::TypeLibrary& typeLibrary() {
    using namespace com;
    // The function-local static is built once, on first use, and every Probe and PProbe shares it.
    // The Fired event's by-reference Cancel parameter is what Fire relies on, and Item's getter
    // and letter both take the index first.
    static const TypeLibrary lib = Library(
        "Marvendi_Probe", "Marvendi Probe", "{0B5E0000-0000-4000-8000-000000000001}",
        {Interface("_Probe", "{0B5E0000-0000-4000-8000-000000000002}",
                   {Function("Sum", dispidSum, {ParamArray("vData")}, "Double", "Adds up."),
                    Sub("Twice", dispidTwice, {Param("x", "Long")}, "Doubles x."),
                    Function("Opt", dispidOpt, {Optional("a", "Long", 5), Optional("b", "Long", 7, false)},
                             "Long", "a * 100 + b"),
                    Sub("Fire", dispidFire, {ByVal("n", "Long")}, "Raises Fired."),
                    Function("Ambient", dispidAmbient, {}, "String", ""),
                    Sub("MoveTo", dispidMoveTo, {ByVal("x", "Single"), ByVal("y", "Single")}, ""),
                    Function("Dims", dispidDims, {Param("v", "Variant")}, "String", ""),
                    Function("Embedded", dispidEmbedded, {}, "Long", ""),
                    PropertyGet("Value", dispidValue, "Long", "The value."),
                    PropertyLet("Value", dispidValue, {ByVal("vData", "Long")}, "The value."),
                    PropertyGet("Item", dispidItem, "String", "", {ByVal("i", "Long")}),
                    PropertyLet("Item", dispidItem, {ByVal("i", "Long"), ByVal("", "String")}, "")}),
         EventInterface(
             "__Probe", "{0B5E0000-0000-4000-8000-000000000003}",
             {Event("Fired", dispidFired, {ByVal("n", "Long"), Param("Cancel", "Boolean")}, "Fired.")}),
         Interface("_pProbe", "{0B5E0000-0000-4000-8000-000000000004}", {})},
        {CoClass("Probe", "{0B5E0000-0000-4000-8000-000000000005}", "_Probe", "__Probe", {"pProbe"}),
         PropertyPageClass("pProbe", "{0B5E0000-0000-4000-8000-000000000006}", "_pProbe")},
        {Enum("enumProbe", {EnumValue("PROBE_ONE", 1, "PROBE_ONE")})});
    return lib;
}

class Probe : public com::Control {
public:
    // The widget is created as a child of the host's parent widget. value_ stays 0 until
    // InitProperties or ReadProperties runs.
    explicit Probe(QWidget* parent) : com::Control(typeLibrary(), "Probe") { setWidget(new QWidget(parent)); }
    // Dropping the embedded site here releases the embedded control while this Probe still exists.
    ~Probe() override {
        if (embedded_)
            embedded_.reset();
    }

    void InitProperties() override { value_ = 10; }
    // A bag without Value gives the default 10, which is the same value InitProperties sets.
    void ReadProperties(const com::PropertyBag& bag) override {
        value_ = bag.ReadProperty("Value", 10).toLong();
    }
    // The default passed here is 10, the same as InitProperties and ReadProperties.
    void WriteProperties(com::PropertyBag& bag) override { bag.WriteProperty("Value", value_, 10); }

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override {
        using T = com::DispatchTable<Probe>;
        // The table is static, so it is built on the first Invoke and shared by all instances.
        // Each lambda gets the instance as a parameter, which is why none of them captures
        // anything.
        static const T table =
            T().method(dispidSum,
                       [](Probe&, com::Args& a) {
                           // Sum converts each argument to Double and adds it, so Sum(1, "2.5")
                           // gives 3.5, and a call with no arguments gives 0.
                           com::checkArgs(a, 0, -1);
                           double s = 0;
                           for (std::size_t i = 0; i < a.size(); ++i)
                               s += com::arg(a, i).toDouble();
                           return vb::Variant(s);
                       })
                .method(dispidTwice,
                        [](Probe&, com::Args& a) {
                            com::checkArgs(a, 1, 1);
                            // The doubled value is written back into argument 0, so a caller that
                            // passes a variable by reference sees, for example, 21 become 42.
                            com::setArg(a, 0, vb::Long(com::arg(a, 0).toLong() * 2));
                            return vb::Variant();
                        })
                .method(dispidOpt,
                        [](Probe&, com::Args& a) {
                            com::checkArgs(a, 0, 2);
                            // A missing argument falls back to the same defaults the type library
                            // declares. Opt(, 3) gives 5 * 100 + 3 = 503, and Opt() gives 507.
                            const int x = com::argOr(a, 0, 5).toLong(), y = com::argOr(a, 1, 7).toLong();
                            return vb::Variant(x * 100 + y);
                        })
                .method(dispidFire,
                        [](Probe& p, com::Args& a) {
                            com::checkArgs(a, 1, 1);
                            // The local cancel is passed by reference, so a Fired handler that
                            // sets Cancel to True writes this variable. Fire then reads it and
                            // marks value_ as -1.
                            vb::Variant cancel = false;
                            p.RaiseEvent(dispidFired, {com::arg(a, 0).toLong(), vb::Variant::ByRef(cancel)});
                            if (cancel.toBool())
                                p.value_ = -1;
                            return vb::Variant();
                        })
                .method(dispidAmbient,
                        [](Probe& p, com::Args&) {
                            // The result is the user-mode flag as True or False, a space, and then
                            // the container's scale units.
                            return vb::Variant(QStringLiteral("%1 %2")
                                                   .arg(p.AmbientUserMode() ? "True" : "False")
                                                   .arg(p.AmbientScaleUnits()));
                        })
                .method(dispidMoveTo,
                        [](Probe& p, com::Args& a) {
                            // The two Variants are stored on the extender as they are, with no
                            // conversion.
                            p.SetExtender("Left", com::arg(a, 0));
                            p.SetExtender("Top", com::arg(a, 1));
                            return vb::Variant();
                        })
                .method(dispidDims,
                        [](Probe&, com::Args& a) {
                            // array() raises a type mismatch when the argument is not an array.
                            // With bounds 0 To 2 and 1 To 4 the result is "(0,2)(1,4)".
                            const vb::VariantArray& arr = com::arg(a, 0).array();
                            QString s;
                            for (int d = 1; d <= arr.dimensions(); ++d)
                                s += QStringLiteral("(%1,%2)").arg(arr.LBound(d)).arg(arr.UBound(d));
                            return vb::Variant(s);
                        })
                .method(dispidEmbedded,
                        [](Probe& p, com::Args&) {
                            // The embedded control is parented to this control's widget. It
                            // inherits the user-mode ambient, but its scale units are always
                            // Pixel. Each call replaces the site held from the previous call.
                            p.embedded_ =
                                com::CreateControl("Marvendi_Subclassing.Subclassing", p.widget(), nullptr,
                                                   com::Ambient{p.AmbientUserMode(), "Pixel"});
                            // A single Long argument is passed to the embedded control's method,
                            // and whatever it returns goes back to the caller.
                            com::Args a{vb::Variant(3 * 65536 + 5)};
                            return p.embedded_->Invoke(0x60030001, com::InvokeKind::Method, a);
                        })
                .get(dispidValue, [](Probe& p, com::Args&) { return vb::Variant(p.value_); })
                .let(dispidValue,
                     [](Probe& p, com::Args& a) {
                         com::checkArgs(a, 1, 1);
                         p.value_ = com::arg(a, 0).toLong();
                         // The container is notified after the new value is stored.
                         p.PropertyChanged("Value");
                         return vb::Variant();
                     })
                .get(dispidItem,
                     [](Probe& p, com::Args& a) {
                         com::checkArgs(a, 1, 1);
                         // An index that was never set reads as an empty string, and operator[]
                         // also inserts that index into items_.
                         return vb::Variant(p.items_[com::arg(a, 0).toLong()]);
                     })
                .let(dispidItem, [](Probe& p, com::Args& a) {
                    com::checkArgs(a, 2, 2);
                    // The index comes first and the value second, which matches the PropertyLet
                    // declaration.
                    p.items_[com::arg(a, 0).toLong()] = com::arg(a, 1).toString();
                    return vb::Variant();
                });
        return table.invoke(*this, id, kind, args);
    }

private:
    vb::Long value_ = 0;
    std::map<int, QString> items_;
    std::shared_ptr<com::ControlSite> embedded_;
};

class PProbe : public com::PropertyPage {
public:
    explicit PProbe(QWidget* parent) : com::PropertyPage(typeLibrary(), "pProbe") {
        edit_ = new QLineEdit(parent);
        setWidget(edit_);
        // textEdited fires only on user edits, so the setText in SelectionChanged does not mark
        // the page as changed.
        QObject::connect(edit_, &QLineEdit::textEdited, [this] { setChanged(true); });
    }

protected:
    void SelectionChanged() override {
        // Only the first selected control is read.
        edit_->setText(
            com::CallByName(SelectedControls().at(0), "value", com::InvokeKind::PropertyGet).toString());
    }
    void ApplyChanges() override {
        // The text is sent as a String. The Value letter converts it with toLong, so "12" is
        // stored as 12.
        com::CallByName(SelectedControls().at(0), "Value", com::InvokeKind::PropertyLet, {edit_->text()});
    }

public:
    QLineEdit* edit_;
};

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    // Only the two class names in the type library are recognised. Any other name returns nullptr.
    if (className == QLatin1String("Probe"))
        return new Probe(parent);
    if (className == QLatin1String("pProbe"))
        return new PProbe(parent);
    return nullptr;
}

} // namespace probe

ZARNITH_CONTROL_LIBRARY(probe::typeLibrary, probe::createInstance)
