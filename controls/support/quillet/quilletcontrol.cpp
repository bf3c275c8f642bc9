/*
 * Connects the Quillet widget to the host's dispatch layer. makeLibrary describes each property as
 * a Get and a Let member of _Quillet, together with the class and property page entries. table
 * maps each dispatch identifier to the matching Quillet getter or setter, so an Invoke on
 * QuilletControl ends in the core widget. ReadProperties and WriteProperties bridge the property
 * bag to the core's reader and writer, and SelectedControl lets the page reach a selected control
 * by property name.
 */
#include "controls/support/quillet/quilletcontrol.h"

#include "platform/com/dispatch.h"

namespace quillet {

namespace {

com::TypeLibrary makeLibrary() {
    using namespace com;
    const QString kLong = QStringLiteral("Long");
    struct Prop {
        const char* name;
        DispId id;
        const char* help;
        bool byVal;
    };
    const Prop props[] = {
        {"lValue", dispLValue,
         "Actual value selected within Quillet. The value has to lie between lMinValue and lMaxValue.", true},
        {"lMaxValue", dispLMaxValue, "greatest long number allowed for input", true},
        {"lMinValue", dispLMinValue, "smallest long number allowed for input", true},
        {"lScrollingDifference", dispLScrollingDifference,
         "number advance and/or decrease by durable pressing of one of the two buttons", true},
        {"lFontSize", dispLFontSize, "", false},
    };
    std::vector<MemberInfo> members;
    for (const Prop& p : props) {
        const QString name = QString::fromLatin1(p.name);
        const QString help = QString::fromLatin1(p.help);
        members.push_back(PropertyGet(name, p.id, kLong, help));
        // Only lValue's Let parameter is named vData. lFontSize is the one property whose Let
        // takes its value by reference rather than ByVal, matching the proxy's by-reference call.
        const QString valueName = p.id == dispLValue ? QStringLiteral("vData") : QString();
        members.push_back(
            PropertyLet(name, p.id, {p.byVal ? ByVal(valueName, kLong) : Param(valueName, kLong)}, help));
    }
    return Library(
        QStringLiteral("Marvendi_Quillet"), QStringLiteral("Marvendi Quillet"),
        QStringLiteral("{7A2D3B50-4C8E-4F32-8B66-1E5F8C7D2201}"),
        {Interface(QStringLiteral("_Quillet"), QStringLiteral("{7A2D3B51-4C8E-4F32-8B66-1E5F8C7D2201}"),
                   std::move(members)),
         EventInterface(QStringLiteral("__Quillet"), QStringLiteral("{7A2D3B52-4C8E-4F32-8B66-1E5F8C7D2201}"),
                        {}),
         Interface(QStringLiteral("_pQuillet"), QStringLiteral("{7A2D3B53-4C8E-4F32-8B66-1E5F8C7D2201}"),
                   {})},
        {CoClass(QStringLiteral("Quillet"), QStringLiteral("{7A2D3B54-4C8E-4F32-8B66-1E5F8C7D2201}"),
                 QStringLiteral("_Quillet"), QStringLiteral("__Quillet"), {QStringLiteral("pQuillet")}),
         PropertyPageClass(QStringLiteral("pQuillet"),
                           QStringLiteral("{7A2D3B55-4C8E-4F32-8B66-1E5F8C7D2201}"),
                           QStringLiteral("_pQuillet"))});
}

using Table = com::DispatchTable<QuilletControl>;

// A Long property: Get and Let with the value as the one argument.
Table& longProperty(Table& t, com::DispId id, int (Quillet::*get)() const, void (Quillet::*set)(int)) {
    return t
        .get(id,
             [get](QuilletControl& c, com::Args& a) {
                 // A Get takes no arguments and a Let exactly one, and checkArgs checks those
                 // counts before the core is touched.
                 com::checkArgs(a, 0, 0);
                 return vb::Variant(static_cast<std::int32_t>((c.core().*get)()));
             })
        .let(id, [set](QuilletControl& c, com::Args& a) {
            com::checkArgs(a, 1, 1);
            (c.core().*set)(com::arg(a, 0).toLong());
            return vb::Variant();
        });
}

const Table& table() {
    // Built once, on first use, by a function-local static and shared by every control.
    static const Table t = [] {
        Table t;
        longProperty(t, dispLValue, &Quillet::lValue, &Quillet::setLValue);
        longProperty(t, dispLMaxValue, &Quillet::lMaxValue, &Quillet::setLMaxValue);
        longProperty(t, dispLMinValue, &Quillet::lMinValue, &Quillet::setLMinValue);
        longProperty(t, dispLScrollingDifference, &Quillet::lScrollingDifference,
                     &Quillet::setLScrollingDifference);
        longProperty(t, dispLFontSize, &Quillet::lFontSize, &Quillet::setLFontSize);
        return t;
    }();
    return t;
}

} // namespace

const com::TypeLibrary& typeLibrary() {
    static const com::TypeLibrary lib = makeLibrary();
    return lib;
}

QuilletControl::QuilletControl(QWidget* parent)
    : com::Control(typeLibrary(), QStringLiteral("Quillet")), core_(new Quillet(parent)) {
    core_->resize(80, 24);
    setWidget(core_);
    // Each setter's report becomes the control's PropertyChanged under the same name.
    core_->onPropertyChanged = [this](const QString& key) { PropertyChanged(key); };
}

QuilletControl::~QuilletControl() {
    // The callback is cleared before terminate so that nothing from the core calls back into this
    // object while it is being destroyed.
    if (core_) {
        core_->onPropertyChanged = nullptr;
        core_->terminate();
    }
}

vb::Variant QuilletControl::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    return table().invoke(*this, id, kind, args);
}

void QuilletControl::ReadProperties(const com::PropertyBag& bag) {
    // Loading restores the host's saved state: nothing to report as changed.
    auto report = std::move(core_->onPropertyChanged);
    core_->onPropertyChanged = nullptr;
    core_->readProperties([&bag](const QString& key, const QVariant& def) -> QVariant {
        // The core's default goes to the bag as a Long, and the result comes back as a 32-bit int
        // for readProperties to call toInt on.
        return static_cast<std::int32_t>(bag.ReadProperty(key, vb::Variant(def.toInt())).toLong());
    });
    core_->onPropertyChanged = std::move(report);
}

void QuilletControl::WriteProperties(com::PropertyBag& bag) {
    core_->writeProperties([&bag](const QString& key, const QVariant& value, const QVariant& def) {
        bag.WriteProperty(key, vb::Variant(value.toInt()), vb::Variant(def.toInt()));
    });
}

QVariant SelectedControl::get(const QString& name) {
    // Values reach the page as text for its boxes, and the page's number goes back as a Long
    // variant.
    return com::CallByName(object, name, com::InvokeKind::PropertyGet).toString();
}

void SelectedControl::let(const QString& name, const QVariant& value) {
    com::CallByName(object, name, com::InvokeKind::PropertyLet, {vb::Variant(value.toInt())});
}

QuilletPage::QuilletPage(QWidget* parent)
    : WidgetPropertyPage(typeLibrary(), QStringLiteral("pQuillet"), parent) {}

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    // Any other class name gives nullptr.
    if (className == QLatin1String("Quillet"))
        return new QuilletControl(parent);
    if (className == QLatin1String("pQuillet"))
        return new QuilletPage(parent);
    return nullptr;
}

} // namespace quillet
