#pragma once
// The control container: what a control gets from its host (the Site: ambient
// properties, extender properties, PropertyChanged) and what a host keeps for each
// control it places (the ControlSite: the extender object, which forwards every other
// call to the control, owns it and knows whether its properties changed since they
// were last saved).
//
// Life of a control, as the container drives it:
//   constructor (Initialize; no site yet, the widget is created on the host's parent)
//   -> InitProperties() for a new placement, or ReadProperties(bag) for a loaded one
//   -> Shown()
//   ... calls, events ...
//   WriteProperties(bag) whenever the host saves
//   destructor (Terminate), when the host releases its ControlSite.
#include "platform/com/dispatch.h"
#include "platform/com/events.h"
#include "platform/com/propertybag.h"
#include "platform/com/typeinfo.h"
#include "platform/export.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace com {

// The screen's twips per pixel, both directions.
constexpr int kTwipsPerPixel = 15;

// Twips per unit of a container scale unit named as a container reports it ("Twip",
// "Pixel", "Point", "Character", "Inch", "Millimeter", "Centimeter" and the German
// names "Punkt", "Zeichen", "Zoll", "Zentimeter"); "User" and unknown names count as
// pixels.
PLATFORM_API double TwipsPerUnit(const QString& scaleUnits, bool horizontal);

// Ambient properties a host gives its controls.
struct Ambient {
    bool userMode = true;                        // False in a host's designer
    QString scaleUnits = QStringLiteral("Twip"); // the container's scale unit name
};

// Extender properties every placed control has (identifiers for Invoke; names for
// GetIDsOfNames). Left, Top, Width and Height are in the container's scale units.
enum ExtenderId : DispId {
    dispidExtName = static_cast<DispId>(0x80010000u),
    dispidExtVisible = static_cast<DispId>(0x80010007u),
    dispidExtLeft = static_cast<DispId>(0x80010100u),
    dispidExtTop = static_cast<DispId>(0x80010101u),
    dispidExtWidth = static_cast<DispId>(0x80010102u),
    dispidExtHeight = static_cast<DispId>(0x80010103u),
};

// What a control asks of its container.
class PLATFORM_API Site {
public:
    virtual ~Site();
    virtual Ambient ambient() const = 0;
    // "Left", "Top", "Width", "Height", "Name", "Visible"; another name raises 438.
    virtual vb::Variant ExtenderProperty(const QString& name) = 0;
    virtual void SetExtenderProperty(const QString& name, const vb::Variant& value) = 0;
    virtual void PropertyChanged(const QString& key) = 0;
};

// Base of every control. A control implements Invoke (usually with a DispatchTable),
// creates its widget on the parent it is given and calls setWidget.
class PLATFORM_API Control : public Dispatch {
public:
    Control(const TypeLibrary& library, const QString& className);
    ~Control() override;

    // (Named library(), not typeLibrary(): a control's own free typeLibrary() must not be hidden.)
    const TypeLibrary& library() const { return library_; }
    const ClassInfo& classInfo() const { return *class_; }
    const InterfaceInfo* interfaceInfo() const override;
    const InterfaceInfo* eventInfo() const;

    QWidget* widget() const { return widget_; }
    // The control's own window handle (platform/win); raises 91 once the widget is gone.
    std::int32_t hWnd() const;
    // The folder the control's library was loaded from, as the system names it (empty when
    // not loaded by identifier).
    QString libraryFolder() const { return libraryFolder_; }

    // Called by the container.
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag&) {}
    virtual void WriteProperties(PropertyBag&) {}
    virtual void Shown() {}

    void Advise(EventSink* sink);
    void Unadvise(EventSink* sink);
    void setSite(Site* site) { site_ = site; }
    void setLibraryFolder(const QString& folder) { libraryFolder_ = folder; }

protected:
    void setWidget(QWidget* w);
    // Raises an event to every connected sink, synchronously.
    void RaiseEvent(DispId id, Args args = {});
    // Tells the container that a persisted property changed (ignored without a site).
    void PropertyChanged(const QString& key);
    Site* site() const { return site_; }
    // Ambient properties; without a site: user mode True, scale units "Twip".
    bool AmbientUserMode() const;
    QString AmbientScaleUnits() const;
    // Extender properties through the site (91 without one).
    vb::Variant Extender(const QString& name) const;
    void SetExtender(const QString& name, const vb::Variant& value);

private:
    const TypeLibrary& library_;
    const ClassInfo* class_;
    QPointer<QWidget> widget_;
    Site* site_ = nullptr;
    std::vector<EventSink*> sinks_;
    QString libraryFolder_;
};

// The host's side of one placed control: the extender object. Hosts keep it (as a
// vb::Object or std::shared_ptr<ControlSite>), call it through a typed proxy and
// connect their event sinks to it. Releasing the last reference ends the control.
class PLATFORM_API ControlSite : public Dispatch, public Site {
public:
    ControlSite(QWidget* parent, const Ambient& ambient);
    ~ControlSite() override;

    Control& control() const { return *control_; }
    QWidget* widget() const { return control_ ? control_->widget() : nullptr; }
    QWidget* parentWidget() const { return parent_; }

    // Dispatch: extender members here, everything else goes to the control.
    vb::Variant Invoke(DispId id, InvokeKind kind, Args& args) override;
    using Dispatch::Invoke;
    DispId GetIDsOfNames(const QString& name) const override;
    const InterfaceInfo* interfaceInfo() const override;

    // Site
    Ambient ambient() const override { return ambient_; }
    vb::Variant ExtenderProperty(const QString& name) override;
    void SetExtenderProperty(const QString& name, const vb::Variant& value) override;
    void PropertyChanged(const QString& key) override;

    void setAmbient(const Ambient& a) { ambient_ = a; }
    void setName(const QString& name) { name_ = name; }
    QString name() const { return name_; }

    // Events
    void Advise(EventSink* sink) { control_->Advise(sink); }
    void Unadvise(EventSink* sink) { control_->Unadvise(sink); }

    // Saving: the control writes its properties into bag; what is saved no longer
    // counts as changed.
    void Save(PropertyBag& bag);

    // Whether the control reported a property change since its properties were last
    // saved, and which properties changed, each once, in the order they first did. A
    // shown map changes its zoom and position at every move, for hours: what is kept
    // is bounded by the number of the control's properties, not by the calls.
    bool dirty() const { return dirty_; }
    const QStringList& changedProperties() const { return changed_; }

    // Called at every PropertyChanged with its key (a test records the sequence of
    // changes with it). Returns the hook it replaces.
    using PropertyChangedHook = std::function<void(const QString& key)>;
    PropertyChangedHook setPropertyChangedHook(PropertyChangedHook hook);

    // Used by PlaceControl.
    void attach(std::shared_ptr<Control> control);

private:
    DispId extenderId(const QString& name) const;
    QPointer<QWidget> parent_;
    Ambient ambient_;
    QString name_;
    std::shared_ptr<Control> control_;
    bool dirty_ = false;
    QStringList changed_;
    PropertyChangedHook propertyChangedHook_;
};

// Creates a control with factory (a control library's class or, in white-box tests,
// the core's class directly) on parent, places it in a new site and loads its
// properties: from bag when given (a loaded host), else the defaults of a new placement.
using ControlFactory = std::function<Control*(QWidget* parent)>;
PLATFORM_API std::shared_ptr<ControlSite> PlaceControl(const ControlFactory& factory, QWidget* parent,
                                                       const PropertyBag* bag = nullptr,
                                                       const Ambient& ambient = {});

// A property page: shown by a designer for the selected controls, which it reads and
// writes late-bound by name (CallByName on the ControlSites).
class PLATFORM_API PropertyPage : public Dispatch {
public:
    PropertyPage(const TypeLibrary& library, const QString& className);
    ~PropertyPage() override;

    QWidget* widget() const { return widget_; }
    // (Named library(), not typeLibrary(): a control's own free typeLibrary() must not be hidden.)
    const TypeLibrary& library() const { return library_; }

    // The designer's side.
    void setSelectedControls(std::vector<vb::Object> controls);
    void apply();
    bool changed() const { return changed_; }
    const std::vector<vb::Object>& SelectedControls() const { return selected_; }

    vb::Variant Invoke(DispId id, InvokeKind kind, Args& args) override;
    using Dispatch::Invoke;

protected:
    virtual void SelectionChanged() {}
    virtual void ApplyChanges() {}
    void setChanged(bool c) { changed_ = c; }
    void setWidget(QWidget* w) { widget_ = w; }

private:
    const TypeLibrary& library_;
    QString className_;
    QPointer<QWidget> widget_;
    std::vector<vb::Object> selected_;
    bool changed_ = false;
};

// A property page drawn by a widget of the control's own. Widget has onChanged,
// selectionChanged(target) and applyChanges(target); Target wraps a selected control
// for it. Like the designer's pages, it shows and writes the first selected control.
template <class Widget, class Target> class WidgetPropertyPage : public PropertyPage {
public:
    WidgetPropertyPage(const TypeLibrary& library, const QString& className, QWidget* parent)
        : PropertyPage(library, className), page_(new Widget(parent)) {
        setWidget(page_);
        page_->onChanged = [this] { setChanged(true); };
    }
    Widget& page() { return *page_; }

protected:
    void SelectionChanged() override {
        if (SelectedControls().empty())
            return;
        Target first(SelectedControls().front());
        page_->selectionChanged(first);
        setChanged(false);
    }
    void ApplyChanges() override {
        if (SelectedControls().empty())
            return;
        Target first(SelectedControls().front());
        page_->applyChanges(first);
    }

private:
    Widget* page_;
};

} // namespace com
