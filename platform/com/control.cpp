/*
 * Hosts controls described by a type library and lets script reach them by name. A Control looks
 * up its class, keeps its event sinks and passes property changes, ambient values and extender
 * calls to its site. A ControlSite owns one Control: it answers the extender names (Name, Visible,
 * Left, Top, Width, Height) itself and passes all other calls to the control. Positions and sizes
 * are stored in pixels and read or written in the site's scale units through TwipsPerUnit.
 * PlaceControl builds a site, attaches the control, loads or initialises its properties and then
 * shows it. PropertyPage keeps a selection of controls and applies edits to them.
 */
#include "platform/com/control.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace com {

// Unit names are compared case-sensitively, in English or German. "Character" depends on
// direction: 3 characters are 360 twips across but 720 twips down.
double TwipsPerUnit(const QString& u, bool horizontal) {
    if (u == QLatin1String("Twip"))
        return 1;
    if (u == QLatin1String("Point") || u == QLatin1String("Punkt"))
        return 20;
    if (u == QLatin1String("Character") || u == QLatin1String("Zeichen"))
        return horizontal ? 120 : 240;
    if (u == QLatin1String("Inch") || u == QLatin1String("Zoll"))
        return 1440;
    if (u == QLatin1String("Millimeter"))
        return 56.7;
    if (u == QLatin1String("Centimeter") || u == QLatin1String("Zentimeter"))
        return 567;
    // Pixel and unknown units give a factor of kTwipsPerPixel, so the pixel conversions in
    // ExtenderProperty and SetExtenderProperty cancel out and values stay in pixels.
    return kTwipsPerPixel; // "Pixel", "User" and unknown names
}

Site::~Site() = default;

// ---- Control ---------------------------------------------------------------------

Control::Control(const TypeLibrary& library, const QString& className) : library_(library) {
    // A class name the library does not know makes construction fail with errCannotCreateObject.
    class_ = library.cls(className);
    if (!class_)
        vb::raise(vb::errCannotCreateObject);
}

Control::~Control() {
    // The widget is deleted only while widget_ still reads as non-null.
    if (widget_)
        delete widget_.data();
}

const InterfaceInfo* Control::interfaceInfo() const {
    return library_.interface(class_->defaultInterface);
}
const InterfaceInfo* Control::eventInfo() const {
    return library_.interface(class_->eventInterface);
}

std::int32_t Control::hWnd() const {
    if (!widget_)
        vb::raise(vb::errObjectNotSet);
    return win::HandleOf(widget_);
}

void Control::setWidget(QWidget* w) {
    widget_ = w;
}

void Control::Advise(EventSink* sink) {
    // Null sinks are ignored, and a sink that is already connected is not added a second time.
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void Control::Unadvise(EventSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Control::RaiseEvent(DispId id, Args args) {
    // Each sink in the copy is looked up again in the live list before it is called. A sink that
    // an earlier handler has unadvised therefore gets no event.
    const std::vector<EventSink*> sinks = sinks_; // a handler may disconnect
    for (EventSink* s : sinks)
        if (std::find(sinks_.begin(), sinks_.end(), s) != sinks_.end())
            s->Event(id, args);
}

void Control::PropertyChanged(const QString& key) {
    if (site_)
        site_->PropertyChanged(key);
}

// Without a site the control runs in user mode and uses Twip units.
bool Control::AmbientUserMode() const {
    return site_ ? site_->ambient().userMode : true;
}
QString Control::AmbientScaleUnits() const {
    return site_ ? site_->ambient().scaleUnits : QStringLiteral("Twip");
}

vb::Variant Control::Extender(const QString& name) const {
    if (!site_)
        vb::raise(vb::errObjectNotSet);
    return site_->ExtenderProperty(name);
}

void Control::SetExtender(const QString& name, const vb::Variant& value) {
    if (!site_)
        vb::raise(vb::errObjectNotSet);
    site_->SetExtenderProperty(name, value);
}

// ---- ControlSite -----------------------------------------------------------------

ControlSite::ControlSite(QWidget* parent, const Ambient& ambient) : parent_(parent), ambient_(ambient) {}

ControlSite::~ControlSite() {
    // The control's pointer back to this site is cleared before the reference is dropped. Another
    // owner of the control could keep it alive after the site is gone.
    if (control_) {
        control_->setSite(nullptr);
        control_.reset();
    }
}

void ControlSite::attach(std::shared_ptr<Control> control) {
    control_ = std::move(control);
    control_->setSite(this);
}

namespace {
struct ExtenderName {
    const char* name;
    DispId id;
};
constexpr ExtenderName kExtenderNames[] = {
    {"Name", dispidExtName}, {"Visible", dispidExtVisible}, {"Left", dispidExtLeft},
    {"Top", dispidExtTop},   {"Width", dispidExtWidth},     {"Height", dispidExtHeight},
};
} // namespace

// Names are matched without regard to case. kUnknownName means the name is not an extender name.
DispId ControlSite::extenderId(const QString& name) const {
    for (const ExtenderName& e : kExtenderNames)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.id;
    return kUnknownName;
}

DispId ControlSite::GetIDsOfNames(const QString& name) const {
    // Extender names shadow any member of the control with the same name.
    const DispId e = extenderId(name);
    if (e != kUnknownName)
        return e;
    return control_ ? control_->GetIDsOfNames(name) : kUnknownName;
}

const InterfaceInfo* ControlSite::interfaceInfo() const {
    return control_ ? control_->interfaceInfo() : nullptr;
}

vb::Variant ControlSite::Invoke(DispId id, InvokeKind kind, Args& args) {
    for (const ExtenderName& e : kExtenderNames) {
        if (e.id != id)
            continue;
        const QString name = QLatin1String(e.name);
        // Let and Set take exactly one argument and Get takes none. Any other count fails in
        // checkArgs.
        if (kind == InvokeKind::PropertyLet || kind == InvokeKind::PropertySet) {
            checkArgs(args, 1, 1);
            SetExtenderProperty(name, arg(args, 0));
            return {};
        }
        checkArgs(args, 0, 0);
        return ExtenderProperty(name);
    }
    // Ids that are not extender ids are passed to the control.
    if (!control_)
        vb::raise(vb::errObjectNotSet);
    return control_->Invoke(id, kind, args);
}

vb::Variant ControlSite::ExtenderProperty(const QString& name) {
    const DispId id = extenderId(name);
    QWidget* w = widget();
    // Name is answered before the widget check, so it works even without a widget. An unknown name
    // raises before the widget check.
    if (id == dispidExtName)
        return name_;
    if (id == kUnknownName)
        vb::raise(vb::errObjectDoesNotSupport);
    if (!w)
        vb::raise(vb::errObjectNotSet);
    if (id == dispidExtVisible)
        return !w->isHidden();
    const bool horizontal = id == dispidExtLeft || id == dispidExtWidth;
    int pixels = 0;
    switch (id) {
    case dispidExtLeft:
        pixels = w->x();
        break;
    case dispidExtTop:
        pixels = w->y();
        break;
    case dispidExtWidth:
        pixels = w->width();
        break;
    default:
        pixels = w->height();
        break;
    }
    // Width in Character units: 10 pixels give 10 * kTwipsPerPixel / 120. The result is returned
    // as a float.
    return static_cast<float>(pixels * kTwipsPerPixel / TwipsPerUnit(ambient_.scaleUnits, horizontal));
}

void ControlSite::SetExtenderProperty(const QString& name, const vb::Variant& value) {
    const DispId id = extenderId(name);
    if (id == kUnknownName)
        vb::raise(vb::errObjectDoesNotSupport);
    if (id == dispidExtName) {
        name_ = value.toString();
        return;
    }
    QWidget* w = widget();
    if (!w)
        vb::raise(vb::errObjectNotSet);
    if (id == dispidExtVisible) {
        w->setVisible(value.toBool());
        return;
    }
    const bool horizontal = id == dispidExtLeft || id == dispidExtWidth;
    // The reverse conversion: value times twips per unit, divided by kTwipsPerPixel. Width and
    // height are clamped at 0, while left and top may be negative.
    const double px = value.toDouble() * TwipsPerUnit(ambient_.scaleUnits, horizontal) / kTwipsPerPixel;
    const int p = vb::Long(px);
    switch (id) {
    case dispidExtLeft:
        w->move(p, w->y());
        break;
    case dispidExtTop:
        w->move(w->x(), p);
        break;
    case dispidExtWidth:
        w->resize(std::max(0, p), w->height());
        break;
    default:
        w->resize(w->width(), std::max(0, p));
        break;
    }
}

void ControlSite::PropertyChanged(const QString& key) {
    dirty_ = true;
    // Each key is recorded once, in the order it first changed.
    if (!changed_.contains(key))
        changed_.append(key);
    if (propertyChangedHook_) {
        // The hook is copied because it may replace itself through setPropertyChangedHook while it
        // runs.
        const PropertyChangedHook hook = propertyChangedHook_; // it may replace itself
        hook(key);
    }
}

void ControlSite::Save(PropertyBag& bag) {
    // control_ is used without a check, so a control must be attached before Save. A successful
    // write clears the dirty flag and the changed keys.
    control_->WriteProperties(bag);
    dirty_ = false;
    changed_.clear();
}

ControlSite::PropertyChangedHook ControlSite::setPropertyChangedHook(PropertyChangedHook hook) {
    // Returns the previous hook so the caller can restore it later.
    return std::exchange(propertyChangedHook_, std::move(hook));
}

std::shared_ptr<ControlSite> PlaceControl(const ControlFactory& factory, QWidget* parent,
                                          const PropertyBag* bag, const Ambient& ambient) {
    auto site = std::make_shared<ControlSite>(parent, ambient);
    Control* raw = factory(parent);
    if (!raw)
        vb::raise(vb::errCannotCreateObject);
    // The control is attached before its properties are read or initialised, so it can already
    // reach its site and ambient values. If factory returns null, nothing is attached.
    site->attach(std::shared_ptr<Control>(raw));
    if (bag)
        raw->ReadProperties(*bag);
    else
        raw->InitProperties();
    // A control's widget is shown with its host unless the control hid it itself.
    QWidget* w = raw->widget();
    // With no parent the widget is not shown here, but Shown is still called.
    if (parent && w && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
        w->show();
    raw->Shown();
    return site;
}

// ---- PropertyPage ----------------------------------------------------------------

PropertyPage::PropertyPage(const TypeLibrary& library, const QString& className)
    : library_(library), className_(className) {}

PropertyPage::~PropertyPage() {
    if (widget_)
        delete widget_.data();
}

void PropertyPage::setSelectedControls(std::vector<vb::Object> controls) {
    // The selection is replaced before SelectionChanged runs, so the handler sees the new
    // controls.
    selected_ = std::move(controls);
    SelectionChanged();
}

void PropertyPage::apply() {
    ApplyChanges();
    // If ApplyChanges raises, changed_ keeps its value.
    changed_ = false;
}

vb::Variant PropertyPage::Invoke(DispId, InvokeKind, Args&) {
    // A property page supports no dispatch calls, so every id raises.
    vb::raise(vb::errObjectDoesNotSupport);
}

} // namespace com
