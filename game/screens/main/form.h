#pragma once
// Forms: each screen is a single default instance, reached through a global of the
// form's own name (frmCargo, frmMDI, ...) and created on first use. A form object
// keeps its public variables; its window (the "loaded" screen) is built only when it
// is loaded or shown, so reading a public variable never builds a screen. Unloading
// takes the window off the screen at once and destroys it as soon as none of its own
// handlers runs any more; the variables stay. Releasing the default instance
// destroys both.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace forms {

enum ShowMode { vbModeless = 0, vbModal = 1 };

class Form {
public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Load: the window, built (and its load handler run) on first use.
    QWidget* widget();
    bool isLoaded() const { return !widget_.isNull(); }
    // Shows the window; a modal show returns when the window is hidden again.
    void Show(ShowMode mode = vbModeless);
    void Hide();
    // Unload: runs the unload handler and takes the window away. Nothing when not
    // loaded. The window is destroyed at once, or, when the call comes from one of
    // the window's own handlers (a click that ends the turn may unload the screen it
    // came from), as soon as that handler has returned; a window loaded afterwards is
    // a new one.
    void Unload();
    // True when the last modal show ended by the window's close box. That is a
    // cancel: the caller changes nothing.
    bool closedByCloseBox() const { return closedByCloseBox_; }

protected:
    // Builds the window (with no parent; a form placed in the main window puts it in
    // a sub-window of the main window's area).
    virtual QWidget* createWidget() = 0;
    virtual void formLoad() {}
    virtual void formUnload() {}
    // The close box of a form's window unloads a modeless form and cancels a modal
    // show. A form that answers its close box itself says so here.
    virtual bool handlesCloseBox() const { return false; }

private:
    // The outermost widget of the loaded form: its sub-window in the main window, or
    // its own window.
    QWidget* frame() const;
    bool closeBox(QEvent* close);

    QPointer<QWidget> widget_;
    QPointer<QObject> closeBoxFilter_;
    bool modal_ = false;
    bool closedByCloseBox_ = false;
};

// Moves a window of its own so that its frame's top left corner stands at `at` (screen
// coordinates), or as near to it as keeps the whole frame inside the available area of
// the screen (the desktop less its panels). A frame larger than that area keeps its
// top left corner, with the title bar, on the screen.
void MoveOnScreen(QWidget* window, QPoint at);
// Moves a window of its own, as little as needed, wholly into the available area of
// its screen.
void KeepOnScreen(QWidget* window);

// Releases every default instance (used when the whole game state is reset).
void ReleaseAllDefaultInstances();

namespace detail {
void registerRelease(std::function<void()> release);
}

// The default instance of a form class.
template <typename T> class DefaultInstance {
public:
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    T& get() {
        if (!instance_) {
            instance_ = std::make_unique<T>();
            if (!registered_) {
                registered_ = true;
                detail::registerRelease([this] { release(); });
            }
        }
        return *instance_;
    }
    bool exists() const { return instance_ != nullptr; }
    // Set frmX = Nothing: the window and the variables go.
    void release() {
        if (instance_)
            instance_->Unload();
        instance_.reset();
    }

private:
    std::unique_ptr<T> instance_;
    bool registered_ = false;
};

} // namespace forms
