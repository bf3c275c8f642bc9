/*
 * Exposes a PelvaneCore to late-bound callers as the control class Pelvane. The type library is
 * built once from helper-made entries whose help strings are looked up by member name. Invoke
 * routes each call through a static dispatch table that checks the argument count, fills omitted
 * optional arguments with the defaults the type library publishes, and calls the core. Core events
 * and property changes reach the container through callbacks set in the constructor. A hidden
 * subclassing control is created on first need and its message events are passed to the core,
 * while a BagAdapter converts property-bag values between QVariant and vb::Variant for loading and
 * saving.
 */
#include "controls/pelvane/Pelvane.h"

#include "controls/support/subclassing/SubclassingProxy.h"
#include "platform/com/registry.h"
#include "platform/files/seqfile.h"
#include "platform/vb/guard.h"

#include <functional>
#include <map>

namespace pelvane {

namespace {

// Help strings of the members and events, word for word.
const std::map<QString, QString>& help() {
    // Keys must spell the member and event names exactly as the helpers below pass them, because H
    // looks each name up with at().
    static const std::map<QString, QString> h = {
        {QStringLiteral("DrawExistingAnimations"),
         QStringLiteral(
             "Takes care, that all existing animations of the fore- or background or of the AnimationGo's "
             "are painted newly. In the max. lInterval milliseconds pass by to do this. "
             "DrawExistingAnimations for example is useful, if AnimationGo's delete the foreground.")},
        {QStringLiteral("lGoes"),
         QStringLiteral(
             "Number of the moving animations that were not yet fully displayed. The attribute only can be "
             "read, for the setting is determined by the calls of the method AnimationGo().")},
        {QStringLiteral("bSimultaneousGo"),
         QStringLiteral(
             "Determines, whether the moving animations, that were created by the method AnimationGo(), "
             "should be displayed all at once (True) or one after the other (False). In the last case the "
             "map automatically will be centered to the moving units.")},
        {QStringLiteral("ForegroundDelete"),
         QStringLiteral("Deletes the area of the foreground stated by filling a rectangle in the according "
                        "size with the transparent color.")},
        {QStringLiteral("bRaster"),
         QStringLiteral("Shows, if True, a raster in the size of the map squares, as it was stated in the "
                        "call of Generate() with lMap in pixels.")},
        {QStringLiteral("lModus"), QStringLiteral("Determines, whether only the foreground, the background "
                                                  "or both should be visible in the map element.")},
        {QStringLiteral("PictureCombiDelete"),
         QStringLiteral("Deletes a picture composition, that was defined by a call of lPictureCompose(), and "
                        "releases the memory resource for this object.")},
        {QStringLiteral("AnimationMove"),
         QStringLiteral("Moves an animation, that was created by a Blit() operation in the fore- or "
                        "background at the location stated.")},
        {QStringLiteral("AnimationGo"),
         QStringLiteral(
             "Sets a moving animation. This animation is executed immediately when bSimultaneousGo=True. In "
             "the other case the moving animations will be executed one after the other.")},
        {QStringLiteral("AnimationDelete"),
         QStringLiteral("Ends an animation in the fore- or background. Ending a foreground animation also "
                        "causes the visual deletion of the animation. ")},
        {QStringLiteral("lPictureCompose"),
         QStringLiteral("Function for the definition of picture combinations. The Long value given back is "
                        "used to show a picture combination using the Blit() or AnimationGo() method.")},
        {QStringLiteral("lInterval"),
         QStringLiteral("Determines the number of milliseconds, that lie between two timer events within the "
                        "control element. The statements of lTime in lPictureCompose() and of lTimePosition "
                        "in AnimationGo() are interpreted as a multiple of lInterval.")},
        {QStringLiteral("lSpeed"),
         QStringLiteral(
             "Determines the scroll speed in pixels per second. The value must range between 2 and 100.")},
        {QStringLiteral("lPosX"),
         QStringLiteral("X-position in pixels. Determines and gives back, which map point actually is "
                        "displayed in the top left corner of the map element. The point at the top left of "
                        "the whole map content is always defined as (0,0). ")},
        {QStringLiteral("lPosY"),
         QStringLiteral("Y-position in pixels. Determines and gives back, which map point actually is "
                        "displayed in the top left corner of the map element. The point at the top left of "
                        "the whole map content is always defined as (0,0). ")},
        {QStringLiteral("bFit"),
         QStringLiteral("Determines, whether the map should be adjusted in size to always fit in the area of "
                        "the map element. If not the map is displayed in its size and according to the value "
                        "stated for lSizePerCent increased or decreased. ")},
        {QStringLiteral("lSizePerCent"),
         QStringLiteral("The map content can be displayed increased or decreased.")},
        {QStringLiteral("lNavBarPixelWidth"),
         QStringLiteral(
             "Width of the navigation bars on the edge of the map element. They serve the map scrolling.")},
        {QStringLiteral("GetlRGBNavBarColor"),
         QStringLiteral("Gives back the color of the navigation bars (without red and blue exchanged). The "
                        "setting for this attribute is determined only by Generate().")},
        {QStringLiteral("GetlRGBRestColor"),
         QStringLiteral("Gives back the color of the dead areas (without red and blue exchanged) of the map "
                        "content at the right and bottom. The setting of this attribute takes place only by "
                        "the call of Generate().")},
        {QStringLiteral("GetlRGBInitColor"),
         QStringLiteral(
             "Gives back the transparent color (without red and blue exchanged) for the foreground, that was "
             "stated in the call of Generate(). The foreground is filled totally with this color at the "
             "beginning. This transp. color also is valid for loaded real pictures.")},
        {QStringLiteral("Refresh"),
         QStringLiteral("Displays the map content newly on the screen. Alternatively only the foreground, "
                        "the background or both are actualized. Serves the manual actualization or the "
                        "manual re-establishment of the display.")},
        {QStringLiteral("DrawText"),
         QStringLiteral("Gives out a text in the fore- or background or in a loaded real picture. Text "
                        "format and color are adjustable by further attributes.")},
        {QStringLiteral("fnFont"),
         QStringLiteral("Text format for output with DrawText(). The text selected here will be assigned to "
                        "the fore- or background or to the loaded real picture by fnFontAssign().")},
        {QStringLiteral("fnFontAssign"),
         QStringLiteral("Assignment of the fnFont text style to the foreground, background or to a loaded "
                        "real picture.")},
        {QStringLiteral("Blit"),
         QStringLiteral("Method, that gives out a bitmap within the map element. To make this change visible "
                        "the call of Refresh() is needed or bRepaint has to be True. ")},
        {QStringLiteral("rgbTransparencyDirect"),
         QStringLiteral("The procedure determines the transparent color of the pictures to load in the "
                        "following in the form of separated values for the red, green and blue part.")},
        {QStringLiteral("rgbTransparency"),
         QStringLiteral("Determines the transparent color of the pictures to load in the following. The "
                        "color value is a RBY-Long value with red and blue exchanged.")},
        {QStringLiteral("bRepaint"),
         QStringLiteral("Determines, whether the content of the map element should automatically be "
                        "repainted, if it was covered by other windows or the edge of the screen or if "
                        "changes in the map content have taken place.")},
        {QStringLiteral("Generate"), QStringLiteral("Procedure, that has to be called with the parameters "
                                                    "needed, before the map element is used in a program.")},
        {QStringLiteral("SetDrawWidth"),
         QStringLiteral("Sets the line strength in pixels, as it is used for outputs with DrawLine() for the "
                        "foreground, the background or for a loaded real picture.")},
        {QStringLiteral("SetForeColor"),
         QStringLiteral(
             "Sets the fore color (without color exchange), as it is used for outputs with DrawLine() and "
             "DrawText() for the foreground, the background or for a loaded real picture.")},
        {QStringLiteral("DrawLine"),
         QStringLiteral("Gives out a line in the fore- or background or in a loaded real picture. Line "
                        "strength and color are adjustable by further attributes.")},
        {QStringLiteral("lPictureFileLoad"),
         QStringLiteral("Pictures, that form the map content, are loaded with this function. They are "
                        "originally provided as files.")},
        {QStringLiteral("MouseClick"),
         QStringLiteral("Event, that is raised by each mouse click within the map control element. The "
                        "position parameters of the event are related to the whole map not to the screen.")},
        {QStringLiteral("NoGoes"), QStringLiteral("Event, that is raised, if no more moving animations "
                                                  "(generated by calls of AnimationGo()) are executed.")},
    };
    return h;
}

// std::map::at throws std::out_of_range for a missing key, so a member added without a help entry
// fails as soon as members() or typeLibrary() runs.
QString H(const char* name) {
    return help().at(QString::fromLatin1(name));
}

// Type names as the type library spells them, shared by the many entries below.
const QString kLong = QStringLiteral("Long");
const QString kBoolean = QStringLiteral("Boolean");
const QString kByte = QStringLiteral("Byte");
const QString kVariant = QStringLiteral("Variant");

// L0, B0 and Y0 wrap a default in the Variant type of its parameter, so an omitted Long, Boolean
// or Byte gets a default of its declared type.
vb::Variant L0(std::int32_t v) {
    return vb::Variant(v);
}
vb::Variant B0(bool v) {
    return vb::Variant(v);
}
// Narrowed to an 8-bit unsigned value, so a default must lie in 0 to 255; the ones used are 0 and
// 200.
vb::Variant Y0(int v) {
    return vb::Variant(static_cast<std::uint8_t>(v));
}

// P gives a by-reference parameter, V a by-value one, and O an optional one that is by reference
// unless byRef is false.
com::ParamInfo P(const char* n, const QString& t) {
    return com::Param(QString::fromLatin1(n), t);
}
com::ParamInfo V(const char* n, const QString& t) {
    return com::ByVal(QString::fromLatin1(n), t);
}
com::ParamInfo O(const char* n, const QString& t, const vb::Variant& d, bool byRef = true) {
    return com::Optional(QString::fromLatin1(n), t, d, byRef);
}

// A property's Let (or Set) and Get, sharing identifier and help string.
void property(std::vector<com::MemberInfo>& m, const char* name, com::DispId id, const QString& type,
              bool set = false) {
    // With set true, the write entry is a PropertySet taking vData by reference; otherwise it is a
    // PropertyLet taking vData by value. The Get is appended after it, so each property lists its
    // write entry before its read entry.
    const QString n = QString::fromLatin1(name);
    if (set)
        m.push_back(com::PropertySet(n, id, {com::Param(QStringLiteral("vData"), type)}, H(name)));
    else
        m.push_back(com::PropertyLet(n, id, {com::ByVal(QStringLiteral("vData"), type)}, H(name)));
    m.push_back(com::PropertyGet(n, id, type, H(name)));
}

void sub(std::vector<com::MemberInfo>& m, const char* name, com::DispId id,
         std::vector<com::ParamInfo> params) {
    m.push_back(com::Sub(QString::fromLatin1(name), id, std::move(params), H(name)));
}

void function(std::vector<com::MemberInfo>& m, const char* name, com::DispId id,
              std::vector<com::ParamInfo> params) {
    // Every function published through this helper returns Long.
    m.push_back(com::Function(QString::fromLatin1(name), id, std::move(params), kLong, H(name)));
}

// The 47 entries of _Pelvane in type-library order.
std::vector<com::MemberInfo> members() {
    std::vector<com::MemberInfo> m;
    sub(m, "DrawExistingAnimations", dispidDrawExistingAnimations,
        {P("lMode", QStringLiteral("enumModus0123"))});
    // lGoes gets a Get only, so there is no entry for writing it.
    m.push_back(com::PropertyGet(QStringLiteral("lGoes"), dispidlGoes, kLong, H("lGoes")));
    property(m, "bSimultaneousGo", dispidbSimultaneousGo, kBoolean);
    // X2 and Y2 default to -1 and bmPixel to False, all by value; the dispatch table uses the same
    // -1 and False when they are omitted.
    sub(m, "ForegroundDelete", dispidForegroundDelete,
        {V("X1", kLong), V("Y1", kLong), O("X2", kLong, L0(-1), false), O("Y2", kLong, L0(-1), false),
         O("bmPixel", kBoolean, B0(false), false)});
    property(m, "bRaster", dispidbRaster, kBoolean);
    property(m, "lModus", dispidlModus, QStringLiteral("enumModus"));
    sub(m, "PictureCombiDelete", dispidPictureCombiDelete, {P("lKey", kLong)});
    sub(m, "AnimationMove", dispidAnimationMove,
        {P("lX1", kLong), P("lY1", kLong), P("lX2", kLong), P("lY2", kLong),
         O("bForeground", kBoolean, B0(false)), O("bPixel", kBoolean, B0(false))});
    // Five required by-reference parameters, then a ParamArray that collects any number of further
    // arguments.
    sub(m, "AnimationGo", dispidAnimationGo,
        {P("lTimePosition", kLong), P("lStep", kLong), P("lKeyGo", kLong), P("lKey", kLong),
         P("bPixel", kBoolean), com::ParamArray(QStringLiteral("vData"))});
    sub(m, "AnimationDelete", dispidAnimationDelete,
        {P("lX", kLong), P("lY", kLong), O("bForeground", kBoolean, B0(false)),
         O("bPixel", kBoolean, B0(false))});
    function(m, "lPictureCompose", dispidlPictureCompose,
             {P("lTime", kLong), com::ParamArray(QStringLiteral("vData"))});
    property(m, "lInterval", dispidlInterval, kLong);
    property(m, "lSpeed", dispidlSpeed, kLong);
    property(m, "lPosX", dispidlPosX, kLong);
    property(m, "lPosY", dispidlPosY, kLong);
    property(m, "bFit", dispidbFit, kBoolean);
    property(m, "lSizePerCent", dispidlSizePerCent, kLong);
    property(m, "lNavBarPixelWidth", dispidlNavBarPixelWidth, kLong);
    function(m, "GetlRGBNavBarColor", dispidGetlRGBNavBarColor, {});
    function(m, "GetlRGBRestColor", dispidGetlRGBRestColor, {});
    function(m, "GetlRGBInitColor", dispidGetlRGBInitColor, {});
    // The default 0 is PVKBackAndForeground in enumModus.
    sub(m, "Refresh", dispidRefresh, {O("lParam", QStringLiteral("enumModus"), L0(0))});
    sub(m, "DrawText", dispidDrawText,
        {P("lX", kLong), P("lY", kLong), P("sText", QStringLiteral("String")), P("lKey", kLong)});
    // fnFont is the only property published with a Set, and its type is the object type StdFont.
    property(m, "fnFont", dispidfnFont, QStringLiteral("StdFont"), true);
    sub(m, "fnFontAssign", dispidfnFontAssign, {P("lKey", kLong)});
    sub(m, "Blit", dispidBlit,
        {P("lX", kLong), P("lY", kLong), P("lKey", kLong), O("bForeground", kBoolean, B0(false)),
         O("bPixel", kBoolean, B0(false))});
    sub(m, "rgbTransparencyDirect", dispidrgbTransparencyDirect,
        {P("vRed", kByte), P("vGreen", kByte), P("vBlue", kByte)});
    property(m, "rgbTransparency", dispidrgbTransparency, kLong);
    property(m, "bRepaint", dispidbRepaint, kBoolean);
    // Four required values and eleven optional ones: lMap 0, bForeground False, navigation bar
    // color 0, 0, 0, and rest and init colors 200, 200, 200 each.
    sub(m, "Generate", dispidGenerate,
        {P("lXPixel", kLong), P("lYPixel", kLong), P("lPictureNumber", kLong), P("hwParent", kLong),
         O("lMap", kLong, L0(0)), O("bForeground", kBoolean, B0(false)), O("NavBarRed", kByte, Y0(0)),
         O("NavBarGreen", kByte, Y0(0)), O("NavBarBlue", kByte, Y0(0)), O("RestRed", kByte, Y0(200)),
         O("RestGreen", kByte, Y0(200)), O("RestBlue", kByte, Y0(200)), O("InitRed", kByte, Y0(200)),
         O("InitGreen", kByte, Y0(200)), O("InitBlue", kByte, Y0(200))});
    sub(m, "SetDrawWidth", dispidSetDrawWidth, {P("lWidth", kLong), P("lKey", kLong)});
    sub(m, "SetForeColor", dispidSetForeColor, {P("rgb", kLong), P("lKey", kLong)});
    sub(m, "DrawLine", dispidDrawLine,
        {P("lX1", kLong), P("lY1", kLong), P("lX2", kLong), P("lY2", kLong), P("lKey", kLong)});
    // lX and lY are optional with 0; the dispatch table writes them back to the caller when they
    // are passed.
    function(m, "lPictureFileLoad", dispidlPictureFileLoad,
             {P("sFilename", QStringLiteral("String")), O("lX", kLong, L0(0)), O("lY", kLong, L0(0))});
    return m;
}

vb::Variant toVariant(const QVariant& v) {
    // Bool and QFont keep their kind, with a font wrapped in a new StdFont object; every other
    // type goes through QVariant::toInt, so text that is not a number becomes 0.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return vb::Variant(v.toBool());
    case QMetaType::QFont:
        return vb::Variant(StdFont::make(v.value<QFont>()));
    default:
        return vb::Variant(static_cast<std::int32_t>(v.toInt()));
    }
}

// The core's property bag on the container's.
class BagAdapter : public PropertyBag {
public:
    // Exactly one bag is set per use: ReadProperties passes only the input and WriteProperties
    // only the output, so the core may read only while loading and write only while saving.
    BagAdapter(const com::PropertyBag* in, com::PropertyBag* out) : in_(in), out_(out) {}
    QVariant ReadProperty(const QString& name, const QVariant& def) override {
        // The default's QVariant type decides both the Variant passed to the bag as default and
        // how the stored value is converted back.
        const vb::Variant v = in_->ReadProperty(name, toVariant(def));
        switch (def.typeId()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::QFont: {
            // A stored value that is not a StdFont object yields the default font instead of an
            // error.
            const StdFont* f = v.isObject() ? StdFont::of(v.toObject()) : nullptr;
            return f ? QVariant(f->font()) : def;
        }
        default:
            // Any default that is neither Bool nor font is read back as a Long and returned as
            // int.
            return static_cast<int>(v.toLong().value());
        }
    }
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& def) override {
        // A font object is kept as a copy, so later changes to the control's font
        // do not reach into a saved bag.
        out_->WriteProperty(name, toVariant(value), toVariant(def));
    }

private:
    const com::PropertyBag* in_;
    com::PropertyBag* out_;
};

// The values of a ParamArray as the core checks them: numbers, text, or neither.
std::vector<QVariant> paramArray(const com::Args& a, std::size_t from) {
    std::vector<QVariant> out;
    // Each argument from index from onward yields one entry, an invalid QVariant for anything
    // neither text nor a scalar number, so positions in the result match argument positions after
    // from.
    for (std::size_t i = from; i < a.size(); ++i) {
        const vb::Variant& v = com::arg(a, i);
        if (v.isString())
            out.emplace_back(v.toString());
        else if (v.isNumeric() && !v.isArray())
            out.emplace_back(v.toDouble());
        else
            out.emplace_back();
    }
    return out;
}

} // namespace

const com::TypeLibrary& typeLibrary() {
    using namespace com;
    // Built on the first call only. The two enums declared here are the enumModus and
    // enumModus0123 types that lModus, Refresh and DrawExistingAnimations refer to, and
    // MouseClick's six by-value Variants are in the order the constructor raises them. The last
    // argument names the help file.
    static const TypeLibrary lib = Library(
        QStringLiteral("Marvendi_Pelvane"), QStringLiteral("Marvendi Pelvane"),
        QStringLiteral("{3F6B2C10-7A41-4E2D-B8C5-91D0A6E7F201}"),
        {
            Interface(QStringLiteral("_Pelvane"), QStringLiteral("{3F6B2C10-7A41-4E2D-B8C5-91D0A6E7F202}"),
                      members()),
            EventInterface(
                QStringLiteral("__Pelvane"), QStringLiteral("{3F6B2C10-7A41-4E2D-B8C5-91D0A6E7F203}"),
                {
                    Event(
                        QStringLiteral("MouseClick"), dispidMouseClick,
                        {ByVal(QStringLiteral("Button"), kVariant), ByVal(QStringLiteral("Shift"), kVariant),
                         ByVal(QStringLiteral("XPixel"), kVariant), ByVal(QStringLiteral("YPixel"), kVariant),
                         ByVal(QStringLiteral("XField"), kVariant),
                         ByVal(QStringLiteral("YField"), kVariant)},
                        H("MouseClick")),
                    Event(QStringLiteral("NoGoes"), dispidNoGoes, {}, H("NoGoes")),
                }),
        },
        {CoClass(QStringLiteral("Pelvane"), QStringLiteral("{3F6B2C10-7A41-4E2D-B8C5-91D0A6E7F204}"),
                 QStringLiteral("_Pelvane"), QStringLiteral("__Pelvane"))},
        {Enum(QStringLiteral("enumModus"),
              {EnumValue(QStringLiteral("PVKBackAndForeground"), 0),
               EnumValue(QStringLiteral("PVKBackground"), 1), EnumValue(QStringLiteral("PVKForeground"), 2)}),
         Enum(QStringLiteral("enumModus0123"),
              {EnumValue(QStringLiteral("PVKBackAndForeAndGo"), 0), EnumValue(QStringLiteral("PVKBack"), 1),
               EnumValue(QStringLiteral("PVKFore"), 2), EnumValue(QStringLiteral("PVKGo"), 3),
               EnumValue(QStringLiteral("PVKVorneAndGo"), 4)})},
        QStringLiteral("Pelvane Help.chm"));
    return lib;
}

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    // Only the exact class name Pelvane creates a control; any other name returns nullptr.
    if (className == QLatin1String("Pelvane"))
        return new Pelvane(parent);
    return nullptr;
}

// ---- the embedded window hook ------------------------------------------------------

class Pelvane::SccHook : public Hook {
public:
    // SccHook turns the core's hook calls into calls on the owner's subclassing control through a
    // SubclassingProxy.
    explicit SccHook(Pelvane* owner) : owner_(owner) {}
    void NewSetControlHandle(Long hwThis) override {
        // Setting a new handle and setting the stop flag both create the subclassing control on
        // demand, while ending subclassing only acts on one that exists, so no control is ever
        // created just to end it.
        owner_->createScc();
        SubclassingProxy(owner_->scc_).NewSetControlHandle(hwThis);
    }
    void EndSubClassing() override {
        if (owner_->scc_)
            SubclassingProxy(owner_->scc_).EndSubClassing();
    }
    void SetStopMessage(bool stop) override {
        owner_->createScc();
        SubclassingProxy(owner_->scc_).StopMessage(stop);
    }

private:
    // Not owned: the Pelvane owns this hook through hook_, so the owner outlives it.
    Pelvane* owner_;
};

// ---- the control -------------------------------------------------------------------

Pelvane::Pelvane(QWidget* parent)
    : com::Control(typeLibrary(), QStringLiteral("Pelvane")), core_(std::make_unique<PelvaneCore>(parent)),
      hook_(std::make_unique<SccHook>(this)) {
    setWidget(core_->widget());
    // The core gets a non-owning pointer; hook_ keeps the hook alive as long as the control.
    core_->setHook(hook_.get());
    // Button and shift are narrowed to Integer and the four positions stay Long, in the order
    // Button, Shift, XPixel, YPixel, XField, YField of the MouseClick event.
    core_->onMouseClick = [this](Long button, Long shift, Long xp, Long yp, Long xf, Long yf) {
        RaiseEvent(dispidMouseClick, {vb::Variant(vb::Integer(button)), vb::Variant(vb::Integer(shift)),
                                      vb::Variant(xp), vb::Variant(yp), vb::Variant(xf), vb::Variant(yf)});
    };
    core_->onNoGoes = [this] { RaiseEvent(dispidNoGoes); };
    // Property changes in the core are reported to the container under the key the core names.
    core_->onPropertyChanged = [this](const QString& key) { PropertyChanged(key); };
}

Pelvane::~Pelvane() {
    // Terminate: the core's release ends the window hook; then the hook's control goes.
    core_.reset();
    // Unadvise comes before the subclassing control is released, so the sink, which captures this,
    // is detached first.
    if (scc_ && sccSink_)
        scc_->Unadvise(sccSink_.get());
    scc_.reset();
}

void Pelvane::createScc() {
    // A second call keeps the existing control and its sink.
    if (scc_)
        return;
    // Parented to the core's widget and created with the control's current ambient user mode and a
    // pixel scale.
    scc_ = com::CreateControl(QString::fromLatin1(SubclassingProxy::progId), core_->widget(), nullptr,
                              com::Ambient{AmbientUserMode(), QStringLiteral("Pixel")});
    // The hook's control stays out of sight, so that only the hook's own paint
    // requests reach it and no repaint of its window reports a stale message.
    if (QWidget* w = scc_->widget())
        w->hide();
    sccSink_ = std::make_unique<com::CallbackSink>([this](com::DispId id, com::Args& a) {
        // core_ is checked because the destructor resets it before unadvising, so a message
        // arriving in between is dropped. The four event arguments go to SccMessage as Longs.
        if (id == SubclassingProxy::MessageEvent && core_)
            core_->SccMessage(com::arg(a, 0).toLong(), com::arg(a, 1).toLong(), com::arg(a, 2).toLong(),
                              com::arg(a, 3).toLong());
    });
    scc_->Advise(sccSink_.get());
}

void Pelvane::InitProperties() {
    // The user mode is handed over before the core initializes, so the core already has it during
    // InitProperties.
    core_->setUserMode(AmbientUserMode());
    core_->InitProperties();
    // Dropping the cached font object makes the next fnFont read wrap the core's freshly
    // initialized font.
    font_.reset();
    // The subclassing control exists after InitProperties as well as after ReadProperties,
    // whichever one the container calls.
    createScc();
}

void Pelvane::ReadProperties(const com::PropertyBag& bag) {
    core_->setUserMode(AmbientUserMode());
    // Input only: the core can read through this adapter but has no bag to write to.
    BagAdapter adapter(&bag, nullptr);
    core_->ReadProperties(adapter);
    font_.reset();
    createScc();
}

void Pelvane::WriteProperties(com::PropertyBag& bag) {
    // Pushes the cached font object into the core first, so changes the host made to that object
    // are saved.
    syncFont();
    BagAdapter adapter(nullptr, &bag);
    core_->WriteProperties(adapter);
}

void Pelvane::syncFont() {
    // Without a cached object the core's own font is already current, so nothing is copied.
    if (font_)
        core_->keepFont(font_->font());
}

vb::Object Pelvane::fnFont() {
    // Wraps the core's font on first read and returns the same object until InitProperties,
    // ReadProperties or setFnFont replaces it, so the host keeps working on one font object.
    if (!font_)
        font_ = StdFont::make(core_->fnFont());
    return font_;
}

void Pelvane::setFnFont(const vb::Object& font) {
    // Only a StdFont object is accepted; anything else, including an empty object, raises a type
    // mismatch.
    auto f = std::dynamic_pointer_cast<StdFont>(font);
    if (!f)
        vb::raise(vb::errTypeMismatch);
    // The object itself is cached, and its current font is copied into the core.
    font_ = f;
    core_->setFnFont(f->font());
}

namespace {

using com::arg;
using com::checkArgs;

// L reads a required argument as Long; LO, BO and YO read optional ones and use the given default
// (False for BO) when the argument is missing.
Long L(const com::Args& a, std::size_t i) {
    return arg(a, i).toLong().value();
}
Long LO(const com::Args& a, std::size_t i, std::int32_t d) {
    return com::argOr(a, i, vb::Variant(d)).toLong().value();
}
bool BO(const com::Args& a, std::size_t i) {
    return com::argOr(a, i, vb::Variant(false)).toBool();
}
Long YO(const com::Args& a, std::size_t i, int d) {
    // The byte is widened to Long, so the core receives a value from 0 to 255.
    return static_cast<Long>(com::argOr(a, i, vb::Variant(static_cast<std::uint8_t>(d))).toByte().value());
}

using T = com::DispatchTable<Pelvane>;
using Fn = std::function<void(PelvaneCore&, com::Args&)>;

// A method without a result: argument count checked, then the core's member.
T::Handler sub(std::size_t required, int max, Fn f) {
    // The count is checked first, so a call with too few or too many arguments raises before the
    // core runs; max -1 allows any number beyond required, as the ParamArray members need. Every
    // such handler returns an empty Variant.
    return [required, max, f = std::move(f)](Pelvane& p, com::Args& a) {
        checkArgs(a, required, max);
        f(p.core(), a);
        return vb::Variant();
    };
}

template <typename G> T::Handler getter(G g) {
    // A read takes no arguments and returns the core's value wrapped in a Variant.
    return [g](Pelvane& p, com::Args& a) {
        checkArgs(a, 0, 0);
        return vb::Variant(g(p.core()));
    };
}

const T& table() {
    // Built once on first use; a property registers its Get and its Let or Set under the same
    // identifier, told apart by the invoke kind.
    static const T t =
        T().method(dispidDrawExistingAnimations,
                   sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.DrawExistingAnimations(L(a, 0)); }))
            .get(dispidlGoes, getter([](PelvaneCore& c) { return c.lGoes(); }))
            .get(dispidbSimultaneousGo, getter([](PelvaneCore& c) { return c.bSimultaneousGo(); }))
            .let(dispidbSimultaneousGo,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setBSimultaneousGo(arg(a, 0).toBool()); }))
            .method(dispidForegroundDelete, sub(2, 5,
                                                [](PelvaneCore& c, com::Args& a) {
                                                    // Missing X2 and Y2 become -1 and a missing bmPixel
                                                    // False, the defaults the type library publishes.
                                                    c.ForegroundDelete(L(a, 0), L(a, 1), LO(a, 2, -1),
                                                                       LO(a, 3, -1), BO(a, 4));
                                                }))
            .get(dispidbRaster, getter([](PelvaneCore& c) { return c.bRaster(); }))
            .let(dispidbRaster,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setBRaster(arg(a, 0).toBool()); }))
            .get(dispidlModus, getter([](PelvaneCore& c) { return c.lModus(); }))
            .let(dispidlModus,
                 [](Pelvane& p, com::Args& a) {
                     // The Let refreshes the core's user mode before setting lModus, so the change
                     // is made under the container's current mode.
                     checkArgs(a, 1, 1);
                     p.core().setUserMode(p.userMode());
                     p.core().setLModus(L(a, 0));
                     return vb::Variant();
                 })
            .method(dispidPictureCombiDelete,
                    sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.PictureCombiDelete(L(a, 0)); }))
            .method(dispidAnimationMove, sub(4, 6,
                                             [](PelvaneCore& c, com::Args& a) {
                                                 c.AnimationMove(L(a, 0), L(a, 1), L(a, 2), L(a, 3), BO(a, 4),
                                                                 BO(a, 5));
                                             }))
            .method(dispidAnimationGo, sub(5, -1,
                                           [](PelvaneCore& c, com::Args& a) {
                                               // bPixel at index 4 is required, and everything from
                                               // index 5 goes through paramArray; checkArgs(5, -1)
                                               // admits the five required arguments plus any
                                               // extras.
                                               c.AnimationGo(L(a, 0), L(a, 1), L(a, 2), L(a, 3),
                                                             arg(a, 4).toBool(), paramArray(a, 5));
                                           }))
            .method(dispidAnimationDelete, sub(2, 4,
                                               [](PelvaneCore& c, com::Args& a) {
                                                   c.AnimationDelete(L(a, 0), L(a, 1), BO(a, 2), BO(a, 3));
                                               }))
            .method(dispidlPictureCompose,
                    [](Pelvane& p, com::Args& a) {
                        // At least lTime is required; the rest form the ParamArray, and the core's
                        // Long key is the result.
                        checkArgs(a, 1, -1);
                        return vb::Variant(p.core().lPictureCompose(L(a, 0), paramArray(a, 1)));
                    })
            .get(dispidlInterval, getter([](PelvaneCore& c) { return c.lInterval(); }))
            .let(dispidlInterval, sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLInterval(L(a, 0)); }))
            .get(dispidlSpeed, getter([](PelvaneCore& c) { return c.lSpeed(); }))
            .let(dispidlSpeed, sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLSpeed(L(a, 0)); }))
            .get(dispidlPosX, getter([](PelvaneCore& c) { return c.lPosX(); }))
            .let(dispidlPosX, sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLPosX(L(a, 0)); }))
            .get(dispidlPosY, getter([](PelvaneCore& c) { return c.lPosY(); }))
            .let(dispidlPosY, sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLPosY(L(a, 0)); }))
            .get(dispidbFit, getter([](PelvaneCore& c) { return c.bFit(); }))
            .let(dispidbFit, sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setBFit(arg(a, 0).toBool()); }))
            .get(dispidlSizePerCent, getter([](PelvaneCore& c) { return c.lSizePerCent(); }))
            .let(dispidlSizePerCent,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLSizePerCent(L(a, 0)); }))
            .get(dispidlNavBarPixelWidth, getter([](PelvaneCore& c) { return c.lNavBarPixelWidth(); }))
            .let(dispidlNavBarPixelWidth,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setLNavBarPixelWidth(L(a, 0)); }))
            .method(dispidGetlRGBNavBarColor, getter([](PelvaneCore& c) { return c.GetlRGBNavBarColor(); }))
            .method(dispidGetlRGBRestColor, getter([](PelvaneCore& c) { return c.GetlRGBRestColor(); }))
            .method(dispidGetlRGBInitColor, getter([](PelvaneCore& c) { return c.GetlRGBInitColor(); }))
            .method(dispidRefresh, sub(0, 1, [](PelvaneCore& c, com::Args& a) { c.Refresh(LO(a, 0, 0)); }))
            .method(dispidDrawText, sub(4, 4,
                                        [](PelvaneCore& c, com::Args& a) {
                                            // All four are required; sText is converted to text
                                            // and the others to Long.
                                            c.DrawText(L(a, 0), L(a, 1), arg(a, 2).toString(), L(a, 3));
                                        }))
            .get(dispidfnFont,
                 [](Pelvane& p, com::Args& a) {
                     // Goes through Pelvane rather than the core, so the host receives the cached
                     // StdFont object.
                     checkArgs(a, 0, 0);
                     return vb::Variant(p.fnFont());
                 })
            .set(dispidfnFont,
                 [](Pelvane& p, com::Args& a) {
                     checkArgs(a, 1, 1);
                     // setFnFont raises a type mismatch unless the object is a StdFont.
                     p.setFnFont(arg(a, 0).toObject());
                     return vb::Variant();
                 })
            .method(dispidfnFontAssign,
                    [](Pelvane& p, com::Args& a) {
                        checkArgs(a, 1, 1);
                        // Pelvane is told of the host's font change before the core's fnFontAssign
                        // runs.
                        p.fontChangedByHost();
                        p.core().fnFontAssign(L(a, 0));
                        return vb::Variant();
                    })
            .method(dispidBlit, sub(3, 5,
                                    [](PelvaneCore& c, com::Args& a) {
                                        c.Blit(L(a, 0), L(a, 1), L(a, 2), BO(a, 3), BO(a, 4));
                                    }))
            .method(dispidrgbTransparencyDirect, sub(3, 3,
                                                     [](PelvaneCore& c, com::Args& a) {
                                                         // Each color part is converted to Byte before the
                                                         // call.
                                                         c.rgbTransparencyDirect(arg(a, 0).toByte().value(),
                                                                                 arg(a, 1).toByte().value(),
                                                                                 arg(a, 2).toByte().value());
                                                     }))
            .get(dispidrgbTransparency, getter([](PelvaneCore& c) { return c.rgbTransparency(); }))
            .let(dispidrgbTransparency,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setRgbTransparency(L(a, 0)); }))
            .get(dispidbRepaint, getter([](PelvaneCore& c) { return c.bRepaint(); }))
            .let(dispidbRepaint,
                 sub(1, 1, [](PelvaneCore& c, com::Args& a) { c.setBRepaint(arg(a, 0).toBool()); }))
            .method(dispidGenerate, sub(4, 15,
                                        [](PelvaneCore& c, com::Args& a) {
                                            // The defaults match Generate's published ones: lMap
                                            // 0, bForeground False, navigation bar color 0, rest
                                            // and init colors 200.
                                            c.Generate(L(a, 0), L(a, 1), L(a, 2), L(a, 3), LO(a, 4, 0),
                                                       BO(a, 5), YO(a, 6, 0), YO(a, 7, 0), YO(a, 8, 0),
                                                       YO(a, 9, 200), YO(a, 10, 200), YO(a, 11, 200),
                                                       YO(a, 12, 200), YO(a, 13, 200), YO(a, 14, 200));
                                        }))
            .method(dispidSetDrawWidth,
                    sub(2, 2, [](PelvaneCore& c, com::Args& a) { c.SetDrawWidth(L(a, 0), L(a, 1)); }))
            .method(dispidSetForeColor,
                    sub(2, 2, [](PelvaneCore& c, com::Args& a) { c.SetForeColor(L(a, 0), L(a, 1)); }))
            .method(dispidDrawLine, sub(5, 5,
                                        [](PelvaneCore& c, com::Args& a) {
                                            c.DrawLine(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4));
                                        }))
            .method(dispidlPictureFileLoad, [](Pelvane& p, com::Args& a) {
                checkArgs(a, 1, 3);
                // With a library folder known, the core's own folder is set from it before
                // loading; with an empty one the core keeps its current folder.
                if (!p.libraryFolder().isEmpty())
                    p.core().setOwnFolder(vb::ProgramPath(p.libraryFolder()));
                // Omitted lX and lY start at 0, and the core may change both through the
                // references it receives.
                Long x = LO(a, 1, 0), y = LO(a, 2, 0);
                const Long key = p.core().lPictureFileLoad(arg(a, 0).toString(), x, y);
                // lX and lY are by reference: a size of 0 comes back as the field size.
                if (!com::isMissing(a, 1))
                    com::setArg(a, 1, vb::Variant(x));
                if (!com::isMissing(a, 2))
                    com::setArg(a, 2, vb::Variant(y));
                return vb::Variant(key);
            });
    return t;
}

} // namespace

vb::Variant Pelvane::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    // The invoke kind chooses between a property's Get and its Let or Set, which share one
    // identifier in the table.
    return table().invoke(*this, id, kind, args);
}

} // namespace pelvane
