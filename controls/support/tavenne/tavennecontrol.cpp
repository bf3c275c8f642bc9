/*
 * Exposes the Tavenne core to a host through dispatch. makeLibrary describes the _Tavenne
 * interface, an event interface with no events and the coclass joining them. table() maps each
 * dispatch id and invocation kind to a lambda that checks the argument count, converts the
 * arguments and calls the core. TavenneControl owns the core widget through a guarded pointer,
 * forwards property initialisation, loading and saving to it, and passes the core's
 * property-change notices on to the host. VariantMatrix lets Assign hand a Variant argument to the
 * core as an ArrayArgument, and createInstance builds the control by class name.
 */
#include "controls/support/tavenne/tavennecontrol.h"

#include "platform/com/dispatch.h"

namespace tavenne {

namespace {

// lTwipsWidth appears twice with the same dispatch id, once as a get and once as a let; the
// invocation kind tells them apart, and both share widthHelp.
com::TypeLibrary makeLibrary() {
    using namespace com;
    const QString kLong = QStringLiteral("Long");
    const QString kDouble = QStringLiteral("Double");
    const QString widthHelp = QStringLiteral(
        "Determines the width of the columns of the MSFlexGrid component the matrix content is showed with.");
    // Each entry names a member with the dispatch id that table() registers a handler for. Assign
    // is the only member whose parameter is declared as a Variant, which is what lets it carry an
    // array.
    std::vector<MemberInfo> members = {
        Sub(QStringLiteral("Show"), dispShow, {},
            QStringLiteral(
                "Shows the matrix content while program execution or in debugging mode of an integrated "
                "development environment.")),
        Sub(QStringLiteral("SetadMatrix"), dispSetadMatrix,
            {ByVal(QStringLiteral("lRow"), kLong), ByVal(QStringLiteral("lColumn"), kLong),
             ByVal(QStringLiteral("dData"), kDouble)},
            QStringLiteral(
                "The method allows the manipulation of single values of the matrix stored within Tavenne "
                "after an assignment was performed by a call of the method Assign.")),
        Function(QStringLiteral("adMatrix"), dispAdMatrix,
                 {ByVal(QStringLiteral("lRow"), kLong), ByVal(QStringLiteral("lColumn"), kLong)}, kDouble,
                 QStringLiteral(
                     "The method allows the read out of single values of the matrix stored within Tavenne "
                     "after an assignment was performed by a call of the method Assign.")),
        PropertyGet(QStringLiteral("lTwipsWidth"), dispLTwipsWidth, kLong, widthHelp),
        PropertyLet(QStringLiteral("lTwipsWidth"), dispLTwipsWidth, {ByVal(QStringLiteral("lData"), kLong)},
                    widthHelp),
        Sub(QStringLiteral("Assign"), dispAssign,
            {Param(QStringLiteral("adMatrix"), QStringLiteral("Variant"))},
            QStringLiteral("Assigns a matrix to the component.")),
    };
    return Library(
        QStringLiteral("Marvendi_Tavenne"), QStringLiteral("Marvendi Tavenne"),
        QStringLiteral("{8B3E4C60-5D9F-4A43-9C77-2F6A9D8E3301}"),
        {Interface(QStringLiteral("_Tavenne"), QStringLiteral("{8B3E4C61-5D9F-4A43-9C77-2F6A9D8E3301}"),
                   std::move(members)),
         EventInterface(QStringLiteral("__Tavenne"), QStringLiteral("{8B3E4C62-5D9F-4A43-9C77-2F6A9D8E3301}"),
                        {})},
        {CoClass(QStringLiteral("Tavenne"), QStringLiteral("{8B3E4C63-5D9F-4A43-9C77-2F6A9D8E3301}"),
                 QStringLiteral("_Tavenne"), QStringLiteral("__Tavenne"))});
}

// A Variant argument as the core reads it.
class VariantMatrix : public ArrayArgument {
public:
    explicit VariantMatrix(const vb::Variant& v) : v_(v) {}
    bool isArray() const override { return v_.isArray(); }
    int lowerBound(int d) const override { return v_.array().LBound(d); }
    int upperBound(int d) const override { return v_.array().UBound(d); }
    // A string element comes back as text and a numeric one as a double. Any other kind raises a
    // type-mismatch error instead of returning.
    QVariant element(int i, int j) const override {
        const vb::Variant& e = v_.array()(i, j).value();
        if (e.isString())
            return e.toString();
        if (e.isNumeric())
            return e.toDouble();
        vb::raise(vb::errTypeMismatch);
    }

private:
    const vb::Variant& v_;
};

using Table = com::DispatchTable<TavenneControl>;

// The static table is built on the first call only. Each handler starts with checkArgs(minimum,
// maximum), for example (3, 3) for SetadMatrix, so a wrong argument count is rejected before any
// conversion.
const Table& table() {
    using com::arg;
    static const Table t =
        Table()
            .method(dispShow,
                    [](TavenneControl& c, com::Args& a) {
                        com::checkArgs(a, 0, 0);
                        c.core().Show();
                        return vb::Variant();
                    })
            .method(dispSetadMatrix,
                    [](TavenneControl& c, com::Args& a) {
                        com::checkArgs(a, 3, 3);
                        c.core().SetadMatrix(arg(a, 0).toLong(), arg(a, 1).toLong(), arg(a, 2).toDouble());
                        return vb::Variant();
                    })
            .method(dispAdMatrix,
                    [](TavenneControl& c, com::Args& a) {
                        com::checkArgs(a, 2, 2);
                        return vb::Variant(c.core().adMatrix(arg(a, 0).toLong(), arg(a, 1).toLong()));
                    })
            .get(dispLTwipsWidth,
                 [](TavenneControl& c, com::Args& a) {
                     com::checkArgs(a, 0, 0);
                     // The cast to 32 bits makes the Variant carry a Long, matching the kLong type
                     // declared for the getter.
                     return vb::Variant(static_cast<std::int32_t>(c.core().lTwipsWidth()));
                 })
            .let(dispLTwipsWidth,
                 [](TavenneControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     c.core().setLTwipsWidth(arg(a, 0).toLong());
                     return vb::Variant();
                 })
            .method(dispAssign, [](TavenneControl& c, com::Args& a) {
                com::checkArgs(a, 1, 1);
                // The temporary VariantMatrix lives until the end of the full expression, so its
                // reference to the argument stays valid for the whole of Assign.
                c.core().Assign(VariantMatrix(arg(a, 0)));
                return vb::Variant();
            });
    return t;
}

} // namespace

const com::TypeLibrary& typeLibrary() {
    // A single library serves every instance; the same object is passed to each control's base
    // constructor.
    static const com::TypeLibrary lib = makeLibrary();
    return lib;
}

// The core gets the host's parent, becomes the control's widget, and reports property changes
// through a lambda that captures this.
TavenneControl::TavenneControl(QWidget* parent)
    : com::Control(typeLibrary(), QStringLiteral("Tavenne")), core_(new Tavenne(parent)) {
    setWidget(core_);
    core_->onPropertyChanged = [this](const QString& key) { PropertyChanged(key); };
}

// core_ is a QPointer, so it is null if the parent has already destroyed the widget. Otherwise the
// callback is cleared, so a later notice cannot reach this destroyed control.
TavenneControl::~TavenneControl() {
    if (core_)
        core_->onPropertyChanged = nullptr;
}

vb::Variant TavenneControl::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    return table().invoke(*this, id, kind, args);
}

void TavenneControl::InitProperties() {
    core_->initProperties();
}

void TavenneControl::ReadProperties(const com::PropertyBag& bag) {
    // Every property is handled as a Long. The default is converted with toInt, read through the
    // bag and narrowed to 32 bits, whatever type the core's QVariant had.
    core_->readProperties([&bag](const QString& key, const QVariant& def) -> QVariant {
        return static_cast<std::int32_t>(bag.ReadProperty(key, vb::Variant(def.toInt())).toLong());
    });
}

void TavenneControl::WriteProperties(com::PropertyBag& bag) {
    core_->writeProperties([&bag](const QString& key, const QVariant& value, const QVariant& def) {
        bag.WriteProperty(key, vb::Variant(value.toInt()), vb::Variant(def.toInt()));
    });
}

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    // The comparison is exact and case-sensitive; any other class name yields nullptr.
    if (className == QLatin1String("Tavenne"))
        return new TavenneControl(parent);
    return nullptr;
}

} // namespace tavenne
