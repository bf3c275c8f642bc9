#pragma once
// Subclassing: a small control that hooks the window procedure of a window its host
// names and reports every message reaching that window as the event Message, before
// (or, with StopMessage, instead of) the window's own procedure.
//
// Each hook has its own record (looked up per hooked window), so several windows can
// be hooked at the same time, each reported to its own control; a control that is
// destroyed while hooked ends its hook. StopMessage is one value per thread, shared by
// every Subclassing control of the thread.
#include "platform/com/control.h"
#include "platform/com/typeinfo.h"
#include "platform/vb/types.h"

#include <QWidget>

namespace subclassing {

// Dispatch identifiers of _Subclassing and __Subclassing.
enum DispIds : com::DispId {
    dispidiHiWordToInteger = 0x60030001,
    dispidiLoWordToInteger = 0x60030002,
    dispidEndSubClassing = 0x60030003,
    dispidNewSetControlHandle = 0x60030004,
    dispidStopMessage = 0x68030000,
    dispidMessage = 1,
};

const com::TypeLibrary& typeLibrary();
// The library's classes: "Subclassing"; nullptr for another name.
com::Dispatch* createInstance(const QString& className, QWidget* parent);

// The hook record of one control.
struct HookRecord {
    vb::Long hwControl = 0;      // the control's own window (receiver of the paint request); 0 unhooked
    vb::Long lOldWindowProc = 0; // the hooked window's previous procedure; 0 unhooked
    vb::Long hwSubclassed = 0;   // the hooked window (kept after the hook ends)
    vb::Long lLastMsg = 0, lLastWParam = 0, lLastLParam = 0, hwLastWindow = 0;
    vb::Long lProc = 0; // the address of this hook's window procedure
};

class Subclassing;

class SubclassingWidget : public QWidget {
public:
    SubclassingWidget(Subclassing* owner, QWidget* parent);
    void detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Subclassing* owner_;
};

class Subclassing : public com::Control {
public:
    explicit Subclassing(QWidget* parent);
    ~Subclassing() override;

    // _Subclassing
    vb::Integer iHiWordToInteger(vb::Long lData) const;
    vb::Integer iLoWordToInteger(vb::Long lData) const; // overflow (6) for low words above 32767
    void EndSubClassing();
    void NewSetControlHandle(vb::Long hwThis);
    bool StopMessage() const;
    void setStopMessage(bool vData);

    // Container
    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;

    // The paint handler: raises Message with the last message's values.
    void Paint();

    bool isSubclassingActive() const { return bSubclassingActive_; }
    const HookRecord& record() const { return rec_; }

private:
    bool bSubclassingActive_ = false;
    HookRecord rec_;
};

// The window procedure of a hook (for the record rec).
vb::Long NewWindowProc(HookRecord& rec, vb::Long hwnd, vb::Long msg, vb::Long wp, vb::Long lp);

} // namespace subclassing
