/*
 * Publishes the Brimlet core as a dispatchable control. A type library describes its members, and
 * a static dispatch table maps each member's id and call kind to a call on the core.
 * BrimletControl serves as the core's host: it embeds a hidden Subclassing control and forwards
 * that control's Message events to the core. Property-bag loads and saves go through adapters
 * between the core's QVariants and Variants, and SelectedControl reads and writes members by name
 * for the property page, which createInstance builds alongside the control.
 */
#include "controls/support/brimlet/brimletcontrol.h"

#include "controls/support/subclassing/SubclassingProxy.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/vb/guard.h"

namespace brimlet {

namespace {

com::TypeLibrary makeLibrary() {
    using namespace com;
    // Type names used in the member signatures below.
    const QString kLong = QStringLiteral("Long");
    const QString kDouble = QStringLiteral("Double");
    const QString kString = QStringLiteral("String");
    const QString sizeHelp = QStringLiteral("determines the font size of the help texts displayed");
    const QString foreHelp = QStringLiteral("determines the fore color of the help texts displayed");
    const QString backHelp = QStringLiteral("determines the back color of the help texts displayed");
    const QString textHelp = QStringLiteral("Reads in a text, that shell be displayed at one of the "
                                            "positions, that are read in by the method Point. The "
                                            "parameter lIndex can be chosen from 1 to the parameter "
                                            "lNumberStrings, that was stated in the call of "
                                            "Generate.");
    const QString assignmentHelp = QStringLiteral("Assigns the text with the index lStringIndex defined by a "
                                                  "call of the method sText to a position with the "
                                                  "index lPositionIndex determined by a call of the method "
                                                  "Point. Without using this method, the standard "
                                                  "assignment will take place.");
    // The %1 placeholder is filled with "x" or "y" by arg() at the dPositionX and dPositionY
    // entries, so one text serves both.
    const QString positionHelp = QStringLiteral(
        "Read only attribute in the measure of the container (for example twips or pixel) that gives out the "
        "%1 "
        "value of the position that was defined with the method Point and the according parameter lIndex.");
    // Each Get and Let pair shares one dispatch id. A Let lists the assigned value as its last,
    // unnamed ByVal parameter, so the indexed Lets (sText, lAssignment) take the index first and
    // the value second.
    std::vector<MemberInfo> members = {
        PropertyGet(QStringLiteral("lFontSize"), dispLFontSize, kLong, sizeHelp),
        PropertyLet(QStringLiteral("lFontSize"), dispLFontSize, {ByVal({}, kLong)}, sizeHelp),
        PropertyGet(QStringLiteral("lFontForeColor"), dispLFontForeColor, kLong, foreHelp),
        PropertyLet(QStringLiteral("lFontForeColor"), dispLFontForeColor, {ByVal({}, kLong)}, foreHelp),
        PropertyGet(QStringLiteral("lFontBackColor"), dispLFontBackColor, kLong, backHelp),
        PropertyLet(QStringLiteral("lFontBackColor"), dispLFontBackColor, {ByVal({}, kLong)}, backHelp),
        PropertyGet(
            QStringLiteral("lNumberPositions"), dispLNumberPositions, kLong,
            QStringLiteral("Read only attribute for the number of positions, that can be used to display "
                           "help texts at. This number was stated in the call of the method Generate.") +
                QChar(0x00A0)),
        PropertyGet(QStringLiteral("sText"), dispSText, kString, textHelp,
                    {ByVal(QStringLiteral("lIndex"), kLong)}),
        PropertyLet(QStringLiteral("sText"), dispSText,
                    {ByVal(QStringLiteral("lIndex"), kLong), ByVal({}, kString)}, textHelp),
        Sub(QStringLiteral("Point"), dispPoint,
            {Param(QStringLiteral("lIndex"), kLong), Param(QStringLiteral("dX"), kDouble),
             Param(QStringLiteral("dY"), kDouble)},
            QStringLiteral(
                "Reads in a position (dX,dY) for a help text. The parameter lIndex can be chosen from 1 to "
                "the parameter lNumberPositions, that was stated in the call of Generate. lIndex refers to "
                "the parameter lIndex that is used in call of the method sText.")),
        PropertyGet(QStringLiteral("dPositionX"), dispDPositionX, kDouble,
                    positionHelp.arg(QStringLiteral("x")), {Param(QStringLiteral("lIndex"), kLong)}),
        PropertyGet(QStringLiteral("dPositionY"), dispDPositionY, kDouble,
                    positionHelp.arg(QStringLiteral("y")), {Param(QStringLiteral("lIndex"), kLong)}),
        PropertyGet(QStringLiteral("lAssignment"), dispLAssignment, kLong, assignmentHelp,
                    {ByVal(QStringLiteral("lPositionIndex"), kLong)}),
        PropertyLet(QStringLiteral("lAssignment"), dispLAssignment,
                    {ByVal(QStringLiteral("lPositionIndex"), kLong), ByVal({}, kLong)}, assignmentHelp),
        PropertyGet(QStringLiteral("dRadius"), dispDRadius, kDouble, {}),
        PropertyLet(QStringLiteral("dRadius"), dispDRadius, {ByVal({}, kDouble)}, {}),
        Sub(QStringLiteral("SubclassingOff"), dispSubclassingOff, {},
            QStringLiteral(
                "Ends the subclassing, that is used internally by Brimlet to display the help texts, when "
                "the mouse rests. SubclassingOff does mean, that no further display of  help texts will "
                "take place by Brimlet.")),
        Sub(QStringLiteral("Generate"), dispGenerate,
            {Param(QStringLiteral("lHWnd"), kLong), Param(QStringLiteral("lNumberStrings"), kLong),
             Param(QStringLiteral("lNumberPositions"), kLong)},
            QStringLiteral(
                "The parameter lHWnd is the window handle of the window that should display the help "
                "texts. lNumberStrings and lNumberPositions indicate the amount of different help texts "
                "and positions to be stored in the element.")),
    };
    // Three interfaces are declared: the member interface, an event interface with no members, and
    // an empty interface for the property page. The coclass binds the first two and names pBrimlet
    // as its page class, which the PropertyPageClass entry then defines.
    return Library(
        QStringLiteral("Marvendi_Brimlet"), QStringLiteral("Marvendi Brimlet"),
        QStringLiteral("{9C4F5D70-6EA0-4B54-8D88-3A7BAE9F4401}"),
        {Interface(QStringLiteral("_Brimlet"), QStringLiteral("{9C4F5D71-6EA0-4B54-8D88-3A7BAE9F4401}"),
                   std::move(members)),
         EventInterface(QStringLiteral("__Brimlet"), QStringLiteral("{9C4F5D72-6EA0-4B54-8D88-3A7BAE9F4401}"),
                        {}),
         Interface(QStringLiteral("_pBrimlet"), QStringLiteral("{9C4F5D73-6EA0-4B54-8D88-3A7BAE9F4401}"),
                   {})},
        {CoClass(QStringLiteral("Brimlet"), QStringLiteral("{9C4F5D74-6EA0-4B54-8D88-3A7BAE9F4401}"),
                 QStringLiteral("_Brimlet"), QStringLiteral("__Brimlet"), {QStringLiteral("pBrimlet")}),
         PropertyPageClass(QStringLiteral("pBrimlet"),
                           QStringLiteral("{9C4F5D75-6EA0-4B54-8D88-3A7BAE9F4401}"),
                           QStringLiteral("_pBrimlet"))});
}

using Table = com::DispatchTable<BrimletControl>;

// Registers both accessors of an int32 property from a pair of member pointers and returns the
// table so calls can be chained. A Let of lFontSize with argument 12 reaches setLFontSize(12)
// after toLong.
Table& longProperty(Table& t, com::DispId id, std::int32_t (Brimlet::*get)() const,
                    void (Brimlet::*set)(std::int32_t)) {
    return t
        .get(id,
             [get](BrimletControl& c, com::Args& a) {
                 // The bounds given to checkArgs match each member's parameter count in the type
                 // library: none for a plain Get, one for its Let.
                 com::checkArgs(a, 0, 0);
                 return vb::Variant((c.core().*get)());
             })
        .let(id, [set](BrimletControl& c, com::Args& a) {
            com::checkArgs(a, 1, 1);
            (c.core().*set)(com::arg(a, 0).toLong());
            return vb::Variant();
        });
}

const Table& table() {
    using com::arg;
    // Built once on first use by an immediately called lambda. C++ guarantees that a
    // function-local static is initialised only once, even when several threads call in.
    static const Table t = [] {
        Table t;
        longProperty(t, dispLFontSize, &Brimlet::lFontSize, &Brimlet::setLFontSize);
        longProperty(t, dispLFontForeColor, &Brimlet::lFontForeColor, &Brimlet::setLFontForeColor);
        longProperty(t, dispLFontBackColor, &Brimlet::lFontBackColor, &Brimlet::setLFontBackColor);
        t.get(dispLNumberPositions,
              [](BrimletControl& c, com::Args& a) {
                  com::checkArgs(a, 0, 0);
                  return vb::Variant(c.core().lNumberPositions());
              })
            .get(dispSText,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     // Errors the core raises for a bad index pass out through the table's invoke
                     // to the caller.
                     return vb::Variant(c.core().sText(arg(a, 0).toLong()));
                 })
            .let(dispSText,
                 [](BrimletControl& c, com::Args& a) {
                     // Argument 0 is the index and argument 1 the new text, in the order the type
                     // library declares.
                     com::checkArgs(a, 2, 2);
                     c.core().setSText(arg(a, 0).toLong(), arg(a, 1).toString());
                     return vb::Variant();
                 })
            .method(dispPoint,
                    [](BrimletControl& c, com::Args& a) {
                        com::checkArgs(a, 3, 3);
                        // The two coordinates are converted to double; the index is converted to
                        // Long like every other index.
                        c.core().Point(arg(a, 0).toLong(), arg(a, 1).toDouble(), arg(a, 2).toDouble());
                        return vb::Variant();
                    })
            .get(dispDPositionX,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     return vb::Variant(c.core().dPositionX(arg(a, 0).toLong()));
                 })
            .get(dispDPositionY,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     return vb::Variant(c.core().dPositionY(arg(a, 0).toLong()));
                 })
            .get(dispLAssignment,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     return vb::Variant(c.core().lAssignment(arg(a, 0).toLong()));
                 })
            .let(dispLAssignment,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 2, 2);
                     // Position index first, then the string index it should show.
                     c.core().setLAssignment(arg(a, 0).toLong(), arg(a, 1).toLong());
                     return vb::Variant();
                 })
            .get(dispDRadius,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 0, 0);
                     return vb::Variant(c.core().dRadius());
                 })
            .let(dispDRadius,
                 [](BrimletControl& c, com::Args& a) {
                     com::checkArgs(a, 1, 1);
                     c.core().setDRadius(arg(a, 0).toDouble());
                     return vb::Variant();
                 })
            .method(dispSubclassingOff,
                    [](BrimletControl& c, com::Args& a) {
                        com::checkArgs(a, 0, 0);
                        c.core().SubclassingOff();
                        return vb::Variant();
                    })
            .method(dispGenerate, [](BrimletControl& c, com::Args& a) {
                com::checkArgs(a, 3, 3);
                // Window handle, number of strings, number of positions, in the order of the
                // Generate signature.
                c.core().Generate(arg(a, 0).toLong(), arg(a, 1).toLong(), arg(a, 2).toLong());
                return vb::Variant();
            });
        return t;
    }();
    return t;
}

} // namespace

// Built once and shared by the control and the property page constructors, so both read the same
// member descriptions.
const com::TypeLibrary& typeLibrary() {
    static const com::TypeLibrary lib = makeLibrary();
    return lib;
}

// The control is itself the core's BrimletHost, which is why *this is handed to the core. The core
// has to exist before the embedded control, because that control is parented on the core's widget
// and the sink forwards to it.
BrimletControl::BrimletControl(QWidget* parent)
    : com::Control(typeLibrary(), QStringLiteral("Brimlet")), core_(new Brimlet(*this, parent)) {
    setWidget(core_);
    // The embedded Subclassing control reports the hooked window's messages.
    scc_ = com::CreateControl(QString::fromLatin1(SubclassingProxy::progId), core_, nullptr,
                              com::Ambient{true, QStringLiteral("Pixel")});
    // The embedded control may have no widget; when it does, hiding it keeps it from drawing over
    // the host.
    if (QWidget* w = scc_->widget())
        w->hide();
    // The sink receives every event of the embedded control, not only messages.
    sccSink_ = std::make_unique<com::CallbackSink>([this](com::DispId id, com::Args& a) {
        // Events other than Message are ignored, and so are any that arrive with no core present.
        if (id != SubclassingProxy::MessageEvent || !core_)
            return;
        vb::Guard([&] {
            // The four event arguments map in order to message, wParam, lParam and window handle,
            // as messageReceived declares them.
            core_->messageReceived(com::arg(a, 0).toLong(), com::arg(a, 1).toLong(), com::arg(a, 2).toLong(),
                                   com::arg(a, 3).toLong());
        });
    });
    // Advising comes last, so no event can reach the sink before the object is fully built.
    scc_->Advise(sccSink_.get());
}

BrimletControl::~BrimletControl() {
    // Termination ends the hook, while the embedded control is still there.
    if (core_)
        core_->terminate();
    // The sink is detached before the embedded control is released, so no further Message event
    // calls into this object while it is being torn down.
    scc_->Unadvise(sccSink_.get());
    scc_.reset();
}

void BrimletControl::setExtender(const QString& name, std::int32_t value) {
    SetExtender(name, vb::Variant(value));
}

void BrimletControl::sccNewSetControlHandle(std::int32_t& hWnd) {
    // hWnd is passed by reference, as the host interface declares it.
    SubclassingProxy(scc_).NewSetControlHandle(hWnd);
}

void BrimletControl::sccSetStopMessage(bool stop) {
    SubclassingProxy(scc_).StopMessage(stop);
}

void BrimletControl::sccEndSubClassing() {
    // Unlike the other forwarders, this one checks scc_, because terminate may run more than once.
    if (scc_)
        SubclassingProxy(scc_).EndSubClassing();
}

vb::Variant BrimletControl::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    // Every get, let and method call is routed by id and kind through the single static table.
    return table().invoke(*this, id, kind, args);
}

void BrimletControl::InitProperties() {
    core_->initProperties();
}

void BrimletControl::ReadProperties(const com::PropertyBag& bag) {
    core_->readProperties([&bag](const QString& key, const QVariant& def) -> QVariant {
        // The default is passed as a Double and the result is read back as a Double, so the core
        // receives numbers only, whatever type the bag stored.
        const vb::Variant v = bag.ReadProperty(key, vb::Variant(def.toDouble()));
        return v.toDouble();
    });
}

void BrimletControl::WriteProperties(com::PropertyBag& bag) {
    core_->writeProperties([&bag](const QString& key, const QVariant& value, const QVariant& def) {
        // A Double stays a Double. Any other value is written as a 32-bit integer, so a QVariant
        // int of 12 is stored as Long 12.
        const vb::Variant v = value.typeId() == QMetaType::Double
                                  ? vb::Variant(value.toDouble())
                                  : vb::Variant(static_cast<std::int32_t>(value.toInt()));
        // When the core supplies a default, it is passed on to the bag along with the value;
        // otherwise the value is written on its own.
        if (def.isValid())
            bag.WriteProperty(key, v, vb::Variant(def.toDouble()));
        else
            bag.WriteProperty(key, v);
    });
}

void BrimletControl::Shown() {
    core_->shown();
}

QVariant SelectedControl::get(const QString& name) {
    // The member is read through its Get by name, just as a script would read it.
    const vb::Variant v = com::CallByName(object, name, com::InvokeKind::PropertyGet);
    // A Double in its shortest plain form ("280", "12.5").
    if (v.type() == vb::vbDouble || v.type() == vb::vbSingle)
        return v.toDouble();
    // Every other type, including Long, is handed back as its text.
    return v.toString();
}

void SelectedControl::let(const QString& name, const QVariant& value) {
    com::CallByName(object, name, com::InvokeKind::PropertyLet, {vb::Variant(value.toString())});
}

// The page's interface declares no members, so the page works only through the shared library and
// SelectedControl.
BrimletPage::BrimletPage(QWidget* parent)
    : WidgetPropertyPage(typeLibrary(), QStringLiteral("pBrimlet"), parent) {}

// The accepted names match the coclass and page class in the type library. Any other name yields
// nullptr.
com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    if (className == QLatin1String("Brimlet"))
        return new BrimletControl(parent);
    if (className == QLatin1String("pBrimlet"))
        return new BrimletPage(parent);
    return nullptr;
}

} // namespace brimlet
