#pragma once
// Forms: each screen is a single default instance, reached through a global of the
// form's own name (frmCargo, frmMDI, ...) and created on first use. A form object
// keeps its public variables; its window (the "loaded" screen) is built only when it
// is loaded or shown, so reading a public variable never builds a screen. Unloading
// destroys the window and keeps the variables; releasing the default instance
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
    // Unload: runs the unload handler and destroys the window. Nothing when not loaded.
    void Unload();

protected:
    // Builds the window (with no parent; a form placed in the main window reparents it).
    virtual QWidget* createWidget() = 0;
    virtual void formLoad() {}
    virtual void formUnload() {}

private:
    QPointer<QWidget> widget_;
};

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
