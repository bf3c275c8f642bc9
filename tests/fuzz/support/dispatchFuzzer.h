#pragma once
// Fuzzing a control through its dispatch interface, as a host meets it: the control is
// created by program identifier through the registry on a host window, and an input is
// a sequence of records, each one late-bound call or one thing a host or a user does.
//
// A call record: the member (an index into the interface's entries from the type
// information), the kind (the member's own or another), the number of arguments and
// each argument as a Variant of a type and value the input chooses: Empty, Null,
// Missing, numbers of every type, dates, strings, Booleans, Nothing, error values,
// arrays of one to four dimensions with any bounds, by value or by reference, or one
// of the target's special values (window handles, picture files, objects).
// Other records: flush posted events, mouse events on the host or the control, a
// resize, ticks of the control's timers, a call with an identifier of the input's
// choice, a round trip through the property bag into a new instance, a call made
// from inside the next event the control raises, typing into a text box, clicking a
// button of the control.
//
// Every run-time error the control raises is an ordinary answer, as is every message
// box (a recorder answers them). Anything else that escapes a call is a finding.
#include "platform/com/control.h"
#include "platform/com/events.h"
#include "platform/vb/variant.h"
#include "tests/fuzz/support/fuzzer.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace fuzz {

// The record kinds besides calls (the first byte of a record; smaller values are calls).
enum Action : std::uint8_t {
    kFirstAction = 0xE0,
    kFlush = kFirstAction, // posted events (paints, layouts) are delivered
    kMouse,                // u8 type, u8 buttons, i16 x, i16 y, u8 on the control (else the host)
    kResize,               // u16 width, u16 height of the control, each at most 2047
    kTimers,               // u8 n: every running timer of the control ticks 1 + n % 16 times
    kRawCall,              // i32 dispid, u8 kind, u8 count, arguments
    kRoundTrip,            // the control's properties go through a bag into a new instance
    kNested,               // u8 n, n bytes: records run inside the next event the control raises
    kType,                 // u8 box, u8 length, text: typed into a text box, which then loses the focus
    kClick,                // u8 button: a button or check box of the control is clicked
    kActionCount
};

// Argument types of a call record (the low seven bits of the type byte, modulo
// kArgTypeCount; the high bit passes the argument by reference).
enum ArgType : std::uint8_t {
    kEmpty,
    kNull,
    kMissing,
    kInteger, // i16
    kLong,    // i32
    kSingle,  // f32
    kDouble,  // f64
    kDate,    // f64
    kString,  // u8 length, UTF-8 bytes
    kBoolean, // u8
    kByte,    // u8
    kNothing,
    kError,   // i32
    kArray,   // u8 element type (0 Variant, else an ArgType), u8 dimensions, per dimension i32 lower and u8
              // count, elements
    kSpecial, // u8 index into the target's special values
    kArgTypeCount
};
constexpr std::uint8_t kByRef = 0x80;

// The special values every control target has, after the target's own.
enum CommonSpecial : int {
    kHostWindow,       // the host window's handle
    kControlWindow,    // the control's own handle
    kPictureFile,      // a small picture, full path written with backslashes
    kMissingFile,      // a file that does not exist
    kFolder,           // a folder
    kTextFile,         // a file that is no picture
    kLongMax,          // Long 2147483647
    kLongMin,          // Long -2147483648
    kNaN,              // Double NaN
    kInfinity,         // Double +infinity
    kMinusInfinity,    // Double -infinity
    kHuge,             // Double 1e300
    kLastDate,         // Date 31 December 9999, noon
    kDayAfterLastDate, // Date one day later
    kFirstDate,        // Date 1 January 100
    kUnsetMark,        // Double -1.111
    kOverflowText,     // String "1e400"
    kNaNText,          // String "NaN"
    kLongText,         // String of 70000 characters
    kLastObject,       // the last object a call returned (a font, a picture)
    kControlItself,    // the control as an object
};

// An argument of a seed call: a value, or one of the target's special values.
struct Arg {
    Arg(vb::Variant value) : v(std::move(value)) {}
    Arg(int value) : v(static_cast<std::int32_t>(value)) {}
    Arg(double value) : v(value) {}
    Arg(bool value) : v(value) {}
    Arg(const char* value) : v(value) {}
    Arg(const QString& value) : v(value) {}
    static Arg Special(int index) {
        Arg a{vb::Variant()};
        a.special = index;
        return a;
    }
    static Arg ByRef(Arg a) {
        a.byRef = true;
        return a;
    }
    vb::Variant v;
    int special = -1;
    bool byRef = false;
};

// Writes call sequences for a control's seeds.
class Script {
public:
    explicit Script(const com::InterfaceInfo& itf) : itf_(itf) {}

    Script& call(const QString& member, const std::vector<Arg>& args = {});
    Script& get(const QString& property, const std::vector<Arg>& index = {});
    Script& let(const QString& property, const std::vector<Arg>& args);
    Script& set(const QString& property, const std::vector<Arg>& args);
    Script& flush();
    Script& mouse(int type, int buttons, int x, int y, bool onControl);
    Script& resize(int w, int h);
    Script& timers(int ticks);
    Script& roundTrip();
    // Records that run inside the next event the control raises.
    Script& nested(const Script& records);
    Script& type(int box, const QByteArray& text);
    Script& click(int button);
    QByteArray bytes() const { return w_.out; }

private:
    Script& member(const QString& name, com::MemberKind kind, const std::vector<Arg>& args);
    void arg(const Arg& a);
    void value(const vb::Variant& v, bool withType);
    const com::InterfaceInfo& itf_;
    Writer w_;
};

// The target's side: the control by program identifier, its special values and seeds.
class DispatchFuzzer {
public:
    using Special = std::function<vb::Variant(DispatchFuzzer&)>;

    explicit DispatchFuzzer(QString progId);
    ~DispatchFuzzer();

    // Once: the host window, the type information, the recorders; adds the common
    // special values (see dispatchFuzzer.cpp) after the target's own.
    void setUp(std::vector<Special> targetSpecials = {});
    void run(const std::uint8_t* data, std::size_t size);
    // At the end of the process: the folder of files goes.
    void tearDown();

    const com::InterfaceInfo& interfaceInfo() const { return *itf_; }
    Script script() const { return Script(*itf_); }
    QWidget& host() { return *host_; }
    // The control of the input being run (null between inputs).
    com::ControlSite* site() { return site_.get(); }

    // A common special value as an argument of a seed.
    Arg special(CommonSpecial k) const { return Arg::Special(targetSpecials_ + k); }

private:
    struct State;
    void create(const com::PropertyBag* bag);
    void record(Reader& in, int depth);
    void callRecord(Reader& in, com::DispId id, com::InvokeKind kind, int count, int depth);
    vb::Variant readArg(Reader& in, std::vector<std::unique_ptr<vb::Variant>>& cells, int depth);
    vb::Variant readValue(Reader& in, int type, int depth);
    vb::Variant readArray(Reader& in, int depth);
    void invoke(com::DispId id, com::InvokeKind kind, com::Args& args);
    void action(Reader& in, std::uint8_t op, int depth);
    void mouse(Reader& in);
    void event(com::DispId id, com::Args& args);

    QString progId_;
    std::unique_ptr<QWidget> host_;
    const com::InterfaceInfo* itf_ = nullptr;
    std::vector<Special> specials_;
    int targetSpecials_ = 0;
    std::unique_ptr<State> state_;
    std::shared_ptr<com::ControlSite> site_;
    std::unique_ptr<com::CallbackSink> sink_;
    QByteArray nested_;
    int eventDepth_ = 0;
};

} // namespace fuzz
