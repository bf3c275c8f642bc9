#pragma once
// Window handles and messages. A handle is a 32-bit number from one table, mapped to a
// QWidget; a handle whose widget is gone (or that was never handed out) is unknown, and
// every function here detects it (0 / False results, nothing happens).
//
// Window procedures: every widget starts with the default procedure (Qt's own
// handling). SetWindowLongA(h, GWL_WNDPROC, proc) installs another one; the widget then
// gets an event filter that turns its Qt events into messages (see the WM_ constants),
// runs the installed procedure, and lets Qt handle the event only if the procedure chain
// reached the default procedure (through CallWindowProcA with the previous procedure);
// otherwise the event is swallowed. Procedures are 32-bit numbers too: AddressOf gives
// one for a function.
#include "platform/export.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace win {

using HWND = std::int32_t;
using LONG = std::int32_t;
using WindowProc = std::function<LONG(HWND hwnd, LONG msg, LONG wParam, LONG lParam)>;

constexpr int GWL_WNDPROC = -4;

enum Message : LONG {
    WM_MOVE = 3,
    WM_SIZE = 5,
    WM_SETFOCUS = 7,
    WM_KILLFOCUS = 8,
    WM_PAINT = 15,
    WM_CLOSE = 16,
    WM_KEYDOWN = 256,
    WM_KEYUP = 257,
    WM_CHAR = 258,
    WM_MOUSEMOVE = 512,
    WM_LBUTTONDOWN = 513,
    WM_LBUTTONUP = 514,
    WM_LBUTTONDBLCLK = 515,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_RBUTTONDBLCLK = 518,
    WM_MBUTTONDOWN = 519,
    WM_MBUTTONUP = 520,
    WM_MBUTTONDBLCLK = 521,
    WM_MOUSEWHEEL = 522,
    WM_MOUSELEAVE = 675,
};

// wParam of the mouse messages: buttons held and modifier keys.
enum MouseKeys : LONG { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16 };

// lParam of the mouse messages: y << 16 | x & 0xFFFF (both signed 16-bit).
constexpr LONG MakeLParam(int x, int y) {
    return static_cast<LONG>((static_cast<std::uint32_t>(y) << 16) |
                             (static_cast<std::uint32_t>(x) & 0xFFFFu));
}
constexpr int LoWord(LONG l) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(l) & 0xFFFFu);
}
constexpr int HiWord(LONG l) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(l) >> 16);
}

// ---- Handles ---------------------------------------------------------------------
// The widget's handle; one is handed out on the first request and kept for the
// widget's life (handles are never reused). 0 for nullptr.
PLATFORM_API HWND HandleOf(QWidget* w);
// The widget of a handle; nullptr when the handle is unknown or its widget is gone.
PLATFORM_API QWidget* WidgetOf(HWND h);
PLATFORM_API bool IsWindow(HWND h);

// ---- Procedures ------------------------------------------------------------------
// A procedure's 32-bit address. Each call gives a new address; FreeProcAddress
// forgets it (calling a freed or unknown address does nothing and gives 0).
PLATFORM_API LONG AddressOf(WindowProc proc);
PLATFORM_API void FreeProcAddress(LONG address);
// The address of the default procedure (what every widget starts with).
PLATFORM_API LONG DefaultProcAddress();

// Installs a window procedure (index GWL_WNDPROC only) and returns the previous one;
// 0, and nothing changes, for an unknown window, another index or an unknown address.
PLATFORM_API LONG SetWindowLongA(HWND h, int index, LONG newLong);
PLATFORM_API LONG GetWindowLongA(HWND h, int index);
// Calls a window procedure. The default procedure lets a Qt event that is being
// delivered go on to the widget, or else delivers the message to the widget itself.
PLATFORM_API LONG CallWindowProcA(LONG proc, HWND h, LONG msg, LONG wParam, LONG lParam);
// Runs the window's procedure chain for a message, synchronously; 0 for an unknown window.
PLATFORM_API LONG SendMessageA(HWND h, LONG msg, LONG wParam, LONG lParam);

// How a widget's default procedure answers a message that is sent to it (not one that
// comes from a Qt event). Without a handler: WM_PAINT repaints a visible widget at
// once, mouse messages are delivered as Qt mouse events, WM_CLOSE closes the widget.
// The handler returns True when it handled the message (result in `result`).
using MessageHandler = std::function<bool(LONG msg, LONG wParam, LONG lParam, LONG& result)>;
PLATFORM_API void SetMessageHandler(QWidget* w, MessageHandler handler);

// ---- Geometry --------------------------------------------------------------------
struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
    LONG x = 0, y = 0;
};
// The window's rectangle in screen pixels; False (and an empty rectangle) when unknown.
PLATFORM_API bool GetWindowRect(HWND h, RECT& r);
// The client area: (0, 0, width, height).
PLATFORM_API bool GetClientRect(HWND h, RECT& r);
PLATFORM_API bool ClientToScreen(HWND h, POINT& p);
PLATFORM_API bool ScreenToClient(HWND h, POINT& p);

} // namespace win
