/*
 * Turns seed call sequences into input bytes (Script) and runs input bytes against a control
 * (DispatchFuzzer), using one byte format for both. setUp must run once before any run: it builds
 * the host window and reads the control's default interface, which Script and record index by
 * member position. Each run creates a fresh control on the host, decodes up to 200 records into
 * late-bound calls or host and user actions, then releases the control and drains posted events.
 * The nested_ bytes and eventDepth_ connect a kNested record to the sink callback, which runs
 * those records from inside the control's next event.
 */
#include "tests/fuzz/support/dispatchFuzzer.h"

#include "platform/capture/printers.h"
#include "platform/com/registry.h"
#include "platform/ui/services.h"
#include "platform/win/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <limits>

namespace fuzz {

namespace {

// Limits: records per input at the top level, arguments per call (a count byte is taken modulo
// kMaxArgs + 1), and total elements of one decoded array.
constexpr int kMaxRecords = 200;
constexpr int kMaxArgs = 24;
constexpr int kMaxArrayElements = 512;

// Printers that take every document and keep nothing.
class NullPrinters : public capture::Printers {
public:
    class Document : public capture::PrintDocument {
    public:
        QSizeF pageTwips() const override { return {11906, 16838}; }
        void paintPicture(const QImage&, const QRectF&) override {}
        void end() override {}
    };
    QStringList deviceNames() override { return {QStringLiteral("Fuzz printer")}; }
    QString defaultName() override { return deviceNames().front(); }
    // Only the name defaultName reports opens a document; any other name yields null. The second
    // argument is ignored.
    std::unique_ptr<capture::PrintDocument> begin(const QString& name, int) override {
        if (name != defaultName())
            return nullptr;
        return std::make_unique<Document>();
    }
};

// Sub, Function and any other member kind are invoked as a method.
com::InvokeKind naturalKind(com::MemberKind k) {
    switch (k) {
    case com::MemberKind::PropertyGet:
        return com::InvokeKind::PropertyGet;
    case com::MemberKind::PropertyLet:
        return com::InvokeKind::PropertyLet;
    case com::MemberKind::PropertySet:
        return com::InvokeKind::PropertySet;
    default:
        return com::InvokeKind::Method;
    }
}

// Selector values 1 to 4 modulo 8 force a kind, and 0, 5, 6 and 7 keep the member's own, so
// Script's kind byte 0 always means the natural kind. For example, selector 9 gives 1 and forces
// Method.
com::InvokeKind chosenKind(std::uint8_t selector, com::InvokeKind natural) {
    switch (selector % 8) {
    case 1:
        return com::InvokeKind::Method;
    case 2:
        return com::InvokeKind::PropertyGet;
    case 3:
        return com::InvokeKind::PropertyLet;
    case 4:
        return com::InvokeKind::PropertySet;
    default:
        return natural;
    }
}

// The element types an array of the input can have.
int elementVarType(int argType) {
    // kEmpty, the format's marker for a Variant element type, falls to the default along with
    // every other unlisted type.
    switch (argType) {
    case kInteger:
        return vb::vbInteger;
    case kLong:
        return vb::vbLong;
    case kSingle:
        return vb::vbSingle;
    case kDouble:
        return vb::vbDouble;
    case kDate:
        return vb::vbDate;
    case kString:
        return vb::vbString;
    case kBoolean:
        return vb::vbBoolean;
    case kByte:
        return vb::vbByte;
    default:
        return vb::vbVariant;
    }
}

// Inverse of readValue's decoding, used when Script encodes a value. Missing is tested before the
// type switch so it encodes as kMissing. Any object encodes as kNothing. Arrays fall to the
// default, and any other unlisted type encodes as Empty.
int argTypeOf(const vb::Variant& v) {
    if (v.isMissing())
        return kMissing;
    switch (v.type()) {
    case vb::vbEmpty:
        return kEmpty;
    case vb::vbNull:
        return kNull;
    case vb::vbInteger:
        return kInteger;
    case vb::vbLong:
        return kLong;
    case vb::vbSingle:
        return kSingle;
    case vb::vbDouble:
        return kDouble;
    case vb::vbDate:
        return kDate;
    case vb::vbString:
        return kString;
    case vb::vbBoolean:
        return kBoolean;
    case vb::vbByte:
        return kByte;
    case vb::vbObject:
        return kNothing;
    case vb::vbError:
        return kError;
    default:
        return v.isArray() ? kArray : kEmpty;
    }
}

// The element at storage position k of an array with these bounds (first index fastest).
vb::Variant& elementAt(vb::VariantArray& a, std::size_t k) {
    // Mixed-radix decoding of k, one digit per dimension. For bounds 1..3 and 0..1 with k = 4:
    // dimension 1 has n = 3, so idx = 1 + 4 % 3 = 2 and k becomes 1; dimension 2 has idx = 0 + 1 %
    // 2 = 1. That gives element (2, 1). readArray never builds more than four dimensions.
    int idx[4] = {0, 0, 0, 0};
    const int dims = a.dimensions();
    for (int d = 0; d < dims; ++d) {
        const auto n = static_cast<std::size_t>(a.UBound(d + 1) - a.LBound(d + 1) + 1);
        idx[d] = a.LBound(d + 1) + static_cast<int>(k % n);
        k /= n;
    }
    switch (dims) {
    case 1:
        return a.at({idx[0]});
    case 2:
        return a.at({idx[0], idx[1]});
    case 3:
        return a.at({idx[0], idx[1], idx[2]});
    default:
        return a.at({idx[0], idx[1], idx[2], idx[3]});
    }
}

} // namespace

// ------------------------------------------------------------------------ Script

Script& Script::member(const QString& name, com::MemberKind kind, const std::vector<Arg>& args) {
    // Case-insensitive linear search by name. Sub and Function match each other, while property
    // kinds must match exactly. The record written is the member's index, kind byte 0 (the natural
    // kind, see chosenKind) and the argument count, followed by each encoded argument.
    for (std::size_t i = 0; i < itf_.members.size(); ++i) {
        const com::MemberInfo& m = itf_.members[i];
        const bool method = kind == com::MemberKind::Sub || kind == com::MemberKind::Function;
        const bool methodMember = m.kind == com::MemberKind::Sub || m.kind == com::MemberKind::Function;
        if (m.name.compare(name, Qt::CaseInsensitive) != 0 || (method ? !methodMember : m.kind != kind))
            continue;
        w_.u8(static_cast<std::uint8_t>(i)).u8(0).u8(static_cast<std::uint8_t>(args.size()));
        for (const Arg& a : args)
            arg(a);
        return *this;
    }
    Fail(("a seed names an unknown member: " + name.toStdString()).c_str());
}

Script& Script::call(const QString& name, const std::vector<Arg>& args) {
    return member(name, com::MemberKind::Sub, args);
}
Script& Script::get(const QString& name, const std::vector<Arg>& index) {
    return member(name, com::MemberKind::PropertyGet, index);
}
Script& Script::let(const QString& name, const std::vector<Arg>& args) {
    return member(name, com::MemberKind::PropertyLet, args);
}
Script& Script::set(const QString& name, const std::vector<Arg>& args) {
    return member(name, com::MemberKind::PropertySet, args);
}
Script& Script::flush() {
    w_.u8(kFlush);
    return *this;
}
// Field order matches DispatchFuzzer::mouse. The decoder takes type modulo 4 (0 is a move) and
// only the low bit of onControl.
Script& Script::mouse(int type, int buttons, int x, int y, bool onControl) {
    w_.u8(kMouse)
        .u8(static_cast<std::uint8_t>(type))
        .u8(static_cast<std::uint8_t>(buttons))
        .i16(static_cast<std::int16_t>(x))
        .i16(static_cast<std::int16_t>(y))
        .u8(onControl);
    return *this;
}
Script& Script::resize(int w, int h) {
    // Widths and heights above 2047 come back modulo 2048 when decoded.
    w_.u8(kResize).u16(static_cast<std::uint16_t>(w)).u16(static_cast<std::uint16_t>(h));
    return *this;
}
Script& Script::timers(int ticks) {
    // Stores ticks - 1 so the decoder's 1 + n % 16 restores any count from 1 to 16.
    w_.u8(kTimers).u8(static_cast<std::uint8_t>(ticks - 1));
    return *this;
}
Script& Script::roundTrip() {
    // An overwrite count of 0: the properties go through the bag unchanged.
    w_.u8(kRoundTrip).u8(0);
    return *this;
}
Script& Script::nested(const Script& records) {
    // The length travels as one byte, so at most 255 bytes of records are kept. A record cut short
    // simply reads whatever follows it.
    const QByteArray b = records.bytes().left(255);
    w_.u8(kNested).u8(static_cast<std::uint8_t>(b.size())).bytes(b);
    return *this;
}
Script& Script::type(int box, const QByteArray& text) {
    w_.u8(kType).u8(static_cast<std::uint8_t>(box)).u8(static_cast<std::uint8_t>(text.size())).bytes(text);
    return *this;
}
Script& Script::click(int button) {
    w_.u8(kClick).u8(static_cast<std::uint8_t>(button));
    return *this;
}

// A special value is the kSpecial type byte, with the by-reference bit if set, followed by its
// index. Any other value is a type byte from argTypeOf followed by the untyped payload.
void Script::arg(const Arg& a) {
    if (a.special >= 0) {
        w_.u8(static_cast<std::uint8_t>(kSpecial | (a.byRef ? kByRef : 0)))
            .u8(static_cast<std::uint8_t>(a.special));
        return;
    }
    w_.u8(static_cast<std::uint8_t>(argTypeOf(a.v) | (a.byRef ? kByRef : 0)));
    value(a.v, false);
}

// The payload of a value (with its type byte first when withType).
void Script::value(const vb::Variant& v, bool withType) {
    // withType is true only for elements of Variant arrays, which carry their own type byte.
    const int t = argTypeOf(v);
    if (withType)
        w_.u8(static_cast<std::uint8_t>(t));
    switch (t) {
    case kInteger:
        w_.i16(v.toInteger());
        break;
    case kLong:
        w_.i32(v.toLong());
        break;
    case kSingle:
        w_.f32(v.toSingle());
        break;
    case kDouble:
    case kDate:
        w_.f64(v.toDouble());
        break;
    case kString: {
        // Cut to 255 UTF-8 bytes because the length is a single byte.
        const QByteArray s = v.toString().toUtf8().left(255);
        w_.u8(static_cast<std::uint8_t>(s.size())).bytes(s);
        break;
    }
    case kBoolean:
        w_.u8(v.toBool());
        break;
    case kByte:
        w_.u8(v.toByte());
        break;
    case kError:
        w_.i32(v.errorCode());
        break;
    case kArray: {
        const vb::VariantArray& a = v.array();
        int elementType = 0;
        // Finds the ArgType whose platform type matches the array's element type. Variant arrays
        // keep 0, so their elements are written with type bytes.
        for (int t2 = kInteger; t2 <= kByte; ++t2)
            if (elementVarType(t2) == a.elementType() && a.elementType() != vb::vbVariant)
                elementType = t2;
        w_.u8(static_cast<std::uint8_t>(elementType)).u8(static_cast<std::uint8_t>(a.dimensions() - 1));
        for (int d = 1; d <= a.dimensions(); ++d)
            w_.i32(a.LBound(d)).u8(static_cast<std::uint8_t>(a.UBound(d) - a.LBound(d) + 1));
        for (const vb::Variant& e : a.elements())
            value(e, elementType == 0);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- DispatchFuzzer

struct DispatchFuzzer::State {
    // Message boxes go to the recorder. lastObject backs the kLastObject special. propertyNames
    // lists the keys a round trip may overwrite.
    ui::Recorder recorder;
    NullPrinters printers;
    QTemporaryDir files;
    vb::Variant lastObject;
    std::vector<QString> propertyNames;
};

DispatchFuzzer::DispatchFuzzer(QString progId) : progId_(std::move(progId)) {}

DispatchFuzzer::~DispatchFuzzer() {
    // The control goes before the printers are unregistered, while the printers it may still use
    // exist.
    site_.reset();
    if (state_)
        capture::setPrinters(nullptr);
}

void DispatchFuzzer::tearDown() {
    // Only files: widgets cannot outlive the parts of Qt that end before this.
    if (state_)
        state_->files.remove();
}

void DispatchFuzzer::setUp(std::vector<Special> targetSpecials) {
    state_ = std::make_unique<State>();
    capture::setPrinters(&state_->printers);
    host_ = std::make_unique<QWidget>();
    host_->resize(800, 600);
    host_->show();

    const com::TypeLibrary& lib = com::LoadTypeLibrary(progId_);
    // The class name is the part after the first dot, e.g. Subclassing for
    // Marvendi_Subclassing.Subclassing.
    const com::ClassInfo* cls = lib.cls(progId_.section(QLatin1Char('.'), 1));
    if (!cls || !(itf_ = lib.interface(cls->defaultInterface)))
        Fail("the control publishes no default interface");
    // A Let entry with the same name as the previously kept one is skipped, so adjacent duplicates
    // count once.
    for (const com::MemberInfo& m : itf_->members)
        if (m.kind == com::MemberKind::PropertyLet && !state_->propertyNames.empty() &&
            state_->propertyNames.back() == m.name)
            continue;
        else if (m.kind == com::MemberKind::PropertyLet)
            state_->propertyNames.push_back(m.name);

    const QString folder = state_->files.path();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    picture.save(folder + QStringLiteral("/picture.bmp"), "BMP");
    QFile text(folder + QStringLiteral("/text.txt"));
    if (text.open(QIODevice::WriteOnly))
        text.write("not a picture\r\n");
    text.close();
    // Paths are written with backslashes. An empty name yields the folder itself.
    auto programPath = [folder](const QString& name) {
        return Special([p = QString(folder + name).replace(QLatin1Char('/'), QLatin1Char('\\'))](
                           DispatchFuzzer&) { return vb::Variant(p); });
    };
    auto constant = [](vb::Variant v) { return Special([v](DispatchFuzzer&) { return v; }); };

    // Target specials come first, so common value k sits at index targetSpecials_ + k. The list
    // below must follow the CommonSpecial order.
    targetSpecials_ = static_cast<int>(targetSpecials.size());
    specials_ = std::move(targetSpecials);
    const std::vector<Special> common = {
        [](DispatchFuzzer& f) { return vb::Variant(win::HandleOf(f.host_.get())); },
        [](DispatchFuzzer& f) {
            return vb::Variant(f.site_ && f.site_->widget() ? win::HandleOf(f.site_->widget()) : 0);
        },
        programPath(QStringLiteral("/picture.bmp")),
        programPath(QStringLiteral("/missing.bmp")),
        programPath(QString()),
        programPath(QStringLiteral("/text.txt")),
        constant(vb::Variant(std::numeric_limits<std::int32_t>::max())),
        constant(vb::Variant(std::numeric_limits<std::int32_t>::min())),
        constant(vb::Variant(std::numeric_limits<double>::quiet_NaN())),
        constant(vb::Variant(std::numeric_limits<double>::infinity())),
        constant(vb::Variant(-std::numeric_limits<double>::infinity())),
        constant(vb::Variant(1e300)),
        constant(vb::Variant::FromDate(2958465.5)), // the last day the platform's dates reach
        constant(vb::Variant::FromDate(2958466.0)), // the day after it
        constant(vb::Variant::FromDate(-657434.0)), // the first one
        constant(vb::Variant(-1.111)),
        constant(vb::Variant(QStringLiteral("1e400"))),
        constant(vb::Variant(QStringLiteral("NaN"))),
        constant(vb::Variant(QString(70000, QLatin1Char('x')))),
        [](DispatchFuzzer& f) { return f.state_->lastObject; },
        [](DispatchFuzzer& f) { return f.site_ ? vb::Variant(vb::Object(f.site_)) : vb::Variant(); },
    };
    specials_.insert(specials_.end(), common.begin(), common.end());

    // One instance now loads the libraries of the controls it embeds, before a fuzzer
    // starts counting coverage.
    create(nullptr);
    // Unadvise precedes the reset so the sink gets no events from a control being released.
    site_->Unadvise(sink_.get());
    site_.reset();
}

void DispatchFuzzer::create(const com::PropertyBag* bag) {
    // Each instance gets a new sink whose callback routes every event the control raises to
    // event().
    site_ = com::CreateControl(progId_, host_.get(), bag);
    if (site_->widget())
        site_->widget()->show();
    sink_ = std::make_unique<com::CallbackSink>([this](com::DispId id, com::Args& a) { event(id, a); });
    site_->Advise(sink_.get());
}

void DispatchFuzzer::run(const std::uint8_t* data, std::size_t size) {
    // Per-input state is cleared so an object, message box answer or pending nested records from
    // one input never reach the next.
    state_->recorder.boxes.clear();
    state_->lastObject = vb::Variant();
    nested_.clear();
    create(nullptr);
    Reader in(data, size);
    // Stops at 200 records or when the input is exhausted.
    for (int n = 0; n < kMaxRecords && !in.empty(); ++n)
        record(in, 0);
    // site_ can already be null after a round trip whose new instance failed.
    if (site_) {
        site_->Unadvise(sink_.get());
        site_.reset();
    }
    state_->lastObject = vb::Variant();
    // Deferred deletions first, then any other posted events, so widgets the control scheduled for
    // deletion are gone before the next input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void DispatchFuzzer::record(Reader& in, int depth) {
    const std::uint8_t op = in.u8();
    if (op >= kFirstAction) {
        action(in, op, depth);
        return;
    }
    // The member is op modulo the member count. With 5 members, op 7 selects member 2. The next
    // two bytes are the kind selector and the argument count modulo 25.
    const com::MemberInfo& m = itf_->members[op % itf_->members.size()];
    const com::InvokeKind kind = chosenKind(in.u8(), naturalKind(m.kind));
    callRecord(in, m.id, kind, in.u8() % (kMaxArgs + 1), depth);
}

void DispatchFuzzer::callRecord(Reader& in, com::DispId id, com::InvokeKind kind, int count, int depth) {
    // By-reference arguments point into cells, which must outlive the invoke.
    std::vector<std::unique_ptr<vb::Variant>> cells;
    com::Args args;
    for (int i = 0; i < count; ++i)
        args.push_back(readArg(in, cells, depth));
    invoke(id, kind, args);
}

vb::Variant DispatchFuzzer::readArg(Reader& in, std::vector<std::unique_ptr<vb::Variant>>& cells, int depth) {
    const std::uint8_t t = in.u8();
    // The by-reference bit is removed before the type is taken modulo kArgTypeCount. For example,
    // 0x83 is kInteger by reference.
    vb::Variant v = readValue(in, (t & ~kByRef) % kArgTypeCount, depth);
    if (!(t & kByRef))
        return v;
    cells.push_back(std::make_unique<vb::Variant>(std::move(v)));
    return vb::Variant::ByRef(*cells.back());
}

vb::Variant DispatchFuzzer::readValue(Reader& in, int type, int depth) {
    switch (type) {
    case kNull:
        return vb::Variant::Null();
    case kMissing:
        return vb::Variant::Missing();
    case kInteger:
        return vb::Variant(in.i16());
    case kLong:
        return vb::Variant(in.i32());
    case kSingle:
        return vb::Variant(in.f32());
    case kDouble:
        return vb::Variant(in.f64());
    case kDate:
        return vb::Variant::FromDate(in.f64());
    case kString: {
        const std::size_t n = in.u8();
        return vb::Variant(QString::fromUtf8(in.bytes(n)));
    }
    case kBoolean:
        return vb::Variant(in.u8() != 0);
    case kByte:
        return vb::Variant(in.u8());
    case kNothing:
        return vb::Variant::Nothing();
    case kError:
        return vb::Variant::ErrorValue(in.i32());
    case kArray:
        return readArray(in, depth);
    case kSpecial: {
        // Any byte picks a special, taken modulo the number of specials.
        const std::size_t k = in.u8() % specials_.size();
        return specials_[k](*this);
    }
    default:
        return {};
    }
}

vb::Variant DispatchFuzzer::readArray(Reader& in, int depth) {
    const int elementType = in.u8() % kArgTypeCount;
    const int dims = 1 + in.u8() % 4;
    std::vector<vb::VariantArray::Bounds> bounds;
    std::int64_t total = 1;
    for (int d = 0; d < dims; ++d) {
        const std::int64_t lower = in.i32();
        std::int64_t count = in.u8();
        // Bounds that fit a Long, and no more elements than a call needs to show a fault.
        count = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max() - lower + 1);
        // Once the product would pass 512, the count shrinks to 512 / total. For counts 200 then
        // 200, the second becomes 2, giving 400 elements. A total of 0 stays 0 whatever the count.
        if (total * count > kMaxArrayElements)
            count = total == 0 ? count : kMaxArrayElements / total;
        total *= count;
        bounds.push_back({static_cast<int>(lower), static_cast<int>(lower + count - 1)});
    }
    const int varType = elementVarType(elementType);
    vb::VariantArray a;
    try {
        a = vb::VariantArray(varType, bounds);
    } catch (const vb::Error&) {
        return {};
    }
    for (std::size_t k = 0; k < a.count(); ++k) {
        // Variant arrays read a type byte per element, while typed arrays reuse their element
        // type.
        const int t = varType == vb::vbVariant ? in.u8() % kArgTypeCount : elementType;
        // Arrays inside arrays stay one level deep.
        vb::Variant e = t == kArray && depth > 0 ? vb::Variant() : readValue(in, t, depth + 1);
        try {
            elementAt(a, k) = varType == vb::vbVariant ? e : e.convertedTo(varType);
        } catch (const vb::Error&) {
            // A value the element type cannot hold leaves the element at its zero.
        }
    }
    return vb::Variant(std::move(a));
}

void DispatchFuzzer::invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    // There is no control to call after a round trip whose new instance failed.
    if (!site_)
        return;
    // A modal window the call opens (a pop-up that waits for the user) is closed as
    // soon as its loop runs.
    QTimer::singleShot(0, host_.get(), [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
    });
    try {
        vb::Variant result = site_->Invoke(id, kind, args);
        // Only a non-null returned object replaces the one kept for kLastObject.
        if (result.isObject() && result.toObject())
            state_->lastObject = result;
    } catch (const vb::Error&) {
        // The platform's answer to a bad call.
    }
}

void DispatchFuzzer::event(com::DispId, com::Args&) {
    // Nothing to run, or already inside a nested run: events raised by nested records never start
    // another one.
    if (nested_.isEmpty() || eventDepth_ > 0)
        return;
    // The bytes are taken before running, so an event raised by these records finds nested_ empty
    // and a later kNested sets fresh ones.
    const QByteArray bytes = std::exchange(nested_, QByteArray());
    ++eventDepth_;
    Reader in(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
              static_cast<std::size_t>(bytes.size()));
    for (int n = 0; n < 8 && !in.empty(); ++n)
        record(in, 1);
    --eventDepth_;
}

void DispatchFuzzer::action(Reader& in, std::uint8_t op, int depth) {
    QWidget* w = site_ ? site_->widget() : nullptr;
    // op is 0xE0 or more. Values up to kClick map to themselves, while 0xE9 to 0xFF wrap to 0..22,
    // match no case and consume no further bytes.
    switch (op % kActionCount) {
    case kFlush:
        QCoreApplication::sendPostedEvents();
        break;
    case kMouse:
        mouse(in);
        break;
    case kResize: {
        const int width = in.u16() % 2048, height = in.u16() % 2048;
        if (w)
            w->resize(width, height);
        break;
    }
    case kTimers: {
        const int ticks = 1 + in.u8() % 16;
        // The child list is gathered again each tick and guarded by QPointer, and the loop stops
        // once the control or its widget is gone.
        for (int t = 0; t < ticks && site_ && site_->widget(); ++t) {
            // Timers as children, and timer objects that keep their QTimer inside and
            // offer what a timeout runs as tick().
            // A tick may delete objects of the list.
            std::vector<QPointer<QObject>> objects;
            for (QObject* o : site_->widget()->findChildren<QObject*>())
                objects.emplace_back(o);
            for (const QPointer<QObject>& o : objects) {
                if (!o)
                    continue;
                if (auto* timer = qobject_cast<QTimer*>(o)) {
                    // Only running timers fire: their timeout signal is invoked directly, without
                    // waiting.
                    if (timer->isActive())
                        QMetaObject::invokeMethod(timer, "timeout");
                } else if (o->metaObject()->indexOfSlot("tick()") >= 0) {
                    QMetaObject::invokeMethod(o, "tick");
                }
            }
        }
        break;
    }
    case kRawCall: {
        const auto id = static_cast<com::DispId>(in.i32());
        // Any identifier, which need not be on the interface. A natural-kind selector means Method
        // here.
        const com::InvokeKind kind = chosenKind(in.u8(), com::InvokeKind::Method);
        callRecord(in, id, kind, in.u8() % (kMaxArgs + 1), depth);
        break;
    }
    case kRoundTrip: {
        // The count byte is read even when the round trip is skipped.
        const int overwrite = in.u8() % 8;
        // Never inside an event handler, so the instance raising the event is not replaced
        // mid-event.
        if (!site_ || depth > 0)
            break;
        com::PropertyBag bag;
        site_->Save(bag);
        std::vector<std::unique_ptr<vb::Variant>> cells;
        for (int k = 0; k < overwrite && !state_->propertyNames.empty(); ++k) {
            const QString& key = state_->propertyNames[in.u8() % state_->propertyNames.size()];
            bag.WriteProperty(key, readArg(in, cells, depth).value());
        }
        // The old instance is released first. If create throws, site_ stays null and later calls
        // in this input do nothing.
        site_->Unadvise(sink_.get());
        site_.reset();
        try {
            create(&bag);
        } catch (const vb::Error&) {
            // A bag the control refuses: the next input starts anew.
        }
        break;
    }
    case kNested:
        // Records for the next event the control raises, run from inside its handler.
        nested_ = in.bytes(in.u8());
        break;
    case kType: {
        const std::uint8_t box = in.u8();
        // Box index and text are read even without a widget, so the records after this one decode
        // the same way.
        const QString text = QString::fromUtf8(in.bytes(in.u8()));
        if (!w)
            break;
        const auto edits = w->findChildren<QLineEdit*>();
        if (edits.isEmpty())
            break;
        QLineEdit* e = edits[box % edits.size()];
        e->setText(text);
        // Sent after setText so code that acts when the box loses focus sees the new text.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(e, &out);
        break;
    }
    case kClick: {
        // Read before the widget check, keeping the input aligned.
        const std::uint8_t which = in.u8();
        if (!w)
            break;
        const auto buttons = w->findChildren<QAbstractButton*>();
        if (!buttons.isEmpty())
            buttons[which % buttons.size()]->click();
        break;
    }
    default:
        break;
    }
}

// Decodes one mouse event. The event goes to the deepest child at the point, or to the host when
// onControl is clear or there is no control.
void DispatchFuzzer::mouse(Reader& in) {
    static const QEvent::Type kTypes[] = {QEvent::MouseMove, QEvent::MouseButtonPress,
                                          QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick};
    const QEvent::Type type = kTypes[in.u8() % 4];
    const std::uint8_t b = in.u8();
    const QPoint pos(in.i16(), in.i16());
    const bool onControl = in.u8() & 1;
    QWidget* target = onControl && site_ ? site_->widget() : host_.get();
    if (!target)
        return;
    QPoint local = pos;
    if (QWidget* child = target->childAt(pos)) {
        local = child->mapFrom(target, pos);
        target = child;
    }
    // Bits 0 and 1 give the button: 1 is Left, 2 is Right, and 0 or 3 is Middle.
    const Qt::MouseButton button = (b & 3) == 1   ? Qt::LeftButton
                                   : (b & 3) == 2 ? Qt::RightButton
                                                  : Qt::MiddleButton;
    // For moves, bits 2 to 4 are the held buttons (4 holds Left). Presses and releases hold their
    // own button.
    const Qt::MouseButtons held =
        type == QEvent::MouseMove ? Qt::MouseButtons(b >> 2 & 7) : Qt::MouseButtons(button);
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent e(type, QPointF(local), global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  Qt::KeyboardModifiers(((b >> 5) & 7) << 25));
    QApplication::sendEvent(target, &e);
}

} // namespace fuzz
