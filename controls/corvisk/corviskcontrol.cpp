/*
 * Exposes the Corvisk chart to a COM-style host. CorviskControl owns the Corvisk widget and
 * forwards the container's life-cycle calls and property-bag traffic to it. Invoke routes each
 * dispatch identifier and invoke kind through a table of lambdas that unpack Variant arguments and
 * call the widget's members. Values are converted both ways between vb::Variant and QVariant, and
 * toArg turns a host argument, array or not, into the Arg the widget validates. When the Holiday
 * class is registered and creates without error, a hidden instance becomes the widget's holiday
 * source through ComHoliday, and property changes flow back to the host through the widget's
 * propertyChanged callback.
 */
#include "controls/corvisk/corviskcontrol.h"

#include "platform/capture/picturedisp.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/win/window.h"

namespace corvisk {

namespace {

using com::arg;
using com::argOr;
using com::Args;
using vb::Variant;

// The embedded Holiday control, called by dispatch identifier.
class ComHoliday : public HolidayLink {
public:
    explicit ComHoliday(std::shared_ptr<com::ControlSite> site) : site_(std::move(site)) {}
    void setState(int state) override {
        // The state is sent as a 32-bit Long through a property write.
        site_->Invoke(dispidHd_lState, com::InvokeKind::PropertyLet, Args{Variant(std::int32_t{state})});
    }
    int state() const override {
        // Reads the state back through a property read and converts the answer to a Long.
        return site_->Invoke(dispidHd_lState, com::InvokeKind::PropertyGet, Args{}).toLong();
    }
    QString isHoliday(vb::Date date) override {
        // The date goes into a local Variant that is passed by reference, so anything the callee
        // writes back into it is discarded.
        Variant d = Variant::FromDate(date);
        return site_->Invoke(dispidHd_sIsHoliday, com::InvokeKind::Method, Args{Variant::ByRef(d)})
            .toString();
    }
    int whichWeekday(vb::Date date) override {
        // The date is passed by reference in the same way as in isHoliday, and the answer is read
        // as a Long.
        Variant d = Variant::FromDate(date);
        return site_->Invoke(dispidHd_lWhichWeekday, com::InvokeKind::Method, Args{Variant::ByRef(d)})
            .toLong();
    }

private:
    // Shared ownership of the site keeps the hidden Holiday control alive for as long as this link
    // exists.
    std::shared_ptr<com::ControlSite> site_;
};

// The Holiday control as placed in Corvisk: dynamic year and country, Germany, 2004.
std::unique_ptr<HolidayLink> createHolidayControl(QWidget* parent) {
    // A null return tells the constructor to keep the widget's existing holiday link.
    if (!com::Registry::find(kHolidayProgId))
        return nullptr;
    try {
        // The bag sets up the Holiday control before it is created: a dynamic year, state 1 and a
        // fixed starting year.
        com::PropertyBag bag;
        bag.WriteProperty(QStringLiteral("bDynamicYearState"), Variant(true));
        bag.WriteProperty(QStringLiteral("lState"), Variant(std::int32_t{1}));
        bag.WriteProperty(QStringLiteral("lYear"), Variant(std::int32_t{2004}));
        auto site = com::CreateControl(kHolidayProgId, parent, &bag);
        // Only the control's dispatch members are used, so its widget, if it has one, is hidden.
        if (QWidget* w = site->widget())
            w->hide();
        return std::make_unique<ComHoliday>(std::move(site));
    } catch (const vb::Error&) {
        return nullptr;
    }
}

// Maps a host Variant to the QVariant types that Arg understands. Empty becomes an invalid
// QVariant, the integer kinds become int, and the floating, currency and date kinds become double.
// For example, a Date Variant arrives as its serial number in a double.
QVariant toQVariant(const Variant& in) {
    const Variant& v = in.value();
    switch (v.type()) {
    case vb::vbEmpty:
        return {};
    case vb::vbBoolean:
        return v.toBool();
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbByte:
        return static_cast<int>(v.toLong());
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbCurrency:
    case vb::vbDate:
        return v.toDouble();
    case vb::vbString:
        return v.toString();
    // A QVariant holding nullptr is valid, so unlike Empty it is never read as an empty value.
    default:
        // Null, objects, errors and nested arrays: not numeric, no text.
        return QVariant::fromValue(nullptr);
    }
}

// Converts the other way, for the property bag: bool, int and text keep their kinds, and every
// double is written as a Date Variant. toQVariant turns that Date back into the same double; any
// other type becomes an empty Variant.
Variant fromQVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Variant(v.toBool());
    case QMetaType::Int:
        return Variant(static_cast<std::int32_t>(v.toInt()));
    case QMetaType::Double:
        return Variant::FromDate(v.toDouble());
    case QMetaType::QString:
        return Variant(v.toString());
    default:
        return {};
    }
}

Variant doublesVariant(const std::vector<double>& values) {
    // Builds a zero-based Double array; for example, three values give bounds 0 to 2.
    vb::VariantArray a(vb::vbDouble, {{0, static_cast<int>(values.size()) - 1}});
    for (size_t i = 0; i < values.size(); ++i)
        a.set({static_cast<int>(i)}, Variant(values[i]));
    return Variant(std::move(a));
}

int longArg(const Args& a, size_t i) {
    return arg(a, i).toLong();
}
// The value of a property write: the last argument.
const Variant& letValue(const Args& a) {
    // With no arguments, index 0 is requested, and the outcome is left to arg.
    return arg(a, a.empty() ? 0 : a.size() - 1);
}

// The table is a function-local static, built once on first use. Each entry pairs a dispatch
// identifier and invoke kind with a lambda that converts the arguments, calls the widget and
// returns Empty when the member has no result.
const com::DispatchTable<CorviskControl>& table() {
    using C = CorviskControl;
    static const com::DispatchTable<C> t =
        com::DispatchTable<C>()
            .method(dispid_adFunction2Series,
                    [](C& c, Args& a) {
                        // checkArgs receives the accepted range of argument counts, here exactly
                        // one.
                        com::checkArgs(a, 1, 1);
                        const auto r = c.core().adFunction2Series(toArg(arg(a, 0)));
                        // When the widget returns no result, the host gets Empty; otherwise it
                        // gets a zero-based Double array.
                        return r ? doublesVariant(*r) : Variant();
                    })
            .get(dispid_bLegend, [](C& c, Args&) { return Variant(c.core().bLegend()); })
            .let(dispid_bLegend,
                 [](C& c, Args& a) {
                     // A property write takes its value from the last argument, through letValue.
                     c.core().setBLegend(letValue(a).toBool());
                     return Variant();
                 })
            .get(dispid_bNavigation, [](C& c, Args&) { return Variant(c.core().bNavigation()); })
            .let(dispid_bNavigation,
                 [](C& c, Args& a) {
                     c.core().setBNavigation(letValue(a).toBool());
                     return Variant();
                 })
            .get(dispid_bitShowWeekdays,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().bitShowWeekdays())); })
            .let(dispid_bitShowWeekdays,
                 [](C& c, Args& a) {
                     c.core().setBitShowWeekdays(letValue(a).toLong());
                     return Variant();
                 })
            .get(dispid_lAreaBegin,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lAreaBegin())); })
            .let(dispid_lAreaBegin,
                 [](C& c, Args& a) {
                     c.core().setLAreaBegin(letValue(a).toLong());
                     return Variant();
                 })
            .get(dispid_lAreaEnd,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lAreaEnd())); })
            .let(dispid_lAreaEnd,
                 [](C& c, Args& a) {
                     c.core().setLAreaEnd(letValue(a).toLong());
                     return Variant();
                 })
            .get(dispid_lDays,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lDays())); })
            .get(dispid_lMonths,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lMonths())); })
            .get(dispid_lYears,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lYears())); })
            .method(dispid_TimeStep,
                    [](C& c, Args& a) {
                        // lDays, lMonths and lYears have only get entries, so the step changes
                        // only through TimeStep. Months and years default to 0 when they are left
                        // out.
                        com::checkArgs(a, 1, 3);
                        c.core().TimeStep(longArg(a, 0), argOr(a, 1, Variant(std::int32_t{0})).toLong(),
                                          argOr(a, 2, Variant(std::int32_t{0})).toLong());
                        return Variant();
                    })
            .get(dispid_bGerman, [](C& c, Args&) { return Variant(c.core().bGerman()); })
            .let(dispid_bGerman,
                 [](C& c, Args& a) {
                     c.core().setBGerman(letValue(a).toBool());
                     return Variant();
                 })
            .get(dispid_lNumberValues,
                 [](C& c, Args&) { return Variant(static_cast<std::int32_t>(c.core().lNumberValues())); })
            .let(dispid_lNumberValues,
                 [](C& c, Args& a) {
                     c.core().setLNumberValues(letValue(a).toLong());
                     return Variant();
                 })
            .method(dispid_SetSeries,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 2, 3);
                        // bSelect defaults to true when the third argument is missing, matching
                        // the widget's own default.
                        c.core().SetSeries(longArg(a, 0), toArg(arg(a, 1)),
                                           argOr(a, 2, Variant(true)).toBool());
                        return Variant();
                    })
            .get(dispid_bTimeAxle, [](C& c, Args&) { return Variant(c.core().bTimeAxle()); })
            .let(dispid_bTimeAxle,
                 [](C& c, Args& a) {
                     c.core().setBTimeAxle(letValue(a).toBool());
                     return Variant();
                 })
            .get(dispid_dtBeginDate, [](C& c, Args&) { return Variant::FromDate(c.core().dtBeginDate()); })
            .let(dispid_dtBeginDate,
                 [](C& c, Args& a) {
                     c.core().setDtBeginDate(letValue(a).toDate());
                     return Variant();
                 })
            .get(dispid_dtEndDate, [](C& c, Args&) { return Variant::FromDate(c.core().dtEndDate()); })
            .let(dispid_dtEndDate,
                 [](C& c, Args& a) {
                     c.core().setDtEndDate(letValue(a).toDate());
                     return Variant();
                 })
            .method(dispid_SelectSeries,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 1, 2);
                        // The select flag defaults to true when it is omitted.
                        c.core().SelectSeries(longArg(a, 0), argOr(a, 1, Variant(true)).toBool());
                        return Variant();
                    })
            .method(dispid_abGetSelectedSeries,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 0, 0);
                        const auto shown = c.core().abGetSelectedSeries();
                        // Element i of the zero-based Boolean array holds the shown state of
                        // series i.
                        vb::VariantArray r(vb::vbBoolean, {{0, kSeries - 1}});
                        for (int i = 0; i < kSeries; ++i)
                            r.set({i}, Variant(shown[static_cast<size_t>(i)]));
                        return Variant(std::move(r));
                    })
            .method(dispid_DetermineInfoLine,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 3, 3);
                        c.core().DetermineInfoLine(longArg(a, 0), longArg(a, 1), arg(a, 2).toBool());
                        return Variant();
                    })
            .method(dispid_BMPFromInquiredGraphs,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 0, 0);
                        // The widget's picture is wrapped as a host picture object.
                        return Variant(capture::MakePictureObject(c.core().BMPFromInquiredGraphs()));
                    })
            .method(dispid_PrintPictureToFitPage,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 1, 2);
                        // The first argument must be a host picture, and the printer name defaults
                        // to "default".
                        c.core().PrintPictureToFitPage(
                            capture::PictureOf(arg(a, 0)),
                            argOr(a, 1, Variant(QStringLiteral("default"))).toString());
                        return Variant();
                    })
            .method(dispid_CaptureWindow,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 6, 6);
                        // The first argument is a window handle passed as a Long, and
                        // win::WidgetOf maps it to a widget. A null result means CaptureWindow is
                        // told there is no such window.
                        QWidget* src = win::WidgetOf(arg(a, 0).toLong());
                        return Variant(capture::MakePictureObject(
                            c.core().CaptureWindow(src, arg(a, 1).toBool(), longArg(a, 2), longArg(a, 3),
                                                   longArg(a, 4), longArg(a, 5))));
                    })
            .method(dispid_SetLegendLabel,
                    [](C& c, Args& a) {
                        com::checkArgs(a, 2, 2);
                        c.core().SetLegendLabel(longArg(a, 0), arg(a, 1).toString());
                        return Variant();
                    })
            .method(dispid_GetLegendLabel, [](C& c, Args& a) {
                com::checkArgs(a, 1, 1);
                return Variant(c.core().GetLegendLabel(longArg(a, 0)));
            });
    return t;
}

} // namespace

// First unwraps in, then keeps Missing apart from values. A non-array becomes a single Value. An
// array keeps the lower and upper bound of each dimension, first to last, and its elements are
// copied in the order a.elements() yields them; Arg reads them with the first index varying
// fastest. For example, a 1-based three-element array gives bounds (1, 3) and three elements.
Arg toArg(const Variant& in) {
    const Variant& v = in.value();
    if (v.isMissing())
        return Arg::missing();
    if (!v.isArray())
        return Arg::of(toQVariant(v));
    const vb::VariantArray& a = v.array();
    Arg r;
    r.kind = Arg::Array;
    // LBound and UBound number dimensions from 1.
    for (int d = 1; d <= a.dimensions(); ++d)
        r.bounds.emplace_back(a.LBound(d), a.UBound(d));
    r.elements.reserve(a.count());
    for (const Variant& e : a.elements())
        r.elements.push_back(toQVariant(e));
    return r;
}

CorviskControl::CorviskControl(QWidget* parent)
    : com::Control(corvisk::typeLibrary(), QStringLiteral("Corvisk")) {
    // The widget is created on the given parent and handed to the base class as the control's
    // widget.
    core_ = new Corvisk(parent);
    setWidget(core_);
    // The Holiday control is parented to the widget. Only when it exists does it replace the
    // widget's holiday link and set holidayControl_.
    if (auto hd = createHolidayControl(core_)) {
        core_->setHolidayLink(std::move(hd));
        holidayControl_ = true;
    }
    // Each property the widget marks changed is forwarded to the host through PropertyChanged. The
    // lambda captures this, so it must not run after this object is gone.
    core_->propertyChanged = [this](const QString& key) { PropertyChanged(key); };
}

CorviskControl::~CorviskControl() {
    // core_ is not deleted here; clearing the callback stops the widget from calling into a
    // destroyed control.
    if (core_)
        core_->propertyChanged = nullptr;
}

vb::Variant CorviskControl::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    // Without a widget, every call raises errObjectNotSet before the table is consulted.
    if (!core_)
        vb::raise(vb::errObjectNotSet);
    return table().invoke(*this, id, kind, args);
}

void CorviskControl::InitProperties() {
    core_->initProperties();
}

void CorviskControl::ReadProperties(const com::PropertyBag& bag) {
    PropertyBag b;
    // The adapter holds bag by reference, so it is valid only during this call. Defaults travel to
    // the bag as Variants, and answers come back through toQVariant. Only read is set, so
    // readProperties must not call write.
    b.read = [&bag](const QString& key, const QVariant& def) {
        return toQVariant(bag.ReadProperty(key, fromQVariant(def)));
    };
    core_->readProperties(b);
}

void CorviskControl::WriteProperties(com::PropertyBag& bag) {
    PropertyBag b;
    // Only write is set here; each value and its default are converted with fromQVariant before
    // they reach the bag.
    b.write = [&bag](const QString& key, const QVariant& value, const QVariant& def) {
        bag.WriteProperty(key, fromQVariant(value), fromQVariant(def));
    };
    core_->writeProperties(b);
}

void CorviskControl::Shown() {
    // Forwards the host's showing of the control to firstShow.
    core_->firstShow();
}

com::Control* createInstance(const QString& className, QWidget* parent) {
    // Only the exact, case-sensitive class name Corvisk creates a control; any other name yields
    // null.
    if (className != QLatin1String("Corvisk"))
        return nullptr;
    return new CorviskControl(parent);
}

} // namespace corvisk
