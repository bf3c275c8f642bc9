/*
 * Runs the map control behind the proxy. PelvaneCore keeps a map of lXPixel by lYPixel pixels as a
 * background surface plus an optional keyed foreground. Loaded pictures live under keys 3 to
 * lLastPictureKey_, picture combinations under the keys above, and animations in three record
 * tables (background, foreground, movers). PelvaneWidget forwards its mouse, paint and resize
 * events, and PelvaneTimer its ticks, to the core inside vb::Guard; TimerTick scrolls the view,
 * advances frames and steps movers. A layer change does not draw the window at once: autoRefresh
 * records what is owed and settle draws it, so most entry points settle first. Generate must run
 * before the drawing methods; called earlier, they show a message box and do nothing.
 */
#include "controls/pelvane/pelvane_core.h"

#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/array.h"
#include "platform/vb/error.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pelvane {

using ddraw::Rect;
using ddraw::SurfaceDesc;

namespace {

// Message box titles and lines quoting each host-facing signature. Some already end in a colon and
// callers append one to others, so a single constant can serve both as a title and as a prefix.
const QString kGenerateTitle = QStringLiteral(
    "Error in Pelvane.Generate(lXPixel As Long, lYPixel As Long, lPictureNumber As Long, hwParent As Long, "
    "Optional lMap As Long = 0, Optional bForeground As Boolean = False, Optional NavBarRed As Byte = 0, "
    "Optional NavBarGreen As Byte = 0, Optional NavBarBlue As Byte = 0, Optional RestRed As Byte = 200, "
    "Optional RestGreen As Byte = 200, Optional RestBlue As Byte = 200, Optional InitRed As Byte = 200, "
    "Optional InitGreen As Byte = 200, Optional InitBlue As Byte = 200)");
const QString kLoadSig = QStringLiteral(
    "Error in Pelvane.lPictureFileLoad(sFilename As String, Optional lX As Long = 0, Optional lY "
    "As Long = 0) As Long");
const QString kBlitTitle =
    QStringLiteral("Error in Pelvane.Blit(lX As Long, lY As Long, lKey As Long, Optional "
                   "bForeground As Boolean = False, Optional bPixel As Boolean = False):");
const QString kDrawLineSig = QStringLiteral(
    "Error in Pelvane.DrawLine(lX1 As Long, lY1 As Long, lX2 As Long, lY2 As Long, lKey As Long)");
const QString kDrawTextSig =
    QStringLiteral("Error in Pelvane.DrawText(lX As Long, lY As Long, sText As Long, lKey As Long)");
const QString kFontAssignSig = QStringLiteral("Error in Pelvane.fnFontAssign(lKey As Long)");
const QString kDrawWidthSig = QStringLiteral("Error in Pelvane.SetDrawWidth(lWidth As Long, lKey As Long)");
const QString kForeColorSig = QStringLiteral("Error in Pelvane.SetForeColor(rgb As Long, lKey As Long)");
const QString kForegroundDeleteTitle = QStringLiteral(
    "Error in Pelvane.ForegroundDelete(ByVal X1 As Long, ByVal Y1 As Long, Optional ByVal X2 As Long = -1, "
    "Optional ByVal Y2 As Long = -1, Optional ByVal bmPixel As Boolean = False):");
const QString kComposeTitle =
    QStringLiteral("Error in Pelvane.lPictureCompose(lTime As Long, ParamArray vData() As Variant) As Long:");
const QString kCombiDeleteTitle = QStringLiteral("Error in Pelvane.PictureCombiDelete(lKey As Long):");
const QString kGoA =
    QStringLiteral("Error in Pelvane.AnimationGo(lTime As Long, lStep As Long, lKey As Long, "
                   "lKeyGo As Long, bForeground As Boolean, bPixel As Boolean, ParamArray "
                   "vData() As Variant)");
// kGoA titles the checks on vData's shape, kGoB the later checks, and kGoC the missing-map check;
// the three differ only in wording and the trailing colon.
const QString kGoB = kGoA + QStringLiteral(":");
const QString kGoC =
    QStringLiteral("Error in Pelvane.AnimationGo(lTimePosition As Long, lStep As Long, lKeyGo As "
                   "Long, lKey As Long, bPixel As Boolean, ParamArray vData() As Variant):");
const QString kMoveSig =
    QStringLiteral("Pelvane.AnimationMove(lX1 As Long, lY1 As Long, lX2 As Long, lY2 As Long, "
                   "Optional bForeground As Boolean = False, Optional bPixel As Boolean = "
                   "False):");
const QString kDeleteSig =
    QStringLiteral("Pelvane.AnimationDelete(lX As Long, lY As Long,Optional bForeground As "
                   "Boolean = False, Optional bPixel As Boolean = False):");
const QString kNotExecutedMethod = QStringLiteral("The method therefore will not be executed.");
const QString kNotExecutedProcedure = QStringLiteral("The procedure therefore will not be executed.");

QString num(Long v) {
    return QString::number(v);
}

// Unwraps the vb::Long that vb::CLng produces to a plain Long.
Long clng(double d) {
    return vb::CLng(d).value();
}

// Long arithmetic that raises the overflow error as the platform would.
Long mulLong(Long a, Long b) {
    // The product is formed in 64 bits first, so 100000 * 100000 = 10000000000 reaches the
    // vb::Long range check instead of wrapping in 32 bits.
    return vb::Long(static_cast<std::int64_t>(a) * b);
}
// Takes 64-bit operands so callers can pass -std::int64_t{w} even for the most negative Long,
// whose negation does not fit in 32 bits.
Long addLong(std::int64_t a, std::int64_t b) {
    return vb::Long(a + b);
}

// IsNumeric for a Variant: numbers, and text that reads as a number.
bool numeric(const QVariant& v, double& out) {
    // For any type not listed here, false is returned and out is left untouched.
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A Boolean counts as the platform's -1 for True and 0 for False.
        out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Double:
    case QMetaType::Float:
        out = v.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding spaces are dropped first, so " 12 " reads as 12; empty text or other text
        // fails.
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// A Variant's own text, for messages.
QString variantText(const QVariant& v) {
    // Doubles go through vb::CStr so a message prints them the way the platform would; Booleans
    // show as True or False.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return vb::CStr(v.toDouble());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// Arial at 12 points: the font fnFont falls back to, and the default that ReadProperties and
// WriteProperties compare against.
QFont defaultFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    return f;
}

} // namespace

// ------------------------------------------------------------------ the face

PelvaneWidget::PelvaneWidget(PelvaneCore* core, QWidget* parent) : ddraw::SurfaceWidget(parent), core_(core) {
    // Tracking makes mouseMoveEvent fire with no button held, so merely hovering over the
    // navigation border updates the scroll direction.
    setMouseTracking(true);
}

// Translates Qt's button and modifiers into the platform's codes: left 1, right 2, middle 4, and
// Shift 1, Ctrl 2, Alt 4 added together, so Shift+Ctrl gives 3. Any other button sends 0.
void PelvaneWidget::mousePressEvent(QMouseEvent* e) {
    // Without a core there is nothing to forward to.
    if (!core_)
        return;
    Long button = 0;
    if (e->button() == Qt::LeftButton)
        button = 1;
    else if (e->button() == Qt::RightButton)
        button = 2;
    else if (e->button() == Qt::MiddleButton)
        button = 4;
    Long shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (e->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPointF p = e->position();
    PelvaneCore* core = core_;
    // The call runs inside vb::Guard, as every forward from this widget and from the timer does.
    vb::Guard([&] { core->MouseDown(button, shift, p.x(), p.y()); });
}

// Every pointer move updates the scroll direction through MouseMove.
void PelvaneWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!core_)
        return;
    const QPointF p = e->position();
    PelvaneCore* core = core_;
    vb::Guard([&] { core->MouseMove(p.x(), p.y()); });
}

// Forwards to settle, which draws every refresh still owed.
void PelvaneWidget::settleBacking() {
    if (!core_)
        return;
    PelvaneCore* core = core_;
    vb::Guard([&] { core->settle(); });
}

// Forwards to Paint, which draws the navigation border and, on the first paint or with bRepaint
// set, the map.
void PelvaneWidget::paintBacking() {
    if (!core_)
        return;
    PelvaneCore* core = core_;
    vb::Guard([&] { core->Paint(); });
}

void PelvaneWidget::resizeEvent(QResizeEvent* e) {
    // The base class handles the resize first; then the core rebuilds its view buffer for the new
    // inner size and refreshes mode 0.
    ddraw::SurfaceWidget::resizeEvent(e);
    if (!core_)
        return;
    PelvaneCore* core = core_;
    vb::Guard([&] { core->Resize(); });
}

// The timer starts as soon as the control exists; TimerTick ignores its ticks until user mode is
// on and a map has been generated.
PelvaneTimer::PelvaneTimer(PelvaneCore* core, QObject* parent) : QObject(parent), core_(core) {
    setObjectName(QStringLiteral("tmr"));
    // The timer's interval as placed on the control, until lInterval is read or set.
    timer_.setInterval(125);
    QObject::connect(&timer_, &QTimer::timeout, this, &PelvaneTimer::tick);
    timer_.start();
}

void PelvaneTimer::tick() {
    PelvaneCore* core = core_;
    vb::Guard([&] { core->TimerTick(); });
}

// ------------------------------------------------------------------ life

PelvaneCore::PelvaneCore(QWidget* parent) {
    // The timer is parented to the widget, so deleting the widget in the destructor deletes the
    // timer with it.
    widget_ = new PelvaneWidget(this, parent);
    tmr_ = new PelvaneTimer(this, widget_);
}

PelvaneCore::~PelvaneCore() {
    // Owed refreshes are dropped rather than drawn, because the surfaces they would draw on are
    // released next. release sits inside a try because a destructor must not let an exception
    // escape.
    dropOwed();
    try {
        if (bGenerated_)
            release();
    } catch (...) {
    }
    if (widget_) {
        // The timer stops before the widget is detached and deleted, so no further tick calls into
        // the core being destroyed.
        tmr_->timer().stop();
        widget_->detach();
        delete widget_.data();
    }
}

QString PelvaneCore::ownFolder() const {
    // A file name without a folder is looked up in the folder ownFolder_ names, or in the
    // program's folder when ownFolder_ is empty.
    return ownFolder_.isEmpty() ? vb::ProgramFolder() : ownFolder_;
}

void PelvaneCore::msg(const QString& title, const QStringList& lines) {
    // The lines are joined with CR LF into one critical message box, titled with the failing
    // call's signature.
    ui::MsgBox(lines.join(QStringLiteral("\r\n")), ui::vbCritical, title);
}

void PelvaneCore::propertyChanged(const QString& name) {
    if (onPropertyChanged)
        onPropertyChanged(name);
}

// Scales a map length by lSizePerCent_: 640 pixels at 150 % gives 960. The product is
// range-checked as a Long before the division by 100.
Long PelvaneCore::scaled(Long size) const {
    return clng(mulLong(lSizePerCent_, size) / 100.0);
}

void PelvaneCore::release() {
    // Empties the map before a new Generate or at teardown. Counters and tables are cleared first,
    // then the surfaces: the view and composite before the layers and the primary, and the device
    // objects last, after everything made from them. lNextPictureKey_ is not reset here; Generate
    // resets it.
    lLastCombinationKey_ = 0;
    alRecordsUsed_[1] = 0;
    alRecordsUsed_[2] = 0;
    // Moving animations end with the surfaces they move on.
    if (lGoes_ > 0)
        noGoesPending_ = true;
    alRecordsUsed_[3] = 0;
    lGoes_ = 0;
    rgbColorKey_ = 0;
    ddsView_.reset();
    viewDesc_ = SurfaceDesc{};
    ddsComposite_.reset();
    uncomposed_.clear();
    ddsForeground_.reset();
    ddsBackground_.reset();
    ddsPrimary_.reset();
    dead_.reset();
    dd_.reset();
    dx_.reset();
    // Each loaded picture is dropped and its rectangle collapsed to zero height, which realDefined
    // reads as not loaded.
    for (Long k = 3; k <= lLastPictureKey_ && k < static_cast<Long>(ddsPicture_.size()); ++k) {
        ddsPicture_[k].reset();
        rcPicture_[k].right = rcPicture_[k].left;
        rcPicture_[k].bottom = rcPicture_[k].top;
    }
    if (hook_)
        hook_->EndSubClassing();
}

// ------------------------------------------------------------------ Generate

void PelvaneCore::Generate(Long lXPixel, Long lYPixel, Long lPictureNumber, Long hwParent, Long lMap,
                           bool bForeground, Long NavBarRed, Long NavBarGreen, Long NavBarBlue, Long RestRed,
                           Long RestGreen, Long RestBlue, Long InitRed, Long InitGreen, Long InitBlue) {
    // lMap must divide both sides. 640 by 480 with lMap 32 gives 20 by 15 squares; with lMap 50,
    // 640 leaves 40 over and the call is refused. lMap 0 means no squares and skips the test.
    if (lMap != 0 && (vb::Mod(lXPixel, lMap) != 0 || vb::Mod(lYPixel, lMap) != 0)) {
        msg(kGenerateTitle, {QStringLiteral("The size of the map forms an odd amount of map squares"),
                             QStringLiteral("of the single size stated for each square."),
                             QStringLiteral("Generate() therefore will not be executed.")});
        return;
    }
    // Both are warnings. A map without area, or with fewer than no picture places,
    // cannot be built, though: refuse before anything of an earlier map is released.
    // With 0 or -1 places the map works, it only takes no pictures.
    bool refuse = false;
    if (lYPixel < 1 || lXPixel < 1) {
        msg(kGenerateTitle, {QStringLiteral("The output area has no or a negative size.")});
        refuse = true;
    }
    if (lPictureNumber < 1) {
        msg(kGenerateTitle, {QStringLiteral("The amount of graphical displays is 0 or negative.")});
        refuse = refuse || lPictureNumber < -1;
    }
    if (refuse)
        return;

    // Remembered before the old map goes, so the window can be blanked once the new primary
    // surface exists.
    const bool again = bGenerated_;
    if (bGenerated_) {
        // The window is blanked below: nothing owed to it would be seen.
        if (widget_)
            dropOwed();
        else
            settle();
        release();
    }
    // From here on, a throw releases the half-built map and passes the exception on; bGenerated_
    // is set only at the end of this block.
    try {
        lMap_ = lMap;
        bForeground_ = bForeground;
        if (hook_) {
            hook_->NewSetControlHandle(hwParent);
            hook_->SetStopMessage(false);
        }
        // The three colours are packed now: Paint reads the bar colour, and refreshes read the
        // rest and init colours.
        lRGBNavBarColor_ = RGB(NavBarRed, NavBarGreen, NavBarBlue);
        lRGBRestColor_ = RGB(RestRed, RestGreen, RestBlue);
        lRGBInitColor_ = RGB(InitRed, InitGreen, InitBlue);
        lXPixel_ = lXPixel;
        lYPixel_ = lYPixel;
        // Keys 1 and 2 name the background and foreground, so pictures take keys 3 to
        // lPictureNumber + 2. Ten pictures give keys 3 to 12, and combinations start at 13. With
        // -1, lLastPictureKey_ is 1 and every load is refused as beyond the reserved amount.
        lLastPictureKey_ = vb::Long(static_cast<std::int64_t>(lPictureNumber) + 2);
        lNextPictureKey_ = 3;
        // The three per-key tables are one block of the platform's memory each.
        vb::CheckBlock(static_cast<std::int64_t>(lLastPictureKey_) + 1,
                       std::max({sizeof(ddsPicture_[0]), sizeof(Rect), sizeof(SurfaceDesc)}));
        // Each table has lLastPictureKey_ + 1 entries so a key indexes its slot directly; slots 0
        // to 2 never hold a picture.
        ddsPicture_.assign(static_cast<std::size_t>(lLastPictureKey_) + 1, nullptr);
        rcPicture_.assign(static_cast<std::size_t>(lLastPictureKey_) + 1, Rect{});
        descPicture_.assign(static_cast<std::size_t>(lLastPictureKey_) + 1, SurfaceDesc{});

        // The device cooperates with the widget's window. The primary surface is what the window
        // shows, and every refresh blits onto it.
        dx_ = std::make_shared<ddraw::DirectX7>();
        dd_ = dx_->DirectDrawCreate(QString());
        dd_->SetCooperativeLevel(widget_, ddraw::DDSCL_NORMAL);
        ddsPrimary_ = dd_->CreateSurface(SurfaceDesc{ddraw::DDSD_CAPS, ddraw::DDSCAPS_PRIMARYSURFACE, 0, 0});
        ddsPrimary_->SetFillStyle(0);
        ddsPrimary_->SetDrawWidth(1);
        // A map generated again starts from a blank window, as a new one does: what
        // the old map drew where the new one draws nothing would stay otherwise. The
        // blank is owed like a refresh, and spares what the first refresh covers.
        if (again && widget_) {
            widget_->rawBacking();
            blankOwed_ = true;
        }

        // Fills a whole layer with the init colour, border and interior alike because fore and
        // fill colour match. It then leaves black as the fore colour that later lines and text
        // start with.
        auto prepareLayer = [&](ddraw::Surface& s) {
            s.SetFillStyle(0);
            s.SetDrawWidth(1);
            s.SetFillColor(lRGBInitColor_);
            s.SetForeColor(lRGBInitColor_);
            s.DrawBox(0, 0, lXPixel_, lYPixel_);
            s.SetForeColor(RGB(0, 0, 0));
        };
        // The descriptor takes height before width, here as in lPictureFileLoad and sizeView.
        const SurfaceDesc layerDesc{7, ddraw::DDSCAPS_OFFSCREENPLAIN, lYPixel_, lXPixel_};
        // The layers are filled at once, the composite is composed where the view
        // shows it before it is read: no pixel of them needs clearing first.
        ddsBackground_ = dd_->CreateSurface(layerDesc, ddraw::Surface::Unset{});
        prepareLayer(*ddsBackground_);

        // The scaled map size feeds the clamps below and those in the position setters.
        rcMap_ = Rect{0, 0, lXPixel_, lYPixel_};
        lScaledWidth_ = scaled(lXPixel_);
        lScaledHeight_ = scaled(lYPixel_);
        // The colour key pictures receive when loaded; the transparency setters also change it for
        // later loads.
        rgbColorKey_ = rgbTransparency_;

        // The animation and combination tables exist only with a map. Without lMap the animation
        // calls are refused, and AnimationMove and AnimationDelete find no record.
        tablesMade_ = lMap_ != 0;
        for (int l = 1; l <= 3; ++l) {
            records_[l].clear();
            alFreeRecords_[l].clear();
            alFreeRecordCount_[l] = 0;
        }
        combinations_.clear();
        alFreeCombinationKeys_.clear();
        lFreeCombinationKeyCount_ = 0;
        if (tablesMade_) {
            // Starting sizes; entry 0 stays unused because every count starts at 1. storeRecord,
            // pushFree, PictureCombiDelete and lPictureCompose grow the tables beyond these sizes.
            combinations_.resize(201);
            alFreeCombinationKeys_.assign(101, 0);
            for (int l = 1; l <= 3; ++l) {
                records_[l].resize(401);
                alFreeRecords_[l].assign(201, 0);
            }
        }

        // A foreground also needs the composite for mode 0 and the view buffer for mode 2, which
        // is sized from the inner area computed just before.
        if (bForeground_) {
            ddsForeground_ = dd_->CreateSurface(layerDesc, ddraw::Surface::Unset{});
            // Keyed blits leave out foreground pixels of the key colour, so the background shows
            // through them.
            const Long key = RGB(InitBlue, InitGreen, InitRed);
            ddsForeground_->SetColorKey(ddraw::DDCKEY_SRCBLT, ddraw::ColorKey{key, key});
            prepareLayer(*ddsForeground_);
            ddsComposite_ = dd_->CreateSurface(layerDesc, ddraw::Surface::Unset{});
            uncomposed_.clear();
            computeInner();
            sizeView();
        }

        // The view size set here is the whole window's; computeInner narrows it to the inner area
        // when a refresh's geometry is built.
        rcWindow_ = dx_->GetWindowRect(widget_);
        lViewWidth_ = rcWindow_.width();
        lViewHeight_ = rcWindow_.height();

        if (bRaster_ && lMap_ == 0) {
            msg(kGenerateTitle,
                {QStringLiteral("One tried to display a raster, though the raster distance is unknown."),
                 QStringLiteral("bRaster stays False. If this should be changed,"),
                 QStringLiteral("Generate() has to be called with the parameter lMap<>0 before.")});
            setBRaster(false);
        }

        // The offsets kept from the properties are brought back within range for the new map size.
        clampY();
        clampX();

        // The queue of foreground draws that TimerTick defers while movers run.
        lRedrawList_.assign(401, std::array<Long, 5>{});
        lRedrawCount_ = 0;
        bGenerated_ = true;
    } catch (...) {
        // Nothing of the half-built map stays: no member may reach it any more, and
        // the hook ends, so that the next Generate can set it again.
        release();
        bGenerated_ = false;
        throw;
    }
    // The first refresh runs outside the try, so a failure there leaves the new map in place. A
    // NoGoes owed from the old map's movers is raised here, unless a tick is running; the tick
    // then raises it itself at its end.
    Refresh(lModus_);
    if (noGoesPending_ && !inTick_) {
        noGoesPending_ = false;
        if (onNoGoes)
            onNoGoes();
    }
}

// Keeps the map from scrolling further left than 25 pixels short of the view's right edge. A
// 1000-pixel map in a 370-pixel view at 100 % gives L = 370 - 1000 - 25 = -655, so any offset
// below -655 rises to -655. A 300-pixel map gives L = 45: the offset rises to 45 and the map
// stands 45 pixels in from the left, its right edge 25 pixels short of the view's.
void PelvaneCore::clampX() {
    const double L = (static_cast<double>(lViewWidth_) - lScaledWidth_ - 25) / lSizePerCent_ * 100;
    if (L > lOffsetX_)
        lOffsetX_ = clng(L);
}

// The same bound vertically, using the view height and the scaled map height.
void PelvaneCore::clampY() {
    const double L = (static_cast<double>(lViewHeight_) - lScaledHeight_ - 25) / lSizePerCent_ * 100;
    if (L > lOffsetY_)
        lOffsetY_ = clng(L);
}

// Loads a picture under the next free key; keys are given out in order and never reused within one
// map. lX and lY are in pixels; with a map, 0 takes one square, so lMap 32 loads a 32 by 32
// picture.
Long PelvaneCore::lPictureFileLoad(const QString& sFilename, Long& lX, Long& lY) {
    if (!bGenerated_) {
        msg(kLoadSig + QStringLiteral(":"),
            {QStringLiteral("lPictureFileLoad() was called, before Generate() was called."),
             kNotExecutedMethod});
        return 0;
    }
    if (lMap_ != 0) {
        if (lX == 0)
            lX = lMap_;
        if (lY == 0)
            lY = lMap_;
    }
    // After lPictureNumber loads, lNextPictureKey_ passes lLastPictureKey_, and every further load
    // is refused with 0.
    if (lNextPictureKey_ > lLastPictureKey_) {
        msg(kLoadSig, {QStringLiteral("One tried to load more pictures than were reserved"),
                       QStringLiteral("as the amount of memory places.")});
        return 0;
    }
    const Long key = lNextPictureKey_;
    const SurfaceDesc desc{7, ddraw::DDSCAPS_OFFSCREENPLAIN, lY, lX};
    QString path = sFilename;
    // Only a backslash marks a name as holding a folder; any other name is joined to ownFolder()
    // with one backslash between.
    if (!sFilename.contains(QLatin1Char('\\'))) {
        QString folder = ownFolder();
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        path = folder + sFilename;
    }
    std::shared_ptr<ddraw::Surface> surface;
    try {
        // Only the platform's own error is caught and reported; any other exception passes to the
        // caller.
        surface = dd_->CreateSurfaceFromFile(path, desc);
    } catch (const vb::Error& e) {
        // A picture that cannot be loaded is the host's mistake, not the end of it.
        msg(kLoadSig, {QStringLiteral("The picture file ") + vb::NativePath(path) +
                           QStringLiteral(" could not be loaded (") + e.description() + QStringLiteral(")."),
                       kNotExecutedMethod});
        return 0;
    }
    descPicture_[key] = desc;
    ddsPicture_[key] = surface;
    // A size of 0 (no field size, none given) takes the picture file's own size.
    rcPicture_[key] = Rect{0, 0, lX > 0 ? lX : surface->width(), lY > 0 ? lY : surface->height()};
    // The picture's colour key is the transparency colour at load time; changing rgbTransparency
    // later does not reach this picture.
    ddsPicture_[key]->SetColorKey(ddraw::DDCKEY_SRCBLT, ddraw::ColorKey{rgbColorKey_, rgbColorKey_});
    lNextPictureKey_ += 1;
    return key;
}

// ------------------------------------------------------------------ helpers

bool PelvaneCore::realDefined(Long key) const {
    // Loaded means a slot within 3 to lLastPictureKey_ whose rectangle has height, since release
    // and a fresh Generate both leave height 0.
    return key >= 3 && key <= lLastPictureKey_ && key < static_cast<Long>(rcPicture_.size()) &&
           rcPicture_[key].height() != 0;
}

bool PelvaneCore::combinationDefined(Long key) const {
    // A combination key lies above the pictures, up to the last key given out, and is not on the
    // free stack; the stack is searched linearly.
    if (key <= lLastPictureKey_ || key > lLastCombinationKey_)
        return false;
    for (Long i = 1; i <= lFreeCombinationKeyCount_; ++i)
        if (alFreeCombinationKeys_[i] == key)
            return false;
    return true;
}

const PictureCombination* PelvaneCore::combination(Long key) const {
    // Checks bounds only: a deleted or never-used entry is returned as well, with lFrameCount 0.
    if (key < 0 || key >= static_cast<Long>(combinations_.size()))
        return nullptr;
    return &combinations_[key];
}

// Bounds-checked; an empty slot gives nullptr.
ddraw::Surface* PelvaneCore::picture(Long key) const {
    if (key < 0 || key >= static_cast<Long>(ddsPicture_.size()))
        return nullptr;
    return ddsPicture_[key].get();
}

// Outside the table, a zero rectangle.
ddraw::Rect PelvaneCore::pictureRect(Long key) const {
    if (key < 0 || key >= static_cast<Long>(rcPicture_.size()))
        return Rect{};
    return rcPicture_[key];
}

void PelvaneCore::pictureSize(Long key, Long& w, Long& h) const {
    // A combination's size is that of its first frame's first picture; lPictureCompose admits only
    // pictures of one size, so that size stands for all of them. Keys 1 and 2 and unknown
    // combinations give 0 by 0.
    w = h = 0;
    Long real = key;
    if (key > lLastPictureKey_) {
        const PictureCombination* c = combination(key);
        if (!c)
            return;
        real = c->picture(1, 1);
    }
    if (real >= 1 && real < static_cast<Long>(rcPicture_.size())) {
        w = rcPicture_[real].width();
        h = rcPicture_[real].height();
    }
}

Long PelvaneCore::frameDue(Long key) const {
    // The frame is lTick_ / lTime rounded, taken modulo the frame count, plus 1. With lTime 5,
    // three frames and tick 12: clng(2.4) = 2, and 2 mod 3 = 2, so frame 3. A deleted combination
    // gives 0; one with frames but lTime 0 stays on frame 1.
    const PictureCombination* c = combination(key);
    if (!c || c->lFrameCount <= 0 || c->lTime <= 0)
        return c && c->lFrameCount > 0 ? 1 : 0;
    return (clng(static_cast<double>(lTick_) / c->lTime) % c->lFrameCount) + 1;
}

void PelvaneCore::computeInner() {
    // The inner area is the window less the navigation bar on each side: a window 0,0,400,300 with
    // a 15-pixel bar gives 15,15,385,285 and a 370 by 270 view.
    rcWindow_ = dx_->GetWindowRect(widget_);
    // The width comes from the property bag unchecked: Long arithmetic, as the platform's.
    const Long w = lNavBarPixelWidth_;
    rcInner_ = Rect{addLong(rcWindow_.left, w), addLong(rcWindow_.top, w),
                    addLong(rcWindow_.right, -std::int64_t{w}), addLong(rcWindow_.bottom, -std::int64_t{w})};
    lViewWidth_ = addLong(rcInner_.right, -std::int64_t{rcInner_.left});
    lViewHeight_ = addLong(rcInner_.bottom, -std::int64_t{rcInner_.top});
}

void PelvaneCore::compose(const Rect& S) {
    // Brings the composite up to date only inside S, the part of the map the view shows. Dirty
    // rectangles of both layers join the list, and each one's intersection with S is composed,
    // background first and foreground over it. What lies outside is kept as up to four strips:
    // above and below at full width, left and right within the composed rows. Dirty 0,0,100,100
    // with S 50,50,200,200 composes 50,50,100,100 and keeps 0,0,100,50 and 0,50,50,100. Both
    // layers and the composite must exist.
    for (ddraw::Surface* layer : {ddsBackground_.get(), ddsForeground_.get()})
        for (const Rect& r : layer->takeDirty())
            uncomposed_.push_back(r);
    // Only what the view shows is composed now; the rest waits until it is shown.
    std::vector<Rect> rest;
    for (const Rect& r : uncomposed_) {
        const Rect in{std::max(r.left, S.left), std::max(r.top, S.top), std::min(r.right, S.right),
                      std::min(r.bottom, S.bottom)};
        if (in.left >= in.right || in.top >= in.bottom) {
            rest.push_back(r);
            continue;
        }
        ddsComposite_->BltOver(in, ddsBackground_.get(), ddsForeground_.get(), in);
        if (r.top < in.top)
            rest.push_back(Rect{r.left, r.top, r.right, in.top});
        if (in.bottom < r.bottom)
            rest.push_back(Rect{r.left, in.bottom, r.right, r.bottom});
        if (r.left < in.left)
            rest.push_back(Rect{r.left, in.top, in.left, in.bottom});
        if (in.right < r.right)
            rest.push_back(Rect{in.right, in.top, r.right, in.bottom});
    }
    // Many scattered parts: one rectangle around them all.
    if (rest.size() > 512) {
        Rect u = rest.front();
        for (const Rect& r : rest)
            u = Rect{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                     std::max(u.bottom, r.bottom)};
        rest.assign(1, u);
    }
    uncomposed_.swap(rest);
}

void PelvaneCore::recreateView() {
    // The inner area comes first, since the buffer's size is taken from it.
    computeInner();
    sizeView();
}

void PelvaneCore::sizeView() {
    // The old buffer goes; the new one is one pixel larger than the inner area each way and is
    // made when viewSurface first needs it.
    ddsView_.reset();
    viewDesc_ = SurfaceDesc{7, ddraw::DDSCAPS_OFFSCREENPLAIN, rcInner_.bottom - rcInner_.top + 1,
                            rcInner_.right - rcInner_.left + 1};
    // A size no surface can have fails here, as making it at once would.
    if (viewDesc_.width < 1 || viewDesc_.height < 1)
        ddsView_ = dd_->CreateSurface(viewDesc_);
}

ddraw::Surface* PelvaneCore::viewSurface() {
    // Made on first use, and only when a device exists and the recorded size has width.
    if (!ddsView_ && dd_ && viewDesc_.width > 0)
        ddsView_ = dd_->CreateSurface(viewDesc_);
    return ddsView_.get();
}

void PelvaneCore::draw(Long x, Long y, Long key, bool fg, bool pixel) {
    // The scale is one map square, or one pixel when pixel is set or there is no map, so x and y
    // arrive in the units the host used.
    const Long s = (pixel || lMap_ == 0) ? 1 : lMap_;
    ddraw::Surface* target = fg ? ddsForeground_.get() : ddsBackground_.get();
    // A picture asks for the view in the mode shown, or for the foreground laid over it.
    std::optional<Long> asks;
    if (bRepaint_)
        asks = fg ? (lModus_ == 1 ? 1 : 2) : lModus_;
    // An owed refresh is drawn before the layer changes, unless that owed refresh can also draw
    // this change.
    if (owed_ && !(asks && waitsForItsRefresh(*asks, fg, key)))
        settle();
    if (target) {
        const Long px = mulLong(x, s), py = mulLong(y, s);
        // A real key blits its own rectangle. A combination blits the layers of its due frame in
        // order and stops at the first empty one; frame 0, from a deleted combination, draws
        // nothing.
        if (key <= lLastPictureKey_) {
            if (ddraw::Surface* pic = picture(key))
                target->BltFast(px, py, pic, rcPicture_[key], 17);
        } else if (const PictureCombination* c = combination(key)) {
            const Long frame = frameDue(key);
            if (frame > 0 && frame <= kMaxFrames) {
                for (int layer = 1; layer <= kMaxLayers; ++layer) {
                    const Long k = c->picture(frame, layer);
                    if (k == 0)
                        break;
                    if (ddraw::Surface* pic = picture(k))
                        target->BltFast(px, py, pic, rcPicture_[k], 17);
                }
            }
        }
    }
    // The refresh is asked for after the layer changed, so the owed refresh shows the new picture.
    if (asks)
        autoRefresh(*asks);
}

// A line, text or delete on a layer asks for the view in the mode shown, or for
// nothing when that mode does not show the layer.
std::optional<Long> PelvaneCore::refreshShowing(bool fg) const {
    // A foreground change while lModus_ shows only the background (1), or a background change
    // while it shows only the foreground (2), asks for no refresh.
    if (!bRepaint_ || lModus_ == (fg ? PVKBackground : PVKForeground))
        return std::nullopt;
    return lModus_;
}

void PelvaneCore::changeLayer(std::optional<Long> asks, bool fg, Long key,
                              const std::function<void(ddraw::Surface&)>& change) {
    if (owed_ && !(asks && waitsForItsRefresh(*asks, fg, key)))
        settle();
    change(fg ? *ddsForeground_ : *ddsBackground_);
    if (asks)
        autoRefresh(*asks);
}

// The window's backing made black, but for the inside the first refresh draws over
// anyway.
void PelvaneCore::blankBacking(const OwedRefresh* first) {
    // The spared rectangle is the inner area moved into backing coordinates by subtracting the
    // origin; QRect's corner points are inclusive, hence the -1. The black strips are the rows
    // above and below it at full width and the columns beside it within its rows. A 400 by 300
    // backing sparing 15..384 by 15..284 gets rows 0..14 and 285..299, and columns 0..14 and
    // 385..399.
    QImage& img = widget_->rawBacking();
    QRect spared;
    if (first && first->full && coversInner(cover(*first->full, first->geometry), first->geometry)) {
        const ViewGeometry& g = first->geometry;
        spared = QRect(QPoint(g.inner.left - g.origin.x(), g.inner.top - g.origin.y()),
                       QPoint(g.inner.right - g.origin.x() - 1, g.inner.bottom - g.origin.y() - 1));
    }
    spared = spared.intersected(img.rect());
    if (spared.isEmpty()) {
        img.fill(0xFF000000u);
        return;
    }
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all = img.rect();
    p.fillRect(QRect(all.left(), all.top(), all.width(), spared.top() - all.top()), Qt::black);
    p.fillRect(QRect(all.left(), spared.bottom() + 1, all.width(), all.bottom() - spared.bottom()),
               Qt::black);
    p.fillRect(QRect(all.left(), spared.top(), spared.left() - all.left(), spared.height()), Qt::black);
    p.fillRect(QRect(spared.right() + 1, spared.top(), all.right() - spared.right(), spared.height()),
               Qt::black);
}

bool PelvaneCore::waitsForItsRefresh(Long lParam, bool fg, Long key) const {
    // owed_ must be set. A change may wait only behind a single owed refresh whose viewChanged
    // flag is clear, in a window that has not moved or changed size. A full refresh asked for
    // waits when no full one is owed or when the owed one covers the view the same way.
    if (!earlier_.empty() || owed_->viewChanged ||
        (widget_ && dx_ && dx_->GetWindowRect(widget_) != owed_->window))
        return false;
    const Cover c = cover(lParam, owed_->geometry);
    if (c != Cover::Overlay)
        return !owed_->full || cover(*owed_->full, owed_->geometry) == c;
    // Laid over a full refresh owed beneath, which shows the background as it will
    // be; the foreground is laid over again, unless the change may clear a pixel of it.
    if (!fg)
        return !owed_->full;
    return key >= 0 && !mayClearForeground(key);
}

Long PelvaneCore::storeRecord(int layer, const AnimationRecord& r) {
    // The slot is 1 for the first record of an empty table, otherwise the top of that table's free
    // stack, otherwise the next unused slot. All three tables grow by 400 together, so one index
    // is in range in each of them.
    Long n;
    if (alRecordsUsed_[layer] == 0) {
        alRecordsUsed_[layer] = 1;
        n = 1;
    } else if (alFreeRecordCount_[layer] > 0) {
        n = alFreeRecords_[layer][alFreeRecordCount_[layer]];
        alFreeRecordCount_[layer] -= 1;
    } else {
        alRecordsUsed_[layer] += 1;
        n = alRecordsUsed_[layer];
    }
    if (n >= static_cast<Long>(records_[layer].size()))
        for (int l = 1; l <= 3; ++l)
            records_[l].resize(records_[l].size() + 400);
    AnimationRecord& d = records_[layer][n];
    d.lKey = r.lKey;
    d.lX = r.lX;
    d.lY = r.lY;
    d.lFrame = r.lFrame;
    // Only movers, in table 3, carry the path, end key and step fields.
    if (layer == 3) {
        d.lKeyEnd = r.lKeyEnd;
        d.lTimePosition = r.lTimePosition;
        d.lStep = r.lStep;
        d.lNextPoint = r.lNextPoint;
        d.bLastPoint = r.bLastPoint;
        d.alWay = r.alWay;
    }
    return n;
}

void PelvaneCore::pushFree(int layer, Long n, int growBy) {
    // The free stack is 1-based; when it reaches its size, all three stacks grow by growBy.
    alFreeRecordCount_[layer] += 1;
    if (alFreeRecordCount_[layer] >= static_cast<Long>(alFreeRecords_[layer].size()))
        for (int l = 1; l <= 3; ++l)
            alFreeRecords_[l].resize(alFreeRecords_[l].size() + static_cast<std::size_t>(growBy));
    alFreeRecords_[layer][alFreeRecordCount_[layer]] = n;
}

void PelvaneCore::addRedraw(Long x, Long y, Long key, bool fg, bool pixel) {
    // Entries are 1-based; the two booleans are stored as -1 and 0 in the Long array.
    lRedrawCount_ += 1;
    if (lRedrawCount_ >= static_cast<Long>(lRedrawList_.size()))
        lRedrawList_.resize(lRedrawList_.size() + 400);
    lRedrawList_[lRedrawCount_] = {x, y, key, fg ? -1 : 0, pixel ? -1 : 0};
}

void PelvaneCore::flushRedraw() {
    // These are drawn only once every mover of the tick has erased its old place, so no later
    // erase in the same tick removes them.
    for (Long i = 1; i <= lRedrawCount_; ++i) {
        const auto e = lRedrawList_[i];
        draw(e[0], e[1], e[2], e[3] != 0, e[4] != 0);
    }
    lRedrawCount_ = 0;
}

// ------------------------------------------------------------------ output

void PelvaneCore::Refresh(Long lParam) {
    // Modes 0, 1 and 2 are owed. Any other value settles and draws at once with no layer blitted,
    // only the dead area and the raster.
    if (!bGenerated_) {
        msg(QStringLiteral("Error in Pelvane.Refresh():"),
            {QStringLiteral("Refresh() was called, before Generate() was called."), kNotExecutedProcedure});
        return;
    }
    // What a refresh of the whole view draws waits, like the refresh a change asks
    // for, until the view is painted or read.
    if (lParam == 0 || lParam == 1 || lParam == 2)
        autoRefresh(lParam);
    else
        refreshNow(lParam);
}

void PelvaneCore::refreshNow(Long lParam) {
    // Owed refreshes are drawn first, so this one lands on top of them.
    settle();
    refreshPixels(lParam, refreshGeometry());
}

PelvaneCore::ViewGeometry PelvaneCore::refreshGeometry() {
    // Maps the view onto the map: S is the map rectangle shown, D where it goes in the window, and
    // the rest is the strip beside a map too small for the view. Without bFit, a 1000 by 800 map
    // in a 370 by 270 view at 100 % and offset 0 gives S 0,0,370,270 and no rest. A 300-pixel-wide
    // map at offset 45 gives S.left -45, S.right 300 and a rest width of 25. With bFit, S is the
    // whole map and D the inner area.
    lRestWidth_ = lRestHeight_ = 0;
    computeInner();
    const double z = lSizePerCent_;
    Rect S = rcMap_;
    if (!bFit_) {
        double top = clng((0.0 - lOffsetY_) * z / 100), left = clng((0.0 - lOffsetX_) * z / 100);
        double right = clng(z * lXPixel_ / 100), bottom = clng(z * lYPixel_ / 100);
        if (lViewWidth_ < right - left)
            right = left + lViewWidth_;
        if (lViewHeight_ < bottom - top)
            bottom = top + lViewHeight_;
        S.left = clng(left / z * 100);
        S.top = clng(top / z * 100);
        S.right = clng(right / z * 100);
        S.bottom = clng(bottom / z * 100);
        if ((S.right - S.left) * z / 100 < lViewWidth_)
            lRestWidth_ = clng(lViewWidth_ - (S.right - S.left) * z / 100);
        if ((S.bottom - S.top) * z / 100 < lViewHeight_)
            lRestHeight_ = clng(lViewHeight_ - (S.bottom - S.top) * z / 100);
    }
    Rect D = rcInner_;
    D.right -= lRestWidth_;
    D.bottom -= lRestHeight_;
    ViewGeometry g;
    g.S = S;
    g.D = D;
    g.inner = rcInner_;
    g.origin = widget_ ? widget_->screenOrigin() : QPoint();
    g.map = rcMap_;
    g.fit = bFit_;
    g.raster = bRaster_ && lMap_ != 0;
    g.modus = lModus_;
    g.restColour = lRGBRestColor_;
    g.initColour = lRGBInitColor_;
    if (bRaster_ && lMap_ != 0) {
        // Raster spacing is, with bFit, the inner width over the number of squares; otherwise one
        // square at the zoom, so lMap 32 at 150 % gives 48 pixels. The first line's offset follows
        // the scroll position, which keeps the lines on square edges.
        g.rasterX =
            bFit_ ? clng(rcInner_.width() / (static_cast<double>(lXPixel_) / lMap_)) : clng(lMap_ * z / 100);
        // A raster finer than a pixel cannot be drawn.
        if (g.rasterX >= 1) {
            g.rasterY = g.rasterX;
            g.rasterLeft = bFit_ ? 0 : vb::Mod(clng(lOffsetX_ * z / 100), g.rasterX);
            if (bFit_)
                g.rasterY = clng(rcInner_.height() / (static_cast<double>(lYPixel_) / lMap_));
            if (g.rasterY >= 1)
                g.rasterTop = bFit_ ? 0 : vb::Mod(clng(lOffsetY_ * z / 100), g.rasterY);
        }
    }
    return g;
}

// The primary surface's colours as a refresh of g leaves them, set before it is drawn.
void PelvaneCore::setRefreshColours(const ViewGeometry& g) {
    if (!g.fit) {
        ddsPrimary_->SetFillColor(g.restColour);
        ddsPrimary_->SetForeColor(g.restColour);
    }
    if (g.raster)
        ddsPrimary_->SetForeColor(RGB(0, 0, 0));
}

// Draws one refresh onto the primary surface. It works out the dead area, blits the layers for the
// mode, fills the dead area in the rest colour unless the same fill is already shown, draws the
// raster, and records which dead area is now shown.
void PelvaneCore::refreshPixels(Long lParam, ViewGeometry g) {
    // The window may have moved since: what is drawn keeps its place in the window.
    if (widget_) {
        const QPoint d = widget_->screenOrigin() - g.origin;
        for (Rect* r : {&g.D, &g.inner}) {
            r->left += d.x();
            r->right += d.x();
            r->top += d.y();
            r->bottom += d.y();
        }
    }
    const Rect S = g.S, D = g.D, inner = g.inner;
    // The rest sizes come from g rather than from the members, since g may be an owed refresh's
    // older geometry.
    const Long restWidth = inner.width() - D.width(), restHeight = inner.height() - D.height();
    const Rect V{0, 0, D.width(), D.height()};
    const Long keyed = ddraw::DDBLT_WAIT | ddraw::DDBLT_KEYSRC;
    // What the view does not show of the map is filled with the rest colour, the raster
    // drawn over it: where that lies is known before anything is drawn.
    std::optional<DeadArea> fill;
    if (!g.fit) {
        fill.emplace();
        const QPoint o = ddsPrimary_->origin();
        // Boxes are stored in the primary surface's own coordinates.
        const auto add = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
            fill->boxes.push_back({l - o.x(), t - o.y(), r - o.x(), b - o.y()});
        };
        // A map smaller than its view may stand off the view's top left corner (the
        // view scrolls as far as 25 pixels short of the map's far edge): where S lies
        // beside the map the blits draw nothing. That part is dead area too, or the
        // picture shown there before would stay; so is a strip of a single pixel.
        const auto reach = [](std::int64_t s0, std::int64_t sw, std::int64_t dw, std::int64_t size) {
            // The destination pixels [first, last) of dw whose source pixel, s0 +
            // floor(x * sw / dw), lies within 0 to size.
            const auto ceilDiv = [](std::int64_t a, std::int64_t b) {
                // Rounds a quotient up; for a negative a, -(-a / b) already is the ceiling because
                // integer division truncates toward zero, so -7 over 2 gives -3.
                return a >= 0 ? (a + b - 1) / b : -(-a / b);
            };
            if (sw <= 0 || dw <= 0)
                return std::pair<std::int64_t, std::int64_t>(0, 0);
            // With S.left -45 over 345 source and 345 destination pixels of a 300-wide map, first
            // = 45 and last = 345, so destination pixels 0 to 44 show nothing of the map.
            const std::int64_t first = std::clamp<std::int64_t>(ceilDiv(-s0 * dw, sw), 0, dw),
                               last = std::clamp<std::int64_t>(ceilDiv((size - s0) * dw, sw), 0, dw);
            return std::pair<std::int64_t, std::int64_t>(first, std::max(first, last));
        };
        const ddraw::Box from = ddraw::Box::of(S), to = ddraw::Box::of(D);
        const auto [x0, x1] = reach(from.left, from.width(), to.width(), g.map.right);
        const auto [y0, y1] = reach(from.top, from.height(), to.height(), g.map.bottom);
        const auto box = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
            if (l < r && t < b)
                add(l, t, r, b);
        };
        // The top and bottom bands span D's full width; the side boxes fill only the rows between
        // them.
        box(to.left, to.top, to.right, to.top + y0);
        box(to.left, to.top + y1, to.right, to.bottom);
        box(to.left, to.top + y0, to.left + x0, to.top + y1);
        box(to.left + x1, to.top + y0, to.right, to.top + y1);
        // The rest strips lie inside the inner area beyond D; the bottom strip stops at the right
        // strip so the two do not overlap.
        if (restWidth > 0)
            add(inner.right - restWidth, inner.top, inner.right, inner.bottom);
        if (restHeight > 0)
            add(inner.left, inner.bottom - restHeight, inner.right - restWidth, inner.bottom);
        fill->colour = g.restColour;
        // Fill style and draw width are part of the record, so a change to either makes an
        // otherwise equal fill count as new.
        fill->fillStyle = ddsPrimary_->GetFillStyle();
        fill->drawWidth = ddsPrimary_->GetDrawWidth();
        // Raster positions enter the record only where there is a fill for the raster to be drawn
        // over.
        if (g.raster && !fill->boxes.empty()) {
            const auto at = [&](Rect r) {
                return Rect{r.left - o.x(), r.top - o.y(), r.right - o.x(), r.bottom - o.y()};
            };
            fill->inner = at(inner);
            fill->D = at(D);
            fill->rasterX = g.rasterX;
            fill->rasterY = g.rasterY;
            fill->rasterLeft = g.rasterLeft;
            fill->rasterTop = g.rasterTop;
        }
        if (fill->boxes.empty())
            fill.reset();
    }
    // The backing is only looked at where the fill would draw on it anyway.
    const bool shown = fill && dead_ && dead_->area == *fill && dead_->backing == backingState();
    bool overDeadArea = false;
    // Mode 1 blits the background alone. Mode 2 lays the keyed foreground over what is there, or,
    // in lModus 2 with a view buffer, over the init colour first. Mode 0 blits the composite, or
    // the background when there is no foreground.
    if (lParam == 1) {
        ddsPrimary_->Blt(D, ddsBackground_.get(), S, ddraw::DDBLT_WAIT);
    } else if (lParam == 2) {
        if (ddsForeground_) {
            if (g.modus == 2 && viewDesc_.width > 0) {
                ddraw::Surface* view = viewSurface();
                // The buffer is cleared to the init colour, so the keyed foreground's left-out
                // pixels show that colour rather than whatever was drawn before.
                view->SetFillColor(g.initColour);
                view->SetForeColor(g.initColour);
                view->DrawBox(0, 0, V.right, V.bottom);
                view->Blt(V, ddsForeground_.get(), S, keyed);
                // The buffer covers all of D, beside the map too.
                ddsPrimary_->BltFast(D.left, D.top, view, V, ddraw::DDBLTFAST_WAIT);
                // The buffer has drawn over the dead area, so the fill is drawn again even when it
                // is recorded as shown.
                overDeadArea = true;
            } else {
                ddsPrimary_->Blt(D, ddsForeground_.get(), S, keyed);
            }
        }
    } else if (lParam == 0) {
        if (ddsForeground_ && ddsComposite_) {
            // Background, then the foreground over it with its key: the composite
            // holds exactly that, brought up to date where the layers changed, so
            // the view is one blit from it.
            compose(S);
            ddsPrimary_->Blt(D, ddsComposite_.get(), S, ddraw::DDBLT_WAIT);
        } else {
            // Without a foreground the map is its background.
            ddsPrimary_->Blt(D, ddsBackground_.get(), S, ddraw::DDBLT_WAIT);
        }
    }
    if (!g.fit) {
        ddsPrimary_->SetFillColor(g.restColour);
        ddsPrimary_->SetForeColor(g.restColour);
        if (fill && (!shown || overDeadArea)) {
            const QPoint o = ddsPrimary_->origin();
            for (const ddraw::Box& b : fill->boxes)
                ddsPrimary_->DrawBox(static_cast<Long>(b.left + o.x()), static_cast<Long>(b.top + o.y()),
                                     static_cast<Long>(b.right + o.x()), static_cast<Long>(b.bottom + o.y()));
            // Counts the dead-area fills actually drawn.
            ++deadAreaFills_;
        }
    }
    if (g.raster) {
        ddsPrimary_->SetForeColor(RGB(0, 0, 0));
        if (const Long d = g.rasterX; d >= 1) {
            const Long right = inner.right - restWidth, bottom = inner.bottom - restHeight;
            // Lines run from the first offset in steps of the spacing and are drawn only strictly
            // inside the inner area, left of and above any rest. Inner left 15, spacing 48 and
            // offset 0 give x = 63, 111 and so on.
            for (Long x = inner.left + g.rasterLeft; x <= right + d; x += d)
                if (inner.left < x && x < right)
                    ddsPrimary_->DrawLine(x, inner.top, x, bottom);
            if (const Long e = g.rasterY; e >= 1) {
                for (Long y = inner.top + g.rasterTop; y <= bottom + e; y += e)
                    if (inner.top < y && y < bottom)
                        ddsPrimary_->DrawLine(inner.left, y, right, y);
            }
        }
    }
    // The fill becomes the record of what is shown, together with the backing state it was drawn
    // on; no fill clears the record.
    if (fill)
        dead_ = DeadAreaShown{std::move(*fill), backingState()};
    else
        dead_.reset();
}

PelvaneCore::Cover PelvaneCore::cover(Long lParam, const ViewGeometry& g) const {
    // Says how much of the view a refresh repaints. Map draws all of D from the layers (modes 0
    // and 1); ViewBuffer draws D from the buffer (mode 2 in lModus 2); Overlay only lays the keyed
    // foreground over what is there.
    if (lParam == 0 || lParam == 1)
        return Cover::Map;
    if (lParam == 2 && g.modus == 2 && ddsForeground_ && viewDesc_.width > 0)
        return Cover::ViewBuffer;
    return Cover::Overlay;
}

bool PelvaneCore::coversInner(Cover c, const ViewGeometry& g) const {
    // Counted only where the layers themselves reach every pixel of D beside a dead
    // area of more than a pixel. A map beside its view or a one-pixel strip is filled
    // with the rest colour as well, but is not counted: what is owed before such a
    // refresh is drawn first, which costs a little and changes nothing. Nor is what
    // lies beyond the view buffer drawn.
    if (c == Cover::Overlay)
        return false;
    const Rect& S = g.S;
    if (c == Cover::Map &&
        (S.left < g.map.left || S.top < g.map.top || S.right > g.map.right || S.bottom > g.map.bottom))
        return false;
    if (c == Cover::ViewBuffer && (viewDesc_.width < g.D.width() || viewDesc_.height < g.D.height()))
        return false;
    const Long restWidth = g.inner.width() - g.D.width(), restHeight = g.inner.height() - g.D.height();
    // With fit, D must be the inner area; otherwise any non-negative rest except a one-pixel one
    // counts.
    return g.fit ? g.D == g.inner : restWidth != 1 && restHeight != 1 && restWidth >= 0 && restHeight >= 0;
}

void PelvaneCore::autoRefresh(Long lParam) {
    // Drawn at once when no map exists yet, when immediateRefresh_ is set, or while the widget is
    // painting.
    if (!bGenerated_ || immediateRefresh_ || (widget_ && widget_->painting())) {
        refreshNow(lParam);
        return;
    }
    const ViewGeometry g = refreshGeometry();
    const Cover c = cover(lParam, g);
    if (owed_) {
        const ViewGeometry& o = owed_->geometry;
        // A refresh that draws every pixel the owed ones would hides them; one for the
        // same view replaces the last when it draws the same pixels afresh, or lays
        // the foreground over it again. Any other is drawn after them: it waits with
        // them while the layers and the window stay as they are (a host setting the
        // view's properties one by one asks for a refresh with each).
        const auto within = [&](const OwedRefresh& e) {
            return e.geometry.inner == g.inner && e.geometry.origin == g.origin;
        };
        // A mode 0 refresh asked while a mode 2 overlay of the same inner area is owed hides that
        // overlay, since it draws every inner pixel.
        const bool hides =
            coversInner(c, g) && within(*owed_) && std::all_of(earlier_.begin(), earlier_.end(), within);
        // Replacing needs an identical geometry, and either this refresh is an overlay or no full
        // refresh is owed or the owed one covers alike.
        const bool replaces = o == g && (c == Cover::Overlay || !owed_->full || cover(*owed_->full, o) == c);
        if (hides) {
            dropOwed();
        } else if (!replaces) {
            // At most kMaxEarlier refreshes are kept, and only while the window rectangle is the
            // one they were asked in; otherwise everything owed is drawn now.
            if (earlier_.size() < kMaxEarlier && owed_->window == rcWindow_) {
                earlier_.push_back(*owed_);
                owed_.reset();
            } else {
                settle();
            }
        }
    }
    // The backing takes the window's size now, as drawing at once would.
    if (widget_)
        widget_->rawBacking();
    setRefreshColours(g);
    if (!owed_)
        owed_ = OwedRefresh{std::nullopt, false, g, false, rcWindow_};
    owed_->viewChanged = false;
    owed_->window = rcWindow_;
    // A full refresh records its mode and drops an earlier overlay that it draws over. An overlay
    // asked after it is kept, and settle draws it after the full one.
    if (c != Cover::Overlay) {
        owed_->full = lParam;
        owed_->overlay = false;
    } else if (lParam == 2) {
        owed_->overlay = true;
    }
    // Schedules a paint; Paint settles first.
    if (widget_)
        widget_->update();
}

void PelvaneCore::settle() {
    // With nothing owed, it returns at once.
    if (!owed_ && !blankOwed_)
        return;
    // All owed refreshes, earliest first, are taken out before any drawing, so anything asked
    // during the drawing starts a new owed set. Without a map they are discarded.
    std::vector<OwedRefresh> all;
    all.swap(earlier_);
    if (owed_)
        all.push_back(*owed_);
    owed_.reset();
    const bool blank = blankOwed_;
    blankOwed_ = false;
    if (!bGenerated_ || !ddsPrimary_)
        return;
    // The colours are those the refresh left when it was asked for, or set since.
    const Long fill = ddsPrimary_->GetFillColor(), fore = ddsPrimary_->GetForeColor();
    // Keeps the widget's size fixed while drawing; the destructor releases it even if a refresh
    // throws.
    struct Hold {
        ddraw::SurfaceWidget* w;
        explicit Hold(ddraw::SurfaceWidget* w) : w(w) {
            if (w)
                w->holdSize(true);
        }
        ~Hold() {
            if (w)
                w->holdSize(false);
        }
    } hold(widget_);
    // The blank comes first, sparing what the first owed refresh will cover anyway.
    if (blank && widget_)
        blankBacking(all.empty() ? nullptr : &all.front());
    for (const OwedRefresh& o : all) {
        // Each owed entry draws its full refresh, then its overlay, in the order they were asked.
        if (o.full)
            refreshPixels(*o.full, o.geometry);
        if (o.overlay)
            refreshPixels(2, o.geometry);
    }
    ddsPrimary_->SetFillColor(fill);
    ddsPrimary_->SetForeColor(fore);
}

// True when drawing key onto the foreground may turn a pixel of it transparent:
// an overlay of the foreground then no longer covers what an earlier one drew.
bool PelvaneCore::mayClearForeground(Long key) const {
    if (!ddsForeground_ || !ddsForeground_->hasColorKey())
        return false;
    // Keys are compared on their colour bits alone, ignoring the top byte.
    const std::uint32_t fgKey = static_cast<std::uint32_t>(ddsForeground_->GetColorKey().low) & 0xFFFFFFu;
    // A key spanning a range of colours is not examined and counts as may-clear.
    if (ddsForeground_->GetColorKey().high != ddsForeground_->GetColorKey().low)
        return true;
    // A picture may clear when it has a range key itself, or when any pixel within its rectangle
    // has the foreground key colour and is not left out as the picture's own key colour.
    auto scan = [&](ddraw::Surface* pic, Long k) {
        const bool keyed = pic->hasColorKey();
        const ddraw::ColorKey ck = pic->GetColorKey();
        if (keyed && ck.low != ck.high)
            return true;
        const std::uint32_t picKey = static_cast<std::uint32_t>(ck.low) & 0xFFFFFFu;
        const QImage& img = pic->constImage();
        const Rect r = rcPicture_[k];
        const int right = std::min(r.right, img.width()), bottom = std::min(r.bottom, img.height());
        for (int y = std::max(r.top, 0); y < bottom; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
            for (int x = std::max(r.left, 0); x < right; ++x) {
                const std::uint32_t p = row[x] & 0xFFFFFFu;
                if (p == fgKey && !(keyed && p == picKey))
                    return true;
            }
        }
        return false;
    };
    // A picture is looked through once while its pixels stay as they are.
    auto clears = [&](Long k) {
        ddraw::Surface* pic = picture(k);
        if (!pic)
            return false;
        if (static_cast<std::size_t>(k) >= clearsSeen_.size())
            clearsSeen_.resize(static_cast<std::size_t>(k) + 1);
        ClearsSeen& seen = clearsSeen_[static_cast<std::size_t>(k)];
        // The result is cached per key and recomputed when the picture's change count, the
        // foreground key or the picture's rectangle differs.
        if (seen.changes != pic->changes() || seen.fgKey != fgKey || seen.rect != rcPicture_[k])
            seen = ClearsSeen{pic->changes(), fgKey, rcPicture_[k], scan(pic, k)};
        return seen.clears;
    };
    if (key <= lLastPictureKey_)
        return clears(key);
    const PictureCombination* c = combination(key);
    if (!c)
        return false;
    // A combination may clear when any picture of any of its frames may.
    for (const Long k : c->lPicture)
        if (k != 0 && clears(k))
            return true;
    return false;
}

// Checks in this order: a map exists, the key is above 2, a foreground exists if one is asked for,
// a combination is defined, the picture lies inside the map, a real picture is loaded. An animated
// combination then gets a record for the timer, and the picture is drawn.
void PelvaneCore::Blit(Long lX, Long lY, Long lKey, bool bForeground, bool bPixel) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kBlitTitle,
            {QStringLiteral("Blit() was called, before Generate() was called."), kNotExecutedProcedure});
        return;
    }
    if (lKey <= 2) {
        msg(kBlitTitle, {QStringLiteral("One tried to blit an invalid real picture or picture combination"),
                         QStringLiteral("with the number ") + k + QStringLiteral(".")});
        return;
    }
    if (bForeground && !bForeground_) {
        msg(kBlitTitle, {QStringLiteral("One tried to blit an invalid real picture or picture combination"),
                         QStringLiteral("with the number ") + k + QStringLiteral(" within the foreground,"),
                         QStringLiteral("though no foreground is used in Pelvane"),
                         QStringLiteral("[ because of bForeground=False in the call of Generate() ].")});
        return;
    }
    if (lKey > lLastPictureKey_ && !combinationDefined(lKey)) {
        msg(kBlitTitle, {QStringLiteral("The picture combination with the number lKey = ") + k +
                             QStringLiteral(" was not defined so far,"),
                         QStringLiteral("and therefore cannot be used.")});
        return;
    }
    const Long s = (bPixel || lMap_ == 0) ? 1 : lMap_;
    Long w, h;
    pictureSize(lKey, w, h);
    // The position is checked in 64 bits and in pixels. With lMap 32, a 32-pixel picture and a
    // 640-pixel map, lX may go up to 19 (608 + 32 = 640); lX 20 gives 672 and is refused.
    const std::int64_t px = static_cast<std::int64_t>(lX) * s, py = static_cast<std::int64_t>(lY) * s;
    // Left and top edges are tested as well as right and bottom ones.
    if (px < 0 || py < 0 || px + w > lXPixel_ || py + h > lYPixel_) {
        msg(kBlitTitle, {QStringLiteral("One tried to blit the graphical display with the number ") + k,
                         QStringLiteral(" (partly) beyond the map area.")});
        return;
    }
    if (lKey <= lLastPictureKey_ && !realDefined(lKey)) {
        msg(kBlitTitle, {QStringLiteral("The graphical display with the number lKey = ") + k +
                             QStringLiteral(" was not defined so far,"),
                         QStringLiteral("and therefore cannot be used.")});
        return;
    }
    const int layer = bForeground ? 2 : 1;
    if (lKey > lLastPictureKey_) {
        const PictureCombination& c = combinations_[lKey];
        // Only a combination with more than one frame needs the timer; its record keeps the pixel
        // position and the frame drawn now.
        if (c.lFrameCount > 1) {
            AnimationRecord r;
            r.lKey = lKey;
            r.lFrame = frameDue(lKey);
            r.lX = static_cast<Long>(px);
            r.lY = static_cast<Long>(py);
            storeRecord(layer, r);
        }
    }
    // draw receives the host's units together with bPixel and scales them itself.
    draw(lX, lY, lKey, bForeground, bPixel);
}

// Key 0 is refused here, unlike in the colour and width setters. Keys 1 and 2 draw on a layer and
// ask for a refresh; keys 3 and up draw into a loaded picture and ask for none, since a picture
// shows only where it is blitted. Coordinates are pixels.
void PelvaneCore::DrawLine(Long lX1, Long lY1, Long lX2, Long lY2, Long lKey) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kDrawLineSig + QStringLiteral(":"),
            {QStringLiteral("DrawLine() was called, before Generate() was called."), kNotExecutedMethod});
        return;
    }
    if (lKey < 1 || lKey > lLastPictureKey_) {
        msg(kDrawLineSig, {QStringLiteral("The real picture with the key value ") + k +
                               QStringLiteral(" has no positive value"),
                           QStringLiteral("or has a value greater than the amount +2,"),
                           QStringLiteral("that was stated by the call of Generate()"),
                           QStringLiteral("using the parameter lPictureNumber.")});
        return;
    }
    if (lKey >= 3 && !realDefined(lKey)) {
        msg(kDrawLineSig,
            {QStringLiteral("The real picture with the key value ") + k +
                 QStringLiteral(" was not defined before."),
             QStringLiteral("An ouput of a line within this picutre therefore is not possible.")});
        return;
    }
    if (lKey == 1 || lKey == 2) {
        const bool fg = lKey == 2;
        // Without a foreground, a line for key 2 is dropped silently.
        if (fg && !ddsForeground_)
            return;
        changeLayer(refreshShowing(fg), fg, -1,
                    [&](ddraw::Surface& layer) { layer.DrawLine(lX1, lY1, lX2, lY2); });
    } else {
        ddsPicture_[lKey]->DrawLine(lX1, lY1, lX2, lY2);
    }
}

// Same keys, checks and refresh rules as DrawLine.
void PelvaneCore::DrawText(Long lX, Long lY, const QString& sText, Long lKey) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kDrawTextSig + QStringLiteral(":"),
            {QStringLiteral("DrawText() was called, before Generate() was called."), kNotExecutedProcedure});
        return;
    }
    if (lKey < 1 || lKey > lLastPictureKey_) {
        msg(kDrawTextSig,
            {QStringLiteral("The key lKey = ") + k +
                 QStringLiteral(
                     " of the real picture is not positive (1 would be the background, 2 would be the "
                     "foreground),"),
             QStringLiteral(
                 "or the key lKey is greater than the amount +2, that was defined by the call of Generate()"),
             QStringLiteral("by the parameter lPictureNumber.")});
        return;
    }
    if (lKey >= 3 && !realDefined(lKey)) {
        msg(kDrawTextSig,
            {QStringLiteral("The real picture with the key ") + k +
                 QStringLiteral(" was not defined so far."),
             QStringLiteral("An output of text within this picture therefore is not possible.")});
        return;
    }
    if (lKey == 1 || lKey == 2) {
        const bool fg = lKey == 2;
        if (fg && !ddsForeground_)
            return;
        changeLayer(refreshShowing(fg), fg, -1,
                    [&](ddraw::Surface& layer) { layer.DrawText(lX, lY, sText, false); });
    } else {
        ddsPicture_[lKey]->DrawText(lX, lY, sText, false);
    }
}

QFont PelvaneCore::fnFont() {
    // The default font is made on first read.
    if (!fnFont_)
        fnFont_ = defaultFont();
    return *fnFont_;
}

void PelvaneCore::setFnFont(const QFont& f) {
    // Setting the font touches no surface; fnFontAssign hands it to them.
    fnFont_ = f;
    propertyChanged(QStringLiteral("fnFont"));
}

// Key 0 gives the font to both layers, 1 and 2 to one layer, and 3 and up to a loaded picture.
// Each surface gets the font as it is now; a later setFnFont does not change it.
void PelvaneCore::fnFontAssign(Long lKey) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kFontAssignSig + QStringLiteral(":"),
            {QStringLiteral("fnFontAssign() was called, before Generate() was called."),
             kNotExecutedProcedure});
        return;
    }
    if (lKey < 0 || lKey > lLastPictureKey_) {
        msg(kFontAssignSig,
            {QStringLiteral("The real picture with the key ") + k + QStringLiteral(" has a negative value"),
             QStringLiteral(
                 "or a value greater than the amount +2, that was defined by the call of Generate()"),
             QStringLiteral("using the parameter lPictureNumber.")});
        return;
    }
    if (lKey >= 3 && !realDefined(lKey)) {
        msg(kFontAssignSig,
            {QStringLiteral("The real picture with the key ") + k +
                 QStringLiteral(" was not defined so far."),
             QStringLiteral("The assignment of a font to this picture therefore is not possible.")});
        return;
    }
    const QFont f = fnFont();
    if (lKey == 0 || lKey == 1)
        ddsBackground_->SetFont(f);
    if ((lKey == 0 || lKey == 2) && ddsForeground_)
        ddsForeground_->SetFont(f);
    if (lKey >= 3)
        ddsPicture_[lKey]->SetFont(f);
}

// Same key scheme as fnFontAssign; the width applies to lines and boxes drawn on that surface
// afterwards.
void PelvaneCore::SetDrawWidth(Long lWidth, Long lKey) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kDrawWidthSig + QStringLiteral(":"),
            {QStringLiteral("SetDrawWidth() was called, before Generate() was called."), kNotExecutedMethod});
        return;
    }
    if (lKey < 0 || lKey > lLastPictureKey_) {
        msg(kDrawWidthSig, {QStringLiteral("The real picture with the key ") + k +
                                QStringLiteral(" has a negative key value"),
                            QStringLiteral("or a value greater than the amount +2,"),
                            QStringLiteral("that was stated by the call of Generate()"),
                            QStringLiteral("using the parameter lPictureNumber.")});
        return;
    }
    if (lKey >= 3 && !realDefined(lKey)) {
        msg(kDrawWidthSig, {QStringLiteral("The real picture with the key value ") + k +
                                QStringLiteral(" was not defined before."),
                            QStringLiteral("A definition of the line strength therefore is not possible.")});
        return;
    }
    if (lKey == 0 || lKey == 1)
        ddsBackground_->SetDrawWidth(lWidth);
    if ((lKey == 0 || lKey == 2) && ddsForeground_)
        ddsForeground_->SetDrawWidth(lWidth);
    if (lKey >= 3)
        ddsPicture_[lKey]->SetDrawWidth(lWidth);
}

// Same key scheme as fnFontAssign; rgb is passed on unchanged.
void PelvaneCore::SetForeColor(Long rgb, Long lKey) {
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(QStringLiteral("Error in Pelvane.SetForeColor:"),
            {QStringLiteral("SetForeColor() was called, before Generate() was called."), kNotExecutedMethod});
        return;
    }
    if (lKey < 0 || lKey > lLastPictureKey_) {
        msg(kForeColorSig, {QStringLiteral("The real picture with the key ") + k +
                                QStringLiteral(" has a negative key value"),
                            QStringLiteral("or a key value greater than the amount +2,"),
                            QStringLiteral("that was stated by the call of Generate()"),
                            QStringLiteral("using the parameter lPictureNumber.")});
        return;
    }
    if (lKey >= 3 && !realDefined(lKey)) {
        msg(kForeColorSig,
            {QStringLiteral("The real picture with the key value ") + k +
                 QStringLiteral(" was not defined before."),
             QStringLiteral("A definition of the foreground color therefore is not possible.")});
        return;
    }
    if (lKey == 0 || lKey == 1)
        ddsBackground_->SetForeColor(rgb);
    if ((lKey == 0 || lKey == 2) && ddsForeground_)
        ddsForeground_->SetForeColor(rgb);
    if (lKey >= 3)
        ddsPicture_[lKey]->SetForeColor(rgb);
}

void PelvaneCore::rgbTransparencyDirect(Long vRed, Long vGreen, Long vBlue) {
    // The components are packed blue first; the resulting key applies only to pictures loaded from
    // now on.
    rgbTransparency_ = RGB(vBlue, vGreen, vRed);
    rgbColorKey_ = rgbTransparency_;
    propertyChanged(QStringLiteral("rgbTransparency"));
}

void PelvaneCore::setRgbTransparency(Long v) {
    // Pictures already loaded keep the key they received at load.
    rgbTransparency_ = v;
    rgbColorKey_ = v;
    propertyChanged(QStringLiteral("rgbTransparency"));
}

void PelvaneCore::setBRepaint(bool v) {
    bRepaint_ = v;
    propertyChanged(QStringLiteral("bRepaint"));
    // Turning repaint on draws the current mode, so changes made while it was off appear.
    if (bGenerated_ && v)
        Refresh(lModus_);
}

// ------------------------------------------------------------------ view properties

void PelvaneCore::setLPosX(Long v) {
    // The position is stored negated as an offset, so lPosX 100 gives lOffsetX_ -100. With a
    // 1000-pixel map in a 370-pixel view, lPosX 800 is raised by clampX to offset -655.
    if (v < 0) {
        msg(QStringLiteral("Error in Pelvane.lPosX [PropertyLet]"),
            {QStringLiteral("The top left corner of the output area must not be negative."),
             QStringLiteral("The position was stated with ") + num(v) + QStringLiteral(".")});
        return;
    }
    lOffsetX_ = -v;
    viewChanged();
    propertyChanged(QStringLiteral("lPosX"));
    if (bGenerated_) {
        clampX();
        if (bRepaint_)
            Refresh(lModus_);
    }
}

// As setLPosX, vertically.
void PelvaneCore::setLPosY(Long v) {
    if (v < 0) {
        msg(QStringLiteral("Error in Pelvane.lPosY [PropertyLet]"),
            {QStringLiteral("The top left corner of the output area must not be negative."),
             QStringLiteral("The position was stated with ") + num(v) + QStringLiteral(".")});
        return;
    }
    lOffsetY_ = -v;
    viewChanged();
    propertyChanged(QStringLiteral("lPosY"));
    if (bGenerated_) {
        clampY();
        if (bRepaint_)
            Refresh(lModus_);
    }
}

void PelvaneCore::setLSizePerCent(Long v) {
    // Rescales the map size the clamps use, but neither clamps nor refreshes here.
    if (v < 1 || v > 10000) {
        msg(QStringLiteral("Error in Pelvane.lSizePerCent[PropertyLet]:"),
            {QStringLiteral("The value of lSizePerCent of ") + num(v) +
             QStringLiteral(" does lie beyond the valid area.")});
        return;
    }
    lSizePerCent_ = v;
    viewChanged();
    propertyChanged(QStringLiteral("lSizePerCent"));
    lScaledWidth_ = scaled(lXPixel_);
    lScaledHeight_ = scaled(lYPixel_);
}

void PelvaneCore::setBFit(bool v) {
    // Refreshes whether or not bRepaint is set.
    bFit_ = v;
    viewChanged();
    propertyChanged(QStringLiteral("bFit"));
    if (bGenerated_)
        Refresh(lModus_);
}

void PelvaneCore::setLNavBarPixelWidth(Long v) {
    // Owed refreshes are drawn with the old border before anything changes, even when the value is
    // then refused.
    settle();
    if (v < 0 || v > 100) {
        msg(QStringLiteral("Error in Pelvane.lNavBarPixelWidth [Property Let]:"),
            {QStringLiteral("The width of the navigation border of ") + num(v) +
             QStringLiteral(" pixel does lie beyond the valid area (from 0 to 100).")});
        return;
    }
    lNavBarPixelWidth_ = v;
    propertyChanged(QStringLiteral("lNavBarPixelWidth"));
    if (bGenerated_) {
        // The view buffer is rebuilt for the new inner area, and mode 0 is drawn whatever lModus_
        // is.
        recreateView();
        Refresh(PVKBackAndForeground);
    }
}

void PelvaneCore::setLModus(Long v) {
    // Settles first, so refreshes owed under the old mode are drawn as they were asked; the new
    // mode is drawn only in user mode.
    settle();
    if (v < 0 || v > 2) {
        msg(QStringLiteral("Error in Pelvane.Public Property Let lModus(ByVal vData As enumModus)"),
            {QStringLiteral("One stated an invalid value for lModus."),
             QStringLiteral("lModus only can receive the values 0 (display fore- and background),"),
             QStringLiteral("1 (display only the background),"),
             QStringLiteral("2 (display only the foreground).")});
        return;
    }
    lModus_ = v;
    viewChanged();
    propertyChanged(QStringLiteral("lModus"));
    if (userMode_)
        Refresh(lModus_);
}

void PelvaneCore::setBRaster(bool v) {
    // Before Generate any value is kept; Generate checks it again.
    if (v && bGenerated_ && lMap_ == 0) {
        msg(QStringLiteral("Error in:Public Property Let bRaster(ByVal vData As Boolean)"),
            {QStringLiteral("A raster should be displayed, though the raster distance is unknown."),
             QStringLiteral("bRaster remains False. If this should be changed,"),
             QStringLiteral("Generate() has to be called with the parameter lMap<>0 before.")});
        return;
    }
    bRaster_ = v;
    viewChanged();
    propertyChanged(QStringLiteral("bRaster"));
    if (bGenerated_)
        Refresh(lModus_);
}

void PelvaneCore::setLInterval(Long v) {
    if (v < 0) {
        msg(QStringLiteral("Error in Public Property Let lInterval(ByVal vData As Long)"),
            {QStringLiteral("lInterval cannot be a negative value."),
             QStringLiteral("The value will not be changed.")});
        return;
    }
    lInterval_ = v;
    propertyChanged(QStringLiteral("lInterval"));
    // 0 stops the timer; any other value restarts it with that interval, which paces animations
    // and scrolling.
    if (v == 0) {
        tmr_->timer().stop();
    } else {
        tmr_->timer().setInterval(v);
        if (!tmr_->timer().isActive())
            tmr_->timer().start();
    }
}

void PelvaneCore::setLSpeed(Long v) {
    // Scrolling moves lInterval * lSpeed / 1000 view pixels per tick, so 200 ms at speed 40 gives
    // 8.
    if (v < 1 || v > 300) {
        msg(QStringLiteral("Error in Pelvane.lSpeed [PropertyLet]"),
            {QStringLiteral("The scrolling speed lies beyond the valid area from 1 to 300.")});
        return;
    }
    lSpeed_ = v;
    propertyChanged(QStringLiteral("lSpeed"));
}

void PelvaneCore::setBSimultaneousGo(bool v) {
    // When false, one mover steps per tick and the view follows it; when true, all movers step and
    // the view stays put.
    bSimultaneousGo_ = v;
    propertyChanged(QStringLiteral("bSimultaneousGo"));
}

void PelvaneCore::ForegroundDelete(Long X1, Long Y1, Long X2, Long Y2, bool bmPixel) {
    // X2 or Y2 at -1 takes the single square or pixel at X1 or Y1. The end is made exclusive by
    // adding 1, then scaled by the map unless bmPixel is set: lMap 32, X1 2 and X2 omitted erase
    // pixels 64 up to 96. The area is painted in the init colour at width 1, and the layer's
    // colour and width are restored afterwards.
    if (!bGenerated_) {
        msg(kForegroundDeleteTitle,
            {QStringLiteral("ForegroundDelete() was called, before Generate() was called."),
             kNotExecutedMethod});
        return;
    }
    if (X2 != -1 && X2 < X1) {
        msg(kForegroundDeleteTitle,
            {QStringLiteral("ForegroundDelete() was called with X2 < X1."), kNotExecutedMethod});
        return;
    }
    if (Y2 != -1 && Y2 < Y1) {
        msg(kForegroundDeleteTitle,
            {QStringLiteral("ForegroundDelete() was called with Y2 < Y1."), kNotExecutedMethod});
        return;
    }
    if (!bForeground_) {
        msg(kForegroundDeleteTitle,
            {QStringLiteral("One tried to delete within the foreground at the place (") + num(X1) +
                 QStringLiteral(",") + num(Y1) + QStringLiteral("),"),
             QStringLiteral("though no foreground is used"),
             QStringLiteral("[ because of lVordergrung=False in the call of Generate() ]."),
             kNotExecutedMethod});
        return;
    }
    X2 = addLong(X2 < 0 ? X1 : X2, 1);
    Y2 = addLong(Y2 < 0 ? Y1 : Y2, 1);
    if (lMap_ > 1 && !bmPixel) {
        X1 = mulLong(X1, lMap_);
        Y1 = mulLong(Y1, lMap_);
        X2 = mulLong(X2, lMap_);
        Y2 = mulLong(Y2, lMap_);
    }
    changeLayer(refreshShowing(true), true, -1, [&](ddraw::Surface& fg) {
        const Long fore = fg.GetForeColor(), width = fg.GetDrawWidth();
        fg.SetForeColor(lRGBInitColor_);
        fg.SetDrawWidth(1);
        // A one-pixel area is drawn as a line rather than a box.
        if ((bmPixel || lMap_ == 1) && std::int64_t{X2} - X1 == 1 && std::int64_t{Y2} - Y1 == 1)
            fg.DrawLine(X1, Y1, X2, Y2);
        else
            fg.DrawBox(X1, Y1, X2, Y2);
        fg.SetForeColor(fore);
        fg.SetDrawWidth(width);
    });
}

// ------------------------------------------------------------------ combinations

Long PelvaneCore::lPictureCompose(Long lTime, const std::vector<QVariant>& vData) {
    // vData lists picture keys, with -9 closing a frame: 3, 4, -9, 5, 6 makes frame 1 from
    // pictures 3 and 4 and frame 2 from 5 and 6. Every value must be numeric, and every key loaded
    // and the same size as the first. Nothing changes until all checks pass; the result is the new
    // key, or -1 after a message.
    if (!bGenerated_) {
        msg(kComposeTitle, {QStringLiteral("lPictureCompose() was called, before Generate() was called."),
                            kNotExecutedMethod});
        return -1;
    }
    if (lTime < 1) {
        msg(kComposeTitle,
            {QStringLiteral("lPictureCompose() was called with lTime < 1."), kNotExecutedMethod});
        return -1;
    }
    if (lMap_ == 0) {
        msg(kComposeTitle, {QStringLiteral("lMap was stated with 0 in the call of Generate()."),
                            QStringLiteral("A call of the function lPictureCompose()"),
                            QStringLiteral("therefore is not possible.")});
        return -1;
    }
    double first = 0;
    if (vData.empty() || !numeric(vData[0], first) || first == -9) {
        msg(kComposeTitle, {QStringLiteral("You stated the first value of vData() in the call of"),
                            QStringLiteral("lPictureCompose() as -9 or as non numeric.")});
        return -1;
    }
    std::vector<double> values(vData.size());
    for (std::size_t i = 0; i < vData.size(); ++i)
        if (!numeric(vData[i], values[i])) {
            msg(kComposeTitle,
                {QStringLiteral("You stated at least one non numeric value in the array vData()."),
                 kNotExecutedMethod});
            return -1;
        }
    const Long firstKey = clng(first);
    Long fw = 0, fh = 0;
    // The first value's size is the one every other picture must match; outside the tables it
    // stays 0, and the range check below refuses that key.
    if (firstKey >= 1 && firstKey < static_cast<Long>(rcPicture_.size())) {
        fw = rcPicture_[firstKey].width();
        fh = rcPicture_[firstKey].height();
    }
    for (std::size_t i = 0; i < vData.size(); ++i) {
        if (values[i] == -9)
            continue;
        // The text of the value is wanted only for a message.
        const auto text = [&] { return variantText(vData[i]); };
        const double v = values[i];
        if (!(v >= 3 && v <= lLastPictureKey_)) {
            msg(kComposeTitle,
                {QStringLiteral("Only real pictures can be combined with each other."),
                 QStringLiteral("The picture combination ") + text() +
                     QStringLiteral(" must not be used as a source value for a picture combination.")});
            return -1;
        }
        const Long key = clng(v);
        if (!realDefined(key)) {
            msg(kComposeTitle,
                {QStringLiteral("The graphical display with the number lmKey = ") + text() +
                     QStringLiteral(" was not defined yet,"),
                 QStringLiteral("and therefore cannot be used as a source for lPictureCompose().")});
            return -1;
        }
        if (rcPicture_[key].width() != fw || rcPicture_[key].height() != fh) {
            msg(kComposeTitle, {QStringLiteral("Only real pictures with a uniform size"),
                                QStringLiteral("are allowed to be composed with each other."),
                                QStringLiteral("The source picture with the key ") + text() +
                                    QStringLiteral(" has the wrong size.")});
            return -1;
        }
    }
    // The key this combination would get.
    Long key;
    // The first combination takes the key after the last picture; later ones reuse the top free
    // key or take the next new one. The same choice is committed at the end.
    if (lLastCombinationKey_ == 0)
        key = lLastPictureKey_ + 1;
    else if (lFreeCombinationKeyCount_ > 0)
        key = alFreeCombinationKeys_[lFreeCombinationKeyCount_];
    else
        key = lLastCombinationKey_ + 1;

    PictureCombination rec;
    Long frame = 1, lastSep = -1;
    for (std::size_t i = 0; i < vData.size(); ++i) {
        if (values[i] == -9) {
            frame += 1;
            lastSep = static_cast<Long>(i);
            continue;
        }
        // The layer counts from 1 after the last separator; two separators in a row leave an empty
        // frame.
        const Long layer = static_cast<Long>(i) - lastSep;
        if (frame > kMaxFrames) {
            msg(kComposeTitle,
                {QStringLiteral("One tried to define a picture combination,"),
                 QStringLiteral("that would have contained more than 100 pictures for an animation."),
                 QStringLiteral("Maximally 100 pictures, that alternate mutually,"),
                 QStringLiteral("are allowed for an animation."),
                 QStringLiteral("The key number of this picture combination"),
                 QStringLiteral("would have been ") + num(key) + QStringLiteral(".")});
            return -1;
        }
        if (layer > kMaxLayers) {
            msg(kComposeTitle,
                {QStringLiteral("One tried to define a picture combination,"),
                 QStringLiteral("that would have contained more than 10 pictures for a picture composition."),
                 QStringLiteral("Maximally 10 pictures are allowed to form a single picture by composition."),
                 QStringLiteral("The key number of the according picture combination"),
                 QStringLiteral("would have been ") + num(key) + QStringLiteral(".")});
            return -1;
        }
        rec.setPicture(frame, layer, clng(values[i]));
    }
    // Frames opened by separators past the last one that can be held.
    rec.lFrameCount = std::min<Long>(frame, kMaxFrames);
    rec.lTime = lTime;

    if (key >= static_cast<Long>(combinations_.size())) {
        // Grown by 200 at a time, within the platform's memory (else out of memory,
        // before anything changes).
        const std::int64_t size = (std::int64_t{key} / 200 + 1) * 200;
        vb::CheckBlock(size, PictureCombination::kRecordBytes);
        combinations_.resize(static_cast<std::size_t>(size));
    }
    if (lLastCombinationKey_ == 0)
        lLastCombinationKey_ = key;
    else if (lFreeCombinationKeyCount_ > 0)
        lFreeCombinationKeyCount_ -= 1;
    else
        lLastCombinationKey_ = key;
    combinations_[key] = std::move(rec);
    return key;
}

void PelvaneCore::PictureCombiDelete(Long lKey) {
    // Owed refreshes are drawn before any record changes.
    settle();
    const QString k = num(lKey);
    if (!bGenerated_) {
        msg(kCombiDeleteTitle,
            {QStringLiteral("PictureCombiDelete() was called, before Generate() was called."),
             kNotExecutedMethod});
        return;
    }
    if (lMap_ == 0) {
        msg(kCombiDeleteTitle,
            {QStringLiteral("The parameter lMap was stated with 0 in the call of Generate()."),
             QStringLiteral("A call of PictureCombiDelete() therefore is not possible.")});
        return;
    }
    if (lKey <= lLastPictureKey_) {
        msg(kCombiDeleteTitle, {QStringLiteral("The picture combination with the number lKey = ") + k +
                                    QStringLiteral(" is a real picture and not a picture combination,"),
                                QStringLiteral("and therefore cannot be deleted.")});
        return;
    }
    if (!combinationDefined(lKey)) {
        msg(kCombiDeleteTitle, {QStringLiteral("The picture combination with the number lKey = ") + k +
                                    QStringLiteral(" was not defined so far,"),
                                QStringLiteral("and therefore cannot be deleted.")});
        return;
    }
    lFreeCombinationKeyCount_ += 1;
    if (lFreeCombinationKeyCount_ >= static_cast<Long>(alFreeCombinationKeys_.size()))
        alFreeCombinationKeys_.resize(alFreeCombinationKeys_.size() + 100);
    alFreeCombinationKeys_[lFreeCombinationKeyCount_] = lKey;
    // Zero time and zero frames mark the combination deleted: frameDue gives 0 and draw shows
    // nothing for it.
    combinations_[lKey].lTime = 0;
    combinations_[lKey].lFrameCount = 0;
    // Animations showing the deleted combination end with it; their last image stays.
    for (int layer = 1; layer <= 2; ++layer)
        for (Long i = 1; i <= alRecordsUsed_[layer]; ++i) {
            AnimationRecord& r = records_[layer][i];
            if (r.lKey != lKey)
                continue;
            pushFree(layer, i, 200);
            r.lKey = r.lFrame = r.lX = r.lY = 0;
        }
    // Movers carrying the combination end without drawing an end picture, and movers that would
    // have left it at their end now leave nothing.
    for (Long i = 1; i <= alRecordsUsed_[3]; ++i) {
        AnimationRecord& r = records_[3][i];
        if (r.lKey == 0)
            continue;
        if (r.lKeyEnd == lKey)
            r.lKeyEnd = 0;
        if (r.lKey == lKey)
            endMover(i, false);
    }
}

// ------------------------------------------------------------------ animations

void PelvaneCore::DrawExistingAnimations(Long lMode) {
    // Settles, then sets the mode the next tick redraws by; the tick returns it to -1.
    settle();
    lRedrawMode_ = lMode;
}

void PelvaneCore::AnimationGo(Long lTimePosition, Long lStep, Long lKeyGo, Long lKey, bool bPixel,
                              const std::vector<QVariant>& vData) {
    // vData holds waypoint pairs in squares, or in pixels with bPixel, and needs at least a start
    // and a target. lKeyGo moves along them on the foreground, and lKey is left at the end, 0 for
    // none. The vData checks run before the Generate check.
    if (vData.size() % 2 != 0) {
        msg(kGoA, {QStringLiteral("In vData() an even number of arguments has to be stated,"),
                   QStringLiteral("for number pairs of coordinate position statments are concerned.")});
        return;
    }
    if (vData.size() < 4) {
        msg(kGoA, {QStringLiteral("In vData() at least four arguments have to be stated,"),
                   QStringLiteral(
                       "for at least a start- (X1,Y1) and a target position (X2,Y2) have to be available.")});
        return;
    }
    std::vector<double> values(vData.size());
    for (std::size_t i = 0; i < vData.size(); ++i)
        if (!numeric(vData[i], values[i])) {
            msg(kGoB, {QStringLiteral("AnimationGo() was called with a non numeric value in vData()."),
                       kNotExecutedMethod});
            return;
        }
    if (!bGenerated_) {
        msg(kGoB,
            {QStringLiteral("AnimationGo() was called, before Generate() was called."), kNotExecutedMethod});
        return;
    }
    if (lMap_ == 0) {
        msg(kGoC, {QStringLiteral("One stated lMap as 0 in the call of Generate()."),
                   QStringLiteral("A call of AnimationGo() therefore is not possible.")});
        return;
    }
    if (lTimePosition < 1) {
        msg(kGoB, {QStringLiteral("lTime has to be >=1."), kNotExecutedMethod});
        return;
    }
    if (lStep < 1) {
        msg(kGoB, {QStringLiteral("lStep has to be >=1."), kNotExecutedMethod});
        return;
    }
    const QString k = num(lKey), kg = num(lKeyGo);
    if (lKey == 1 || lKey == 2 || lKey < 0) {
        msg(kGoB, {QStringLiteral("One tried to move an invalid real picture"),
                   QStringLiteral("or an invalid picture combination"),
                   QStringLiteral("with the number lKey = ") + k + QStringLiteral(".")});
        return;
    }
    if (lKey > lLastPictureKey_ && !combinationDefined(lKey)) {
        msg(kGoB, {QStringLiteral("The picture combination with the number lKey = ") + k +
                       QStringLiteral(" was not defined before,"),
                   QStringLiteral("and therefore cannot be executed.")});
        return;
    }
    if (lKey >= 3 && lKey <= lLastPictureKey_ && !realDefined(lKey)) {
        msg(kGoB, {QStringLiteral("The graphical display with the number lKey = ") + k +
                       QStringLiteral(" was not defined before,"),
                   QStringLiteral("and therefore cannot be executed.")});
        return;
    }
    if (lKeyGo < 3) {
        msg(kGoB,
            {QStringLiteral("One tried to move an invalid real picture or an invalid picture combination"),
             QStringLiteral("with the number lKeyGo = ") + kg + QStringLiteral(".")});
        return;
    }
    if (lKeyGo > lLastPictureKey_ && !combinationDefined(lKeyGo)) {
        msg(kGoB, {QStringLiteral("The picture combination with the number lKeyGo = ") + kg +
                       QStringLiteral(" was not defined before,"),
                   QStringLiteral("and therefore cannot be used.")});
        return;
    }
    if (lKeyGo <= lLastPictureKey_ && !realDefined(lKeyGo)) {
        msg(kGoB, {QStringLiteral("The graphical display with the number lKeyGo = ") + kg +
                       QStringLiteral(" was not defined before,"),
                   QStringLiteral("and therefore cannot be used.")});
        return;
    }
    if (!bForeground_) {
        msg(kGoB, {QStringLiteral("One tried to move an animation with the key ") + kg +
                       QStringLiteral(" within the foreground,"),
                   QStringLiteral("though no foreground is used"),
                   QStringLiteral("[because of bForeground = False in the call of Generate()]."),
                   kNotExecutedMethod});
        return;
    }
    const double s = (bPixel || lMap_ == 0) ? 1 : lMap_;
    Long w, h;
    pictureSize(lKeyGo, w, h);
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        // Each waypoint must keep lKeyGo within the right and bottom map edges: with lMap 32, a
        // 32-pixel picture and a 640-pixel map, x 19 is allowed (608 + 31 = 639) and 20 is
        // refused.
        if (values[i] * s + w - 1 > lXPixel_ - 1 || values[i + 1] * s + h - 1 > lYPixel_ - 1) {
            const bool combi = lKeyGo > lLastPictureKey_;
            msg(kGoB,
                {(combi ? QStringLiteral(
                              "One tried to position the graphical display with the number lKeyGo = ")
                        : QStringLiteral(
                              "One tried to to position the graphical display with the number lKeyGo = ")) +
                     kg,
                 QStringLiteral(" on the way stated (partly) beyond the map area."), kNotExecutedMethod});
            return;
        }
    }
    if (lKey != 0) {
        Long ew, eh;
        pictureSize(lKey, ew, eh);
        const double x = values[values.size() - 2], y = values[values.size() - 1];
        if (x * s + ew - 1 > lXPixel_ - 1 || y * s + eh - 1 > lYPixel_ - 1) {
            msg(kGoB,
                {QStringLiteral("One tried to position the graphical display with the number lKey = ") + k,
                 QStringLiteral(" on the end of the way stated (partly) beyond the map area."),
                 kNotExecutedMethod});
            return;
        }
    }
    // The record keeps every waypoint in pixels, uses the start as its position, and targets the
    // second pair first.
    AnimationRecord r;
    r.lKey = lKeyGo;
    r.lFrame = lKeyGo > lLastPictureKey_ ? frameDue(lKeyGo) : 1;
    r.lX = clng(values[0] * s);
    r.lY = clng(values[1] * s);
    r.alWay.reserve(values.size());
    for (double v : values)
        r.alWay.push_back(clng(v * s));
    r.lKeyEnd = lKey;
    r.lTimePosition = lTimePosition;
    r.lStep = lStep;
    r.lNextPoint = 2;
    r.bLastPoint = false;
    storeRecord(3, r);
    // lGoes_ counts live movers; endMover raises NoGoes when the count returns to 0.
    lGoes_ += 1;
    // draw receives the host's units and scales them itself.
    draw(clng(values[0]), clng(values[1]), lKeyGo, true, bPixel);
}

void PelvaneCore::centreOn(Long x, Long y, Long w, Long h) {
    // Scrolls so the picture's centre sits at the view's centre, going through the position
    // setters so clamping applies. x 500, w 32 and a 370-pixel inner width at 100 % give lPosX 516
    // - 185 = 331; a result below 0 becomes 0.
    const double z = lSizePerCent_;
    setLPosX(std::max<Long>(0, clng(w / 2.0 + x - rcInner_.width() / z * 100 / 2)));
    setLPosY(std::max<Long>(0, clng(h / 2.0 + y - rcInner_.height() / z * 100 / 2)));
}

void PelvaneCore::endMover(Long r, bool drawEnd) {
    // When the last mover ends, NoGoes is raised at once, or at the end of the tick when inside
    // one.
    lGoes_ -= 1;
    if (lGoes_ == 0) {
        if (inTick_)
            noGoesPending_ = true;
        else if (onNoGoes)
            onNoGoes();
    }
    pushFree(3, r, 100);
    // The end position and key are read before Blit, which may store a record and grow the tables,
    // so the record reference is taken only afterwards.
    const Long endKey = records_[3][r].lKeyEnd;
    const Long x = records_[3][r].lX, y = records_[3][r].lY;
    // The end picture goes onto the foreground at the mover's pixel position.
    if (drawEnd && endKey != 0)
        Blit(x, y, endKey, true, true);
    AnimationRecord& rec = records_[3][r];
    rec.lKey = rec.lFrame = rec.lX = rec.lY = 0;
}

bool PelvaneCore::stepMover(Long r) {
    Long w, h;
    pictureSize(records_[3][r].lKey, w, h);
    {
        const bool saved = bRepaint_;
        bRepaint_ = false;
        const AnimationRecord& rec = records_[3][r];
        if (w > 0 && h > 0)
            ForegroundDelete(rec.lX, rec.lY, addLong(rec.lX, w - 1), addLong(rec.lY, h - 1), true);
        bRepaint_ = saved;
    }
    AnimationRecord& rec = records_[3][r];
    // lNextPoint is a 1-based pair index into alWay, so 2 reads the second pair.
    const Long tx = rec.alWay[static_cast<std::size_t>(2 * rec.lNextPoint - 2)];
    const Long ty = rec.alWay[static_cast<std::size_t>(2 * rec.lNextPoint - 1)];
    const std::int64_t dx = std::int64_t{tx} - rec.lX, dy = std::int64_t{ty} - rec.lY;
    // When lStep is shorter than the remaining distance, it is split between the axes by the ratio
    // of their distances: dx 30, dy 10 and step 8 give ratio 3, so 6 across and 2 down. With dy 0,
    // the ratio 1000 puts nearly all of the step across.
    if (rec.lStep < std::llabs(dx) + std::llabs(dy)) {
        const float ratio =
            dy == 0 ? 1000.0f : static_cast<float>(std::llabs(dx)) / static_cast<float>(std::llabs(dy));
        const float step = static_cast<float>(rec.lStep);
        Long mx = clng(static_cast<float>(vb::Sgn(static_cast<double>(dx))) * ratio * step / (ratio + 1.0f));
        Long my = clng(static_cast<float>(vb::Sgn(static_cast<double>(dy))) * step / (ratio + 1.0f));
        // Both moves rounded away: one pixel towards the target, never away from it.
        if (mx == 0 && my == 0) {
            if (dx != 0)
                mx = vb::Sgn(static_cast<double>(dx));
            else
                my = vb::Sgn(static_cast<double>(dy));
        }
        rec.lX = addLong(rec.lX, mx);
        rec.lY = addLong(rec.lY, my);
        if (!bSimultaneousGo_)
            centreOn(rec.lX, rec.lY, w, h);
        return true;
    }
    // Otherwise the mover lands exactly on the target.
    rec.lX = tx;
    rec.lY = ty;
    if (!bSimultaneousGo_)
        centreOn(tx, ty, w, h);
    AnimationRecord& rec2 = records_[3][r];
    rec2.lNextPoint += 1;
    if (rec2.bLastPoint) {
        endMover(r, true);
        return false;
    }
    const Long n = static_cast<Long>(rec2.alWay.size());
    // Past the last pair, the target stays the last point and bLastPoint is set, so the next step
    // arrives again without moving and ends the mover. Two points (four values) give lNextPoint 3,
    // then 2 with bLastPoint set.
    if (2 * rec2.lNextPoint > n) {
        rec2.lNextPoint = clng(n / 2.0);
        rec2.bLastPoint = true;
    }
    // Frame 0 differs from any due frame, so the tick draws the mover at its new place.
    rec2.lFrame = 0;
    return true;
}

// Finds the animation record at lX1, lY1 on the chosen layer, taking the last one if several
// match, moves it to lX2, lY2 and draws it there. On the foreground its old place is erased first;
// on the background the old image stays.
void PelvaneCore::AnimationMove(Long lX1, Long lY1, Long lX2, Long lY2, bool bForeground, bool bPixel) {
    const QString D = QStringLiteral("Error in ") + kMoveSig, E = QStringLiteral("Error in:") + kMoveSig;
    if (!bGenerated_) {
        msg(D, {QStringLiteral("AnimationMove() was called, before Generate() was called."),
                kNotExecutedMethod});
        return;
    }
    const Long s = (bPixel || lMap_ == 0) ? 1 : lMap_;
    const int layer = bForeground ? 2 : 1;
    const std::int64_t x1 = static_cast<std::int64_t>(lX1) * s, y1 = static_cast<std::int64_t>(lY1) * s;
    Long found = 0;
    if (tablesMade_)
        for (Long i = 1; i <= alRecordsUsed_[layer]; ++i) {
            const AnimationRecord& r = records_[layer][i];
            if (r.lKey != 0 && r.lX == x1 && r.lY == y1)
                found = i;
        }
    if (found == 0) {
        msg(E,
            {QStringLiteral("At the position (lX1,Yl) = (") + num(lX1) + QStringLiteral(",") + num(lY1) +
                 QStringLiteral(") no animation is placed"),
             (bForeground ? QStringLiteral(" in the foreground.") : QStringLiteral(" in the background.")) +
                 QStringLiteral(" AnimationMove() therefore will not be executed.")});
        return;
    }
    if (bForeground && !bForeground_) {
        msg(D, {QStringLiteral("One tried to move an animation within the foreground"),
                QStringLiteral("at the source position (") + num(lX1) + QStringLiteral(",") + num(lY1) +
                    QStringLiteral("),"),
                QStringLiteral("though no foreground is used"),
                QStringLiteral("[,because of bForeground = False in the call of Generate()]."),
                kNotExecutedMethod});
        return;
    }
    // The recorded key's size decides both the edge check and the erase.
    const Long key = records_[layer][found].lKey;
    Long w, h;
    pictureSize(key, w, h);
    const std::int64_t x2 = static_cast<std::int64_t>(lX2) * s, y2 = static_cast<std::int64_t>(lY2) * s;
    if (x2 + w - 1 > lXPixel_ - 1 || y2 + h - 1 > lYPixel_ - 1) {
        msg(D, {QStringLiteral("One tried to position the graphical display with the number ") + num(key),
                QStringLiteral(" (partly) beyond the map area."), kNotExecutedMethod});
        return;
    }
    records_[layer][found].lX = static_cast<Long>(x2);
    records_[layer][found].lY = static_cast<Long>(y2);
    if (bForeground)
        ForegroundDelete(static_cast<Long>(x1), static_cast<Long>(y1), static_cast<Long>(x1 + w - 1),
                         static_cast<Long>(y1 + h - 1), true);
    draw(static_cast<Long>(x2), static_cast<Long>(y2), key, bForeground, true);
    // draw has already asked for a refresh while bRepaint is set; this one asks for the foreground
    // overlay, or the mode shown for a background move, and autoRefresh merges or orders the two.
    if (bRepaint_)
        autoRefresh(bForeground ? PVKForeground : lModus_);
}

// Frees the record at lX, lY on the chosen layer. On the foreground the picture's area is erased
// as well; on the background its image stays.
void PelvaneCore::AnimationDelete(Long lX, Long lY, bool bForeground, bool bPixel) {
    const QString F = QStringLiteral("Error in ") + kDeleteSig, G = QStringLiteral("Error in:") + kDeleteSig;
    if (!bGenerated_) {
        msg(F, {QStringLiteral("AnimationDelete() was called, before Generate() was called."),
                kNotExecutedMethod});
        return;
    }
    if (bForeground && !bForeground_) {
        msg(F, {QStringLiteral("One tried to delete an animation of the foreground at the place (") +
                    num(lX) + QStringLiteral(",") + num(lY) + QStringLiteral("),"),
                QStringLiteral("though no foreground is used"),
                QStringLiteral("[because of bForeground=False in the call of Generate()]."),
                kNotExecutedMethod});
        return;
    }
    const Long s = (bPixel || lMap_ == 0) ? 1 : lMap_;
    const int layer = bForeground ? 2 : 1;
    const std::int64_t x = static_cast<std::int64_t>(lX) * s, y = static_cast<std::int64_t>(lY) * s;
    Long found = 0;
    if (tablesMade_)
        for (Long i = 1; i <= alRecordsUsed_[layer]; ++i) {
            const AnimationRecord& r = records_[layer][i];
            if (r.lKey != 0 && r.lX == x && r.lY == y)
                found = i;
        }
    if (found == 0) {
        msg(G,
            {QStringLiteral("At the position (lX,lY) = (") + num(lX) + QStringLiteral(",") + num(lY) +
                 QStringLiteral(") no animation is placed"),
             (bForeground ? QStringLiteral(" in the foreground.") : QStringLiteral(" in the background.")) +
                 QStringLiteral(" AnimationDelete() therefore will not be executed.")});
        return;
    }
    pushFree(layer, found, 200);
    AnimationRecord& r = records_[layer][found];
    const Long key = r.lKey;
    r.lFrame = r.lX = r.lY = 0;
    if (bForeground) {
        Long w, h;
        pictureSize(key, w, h);
        ForegroundDelete(static_cast<Long>(x), static_cast<Long>(y), static_cast<Long>(x + w - 1),
                         static_cast<Long>(y + h - 1), true);
    }
    records_[layer][found].lKey = 0;
}

// ------------------------------------------------------------------ input, timer

void PelvaneCore::MouseDown(Long button, Long shift, double X, double Y) {
    // Turns a click into map coordinates for onMouseClick: pixel xp, yp and square xf, yf. Without
    // bFit, X 115, a 15-pixel border, 200 % and offset -100 give (115 - 15) / 2 = 50, plus 100, so
    // pixel 150, which is square 4 with lMap 32.
    settle();
    if (!bGenerated_) {
        msg(QStringLiteral(
                "Error in Pelvane.Private Sub UserControl_MouseDown(Button As Integer, Shift As Integer, X "
                "As Single, Y As Single):"),
            {QStringLiteral("The user clicked within Pelvane, before Generate() was called."),
             QStringLiteral("Therefore no message is sent to the container.")});
        return;
    }
    const double w = lNavBarPixelWidth_;
    const Long iw = rcInner_.width(), ih = rcInner_.height();
    Long xp, yp;
    if (bFit_) {
        xp = clng((X - w) / iw * lXPixel_);
        yp = clng((Y - w) / ih * lYPixel_);
    } else {
        xp = clng((X - w) / lSizePerCent_ * 100) - lOffsetX_;
        yp = clng((Y - w) / lSizePerCent_ * 100) - lOffsetY_;
    }
    Long xf = 0, yf = 0;
    if (lMap_ != 0) {
        xf = static_cast<Long>(vb::Int(static_cast<double>(xp) / lMap_));
        yf = static_cast<Long>(vb::Int(static_cast<double>(yp) / lMap_));
    }
    const Long lx = clng(X - w), ly = clng(Y - w);
    bool bar = false;
    // A click on the border gives pixel -1, -1 and squares showing the side: -1 for left or top, 1
    // for right or bottom, and 0 along the side clicked.
    if (lx < 0) {
        xp = yp = -1;
        xf = -1;
        if (ly >= 0 && ly <= ih - 1)
            yf = 0;
        bar = true;
    }
    if (ly < 0) {
        xp = yp = -1;
        yf = -1;
        if (lx >= 0 && lx <= iw - 1)
            xf = 0;
        bar = true;
    }
    if (ly > ih - 1) {
        xp = yp = -1;
        yf = 1;
        if (lx >= 0 && lx <= iw - 1)
            xf = 0;
        bar = true;
    }
    if (lx > iw - 1) {
        xp = yp = -1;
        xf = 1;
        if (ly >= 0 && ly <= ih - 1)
            yf = 0;
        bar = true;
    }
    if (!bar) {
        // The dead area beside a small map, right of or below it; and beside one that
        // stands off the view's top left corner, left of or above it: no map pixel.
        const bool rest = lRestWidth_ > 0 || lRestHeight_ > 0;
        // A click on the dead area gives -2 in the direction it lies and 0 in the other.
        const bool right = rest && lx > iw - lRestWidth_, below = rest && ly > ih - lRestHeight_;
        const bool left = !bFit_ && xp < 0, above = !bFit_ && yp < 0;
        if (right || below || left || above) {
            xp = yp = -1;
            xf = right || left ? -2 : 0;
            yf = below || above ? -2 : 0;
        }
    }
    // Without a callback the click is dropped.
    if (onMouseClick)
        onMouseClick(button, shift, xp, yp, xf, yf);
}

void PelvaneCore::MouseMove(double X, double Y) {
    // Sets the scroll direction as a sum of the border sides under the pointer: top 1, right 2,
    // bottom 4, left 8, so the top left corner gives 9.
    settle();
    const double w = lNavBarPixelWidth_;
    const double sw = widget_ ? widget_->width() : 0, sh = widget_ ? widget_->height() : 0;
    Long d = 0;
    if (Y < w)
        d += 1;
    if (Y >= sh - w)
        d += 4;
    if (X < w)
        d += 8;
    if (X >= sw - w)
        d += 2;
    lScrollDirection_ = d;
}

void PelvaneCore::SccMessage(Long msgNumber, Long, Long, Long) {
    settle();
    // Message 512 stops scrolling; every message settles first.
    if (msgNumber == 512)
        lScrollDirection_ = 0;
}

void PelvaneCore::TimerTick() {
    // Does nothing outside user mode, without a map, or when re-entered. Restore puts the redraw
    // mode, the repaint flag and the tick flag back even if a step throws.
    if (!userMode_ || !bGenerated_ || inTick_)
        return;
    settle();
    inTick_ = true;
    const bool savedRepaint = bRepaint_;
    struct Restore {
        PelvaneCore* c;
        bool repaint;
        ~Restore() {
            c->lRedrawMode_ = -1;
            c->bRepaint_ = repaint;
            c->inTick_ = false;
        }
    } restore{this, savedRepaint};

    // The tick count wraps at 10,000,000; frameDue and the movers' time positions divide it.
    lTick_ += 1;
    if (lTick_ >= 10000000)
        lTick_ = 0;
    bool mark = false;
    const double z = lSizePerCent_;
    // Scrolls only when the same direction was seen on the tick before, so passing over the border
    // for one tick does not scroll. The step in map pixels is lInterval * lSpeed / 1000 at the
    // zoom: 200 ms, speed 40 and 100 % give 8.
    if (!bFit_ && lScrollDirection_ != 0 && lScrollDirection_ == lLastScrollDirection_) {
        const double step = static_cast<double>(lInterval_) * lSpeed_ / 1000 / z * 100;
        const Long ox = lOffsetX_, oy = lOffsetY_;
        const Long dir = lScrollDirection_;
        // Each side is matched together with the corners that contain it. Top moves the offset
        // toward 0, bottom moves it away and clamps, and left and right do the same horizontally;
        // a sum such as 5 matches no case and scrolls nothing.
        if (dir == 1 || dir == 3 || dir == 9) {
            lOffsetY_ = clng(lOffsetY_ + step);
            if (lOffsetY_ > 0)
                lOffsetY_ = 0;
        }
        if (dir == 2 || dir == 3 || dir == 6) {
            lOffsetX_ = clng(lOffsetX_ - step);
            clampX();
        }
        if (dir == 4 || dir == 6 || dir == 12) {
            lOffsetY_ = clng(lOffsetY_ - step);
            clampY();
        }
        if (dir == 8 || dir == 9 || dir == 12) {
            lOffsetX_ = clng(lOffsetX_ + step);
            if (lOffsetX_ > 0)
                lOffsetX_ = 0;
        }
        if (ox != lOffsetX_ || oy != lOffsetY_)
            mark = true;
    }
    lLastScrollDirection_ = lScrollDirection_;

    // Drawing during the tick asks for no refreshes; one refresh at the end covers all of it.
    bRepaint_ = false;
    const Long g = lGoes_;
    // While movers run, the foreground and mover tables are redrawn every tick, since movers erase
    // parts of the foreground.
    if (g > 0)
        lRedrawMode_ = 4;
    if (tablesMade_) {
        for (int layer = 1; layer <= 3; ++layer) {
            for (Long i = 1; i <= alRecordsUsed_[layer] && i < static_cast<Long>(records_[layer].size());
                 ++i) {
                if (records_[layer][i].lKey == 0)
                    continue;
                bool stepped = false;
                if (layer == 3) {
                    const Long tp = std::max<Long>(records_[3][i].lTimePosition, 1);
                    // A mover steps only on ticks that are a multiple of its time position, so 3
                    // steps it every third tick.
                    if (lTick_ % tp == 0) {
                        mark = true;
                        if (!stepMover(i)) {
                            // An ended mover was this tick's one when they go one at a time.
                            if (!bSimultaneousGo_)
                                break;
                            continue;
                        }
                        stepped = true;
                    }
                }
                AnimationRecord& rec = records_[layer][i];
                const Long key = rec.lKey;
                Long due = 1;
                bool changed = false;
                if (key > lLastPictureKey_) {
                    due = frameDue(key);
                    changed = rec.lFrame != due;
                }
                // The redraw mode decides which tables are drawn whether or not they changed.
                const bool covers =
                    lRedrawMode_ == 0 || lRedrawMode_ == layer || (lRedrawMode_ == 4 && layer >= 2);
                bool drawIt = stepped || changed || covers;
                if (drawIt) {
                    Long w, h;
                    pictureSize(key, w, h);
                    const double posX = -lOffsetX_, posY = -lOffsetY_;
                    const bool visible = rec.lX < posX + rcInner_.width() * 100 / z &&
                                         rec.lY < posY + rcInner_.height() * 100 / z && rec.lX + w >= posX &&
                                         rec.lY + h >= posY;
                    // Outside the view, with no bFit and no forced redraw, a picture is not drawn.
                    if (!visible && !bFit_ && !covers)
                        drawIt = false;
                }
                if (drawIt) {
                    const PictureCombination* c = key > lLastPictureKey_ ? combination(key) : nullptr;
                    rec.lFrame = (c && c->lTime != 0) ? due : 1;
                    const Long x = rec.lX, y = rec.lY;
                    // While movers run, foreground draws wait in the queue and are flushed after
                    // every erase of the tick.
                    if (g > 0 && layer >= 2)
                        addRedraw(x, y, key, true, true);
                    else
                        draw(x, y, key, layer >= 2, true);
                    mark = true;
                }
                // When movers go one at a time, only the first live mover is handled each tick.
                if (layer == 3 && !bSimultaneousGo_)
                    break;
            }
        }
    }
    if (g > 0)
        flushRedraw();
    if (mark)
        Refresh(lModus_);
    lRedrawMode_ = -1;
    bRepaint_ = savedRepaint;
    inTick_ = false;
    // NoGoes is raised only once the tick's state has been restored.
    if (noGoesPending_) {
        noGoesPending_ = false;
        if (onNoGoes)
            onNoGoes();
    }
}

void PelvaneCore::Paint() {
    // Paints the navigation border in its colour, then the map when bRepaint is set or on the
    // first paint.
    settle();
    if (!bGenerated_)
        return;
    computeInner();
    ddsPrimary_->SetFillColor(lRGBNavBarColor_);
    ddsPrimary_->SetForeColor(lRGBNavBarColor_);
    const Long w = lNavBarPixelWidth_;
    if (w != 0) {
        const Rect r = rcWindow_, in = rcInner_;
        const std::array<Rect, 4> bars{
            Rect{r.left, r.top, r.right, in.top}, Rect{r.left, r.top, in.left, r.bottom},
            Rect{r.left, in.bottom, r.right, r.bottom}, Rect{in.right, r.top, r.right, r.bottom}};
        // The bars lie outside the view, so the dead area's record stays: unless the
        // window is narrower than two of them and they reach into it.
        bool keepsDeadArea = dead_ && dead_->backing == backingState();
        const QPoint o = ddsPrimary_->origin();
        for (const Rect& b : bars) {
            ddsPrimary_->DrawBox(b.left, b.top, b.right, b.bottom);
            if (keepsDeadArea) {
                const std::int64_t l = std::int64_t{std::min(b.left, b.right)} - o.x(),
                                   rr = std::int64_t{std::max(b.left, b.right)} - o.x(),
                                   t = std::int64_t{std::min(b.top, b.bottom)} - o.y(),
                                   bb = std::int64_t{std::max(b.top, b.bottom)} - o.y();
                for (const ddraw::Box& d : dead_->area.boxes)
                    keepsDeadArea =
                        keepsDeadArea && (rr <= d.left || d.right <= l || bb <= d.top || d.bottom <= t);
            }
        }
        if (keepsDeadArea)
            dead_->backing = backingState();
    }
    if (bRepaint_ || !bPaintedOnce_) {
        Refresh(lModus_);
        bPaintedOnce_ = true;
    }
}

void PelvaneCore::Resize() {
    settle();
    if (!bGenerated_)
        return;
    recreateView();
    // Mode 0 is drawn whatever lModus_ is.
    Refresh(0);
}

// ------------------------------------------------------------------ persistence

void PelvaneCore::InitProperties() {
    // Defaults for a newly placed control; the font keeps its other attributes but becomes Arial
    // 12.
    settle();
    bRepaint_ = true;
    rgbTransparency_ = RGB(200, 200, 200);
    lNavBarPixelWidth_ = 15;
    lSizePerCent_ = 100;
    bFit_ = false;
    lOffsetX_ = lOffsetY_ = 0;
    lSpeed_ = 40;
    // The timer keeps the interval it was placed with until lInterval is set.
    lInterval_ = 200;
    QFont f = fnFont();
    f.setPointSize(12);
    f.setFamily(QStringLiteral("Arial"));
    fnFont_ = f;
    lModus_ = 0;
    bRaster_ = false;
    bSimultaneousGo_ = false;
    lRedrawMode_ = -1;
    lGoes_ = 0;
}

void PelvaneCore::ReadProperties(PropertyBag& bag) {
    // Reads the stored properties without range checks. lPosX and lPosY hold the offsets, as
    // WriteProperties stores them, not the positions the setters take. The timer follows the
    // interval read, and lRedrawMode_ 0 makes the first tick redraw every table.
    settle();
    const QFont def = defaultFont();
    rgbTransparency_ = bag.ReadProperty(QStringLiteral("rgbTransparency"), RGB(200, 200, 200)).toInt();
    bRepaint_ = bag.ReadProperty(QStringLiteral("bRepaint"), true).toBool();
    lNavBarPixelWidth_ = bag.ReadProperty(QStringLiteral("lNavBarPixelWidth"), 15).toInt();
    lSizePerCent_ = bag.ReadProperty(QStringLiteral("lSizePerCent"), 100).toInt();
    bFit_ = bag.ReadProperty(QStringLiteral("bFit"), false).toBool();
    lOffsetX_ = bag.ReadProperty(QStringLiteral("lPosX"), 0).toInt();
    lOffsetY_ = bag.ReadProperty(QStringLiteral("lPosY"), 0).toInt();
    lSpeed_ = bag.ReadProperty(QStringLiteral("lSpeed"), 40).toInt();
    lInterval_ = bag.ReadProperty(QStringLiteral("lInterval"), 200).toInt();
    if (lInterval_ > 0) {
        tmr_->timer().setInterval(lInterval_);
        if (!tmr_->timer().isActive())
            tmr_->timer().start();
    } else {
        tmr_->timer().stop();
    }
    const QVariant font = bag.ReadProperty(QStringLiteral("fnFont"), def);
    fnFont_ = font.canConvert<QFont>() ? font.value<QFont>() : def;
    lModus_ = bag.ReadProperty(QStringLiteral("lModus"), 0).toInt();
    bRaster_ = bag.ReadProperty(QStringLiteral("bRaster"), false).toBool();
    bSimultaneousGo_ = bag.ReadProperty(QStringLiteral("bSimultaneousGo"), false).toBool();
    lRedrawMode_ = 0;
}

void PelvaneCore::WriteProperties(PropertyBag& bag) {
    // Each value is written with its default beside it; lPosX and lPosY carry the offsets.
    settle();
    bag.WriteProperty(QStringLiteral("rgbTransparency"), rgbTransparency_, RGB(200, 200, 200));
    bag.WriteProperty(QStringLiteral("bRepaint"), bRepaint_, true);
    bag.WriteProperty(QStringLiteral("lNavBarPixelWidth"), lNavBarPixelWidth_, 15);
    bag.WriteProperty(QStringLiteral("lSizePerCent"), lSizePerCent_, 100);
    bag.WriteProperty(QStringLiteral("bFit"), bFit_, false);
    bag.WriteProperty(QStringLiteral("lPosX"), lOffsetX_, 0);
    bag.WriteProperty(QStringLiteral("lPosY"), lOffsetY_, 0);
    bag.WriteProperty(QStringLiteral("lSpeed"), lSpeed_, 40);
    bag.WriteProperty(QStringLiteral("lInterval"), lInterval_, 200);
    bag.WriteProperty(QStringLiteral("fnFont"), fnFont(), defaultFont());
    bag.WriteProperty(QStringLiteral("lModus"), lModus_, 0);
    bag.WriteProperty(QStringLiteral("bRaster"), bRaster_, false);
    bag.WriteProperty(QStringLiteral("bSimultaneousGo"), bSimultaneousGo_, false);
}

} // namespace pelvane
