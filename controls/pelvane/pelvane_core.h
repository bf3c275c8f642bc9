#pragma once
// Pelvane: a scrollable, zoomable tile map of two picture layers (background and
// foreground) on DirectDraw-like surfaces, with picture combinations (animated and
// composed pictures), animations placed on the layers, moving animations along a way,
// edge scrolling from navigation bars and a timer that drives it all.
//
// PelvaneCore holds every member, the state and the algorithms; its face is a
// PelvaneWidget whose backing image is the primary surface. The host side (events,
// the embedded window hook, the property bag, the container's user mode) is plugged
// in through small interfaces so the core can be driven directly in tests.
#include "platform/ddraw/ddraw.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelvane {

using Long = std::int32_t;

// enumModus
enum : Long { PVKBackAndForeground = 0, PVKBackground = 1, PVKForeground = 2 };
// enumModus0123
enum : Long { PVKBackAndForeAndGo = 0, PVKBack = 1, PVKFore = 2, PVKGo = 3, PVKVorneAndGo = 4 };

constexpr Long RGB(Long r, Long g, Long b) {
    return r + 256 * g + 65536 * b;
}

struct AnimationRecord {
    Long lKey = 0;
    Long lFrame = 0;
    Long lX = 0;
    Long lY = 0;
    std::vector<Long> alWay; // x1, y1, x2, y2, ... in pixels
    Long lKeyEnd = 0;
    Long lTimePosition = 0;
    Long lStep = 0;
    Long lNextPoint = 0;
    bool bLastPoint = false;
};

constexpr int kMaxFrames = 100;
constexpr int kMaxLayers = 10;

struct PictureCombination {
    // [frame - 1][layer - 1], as far as frames were given: the rest are 0.
    std::vector<Long> lPicture;
    Long lTime = 0;
    Long lFrameCount = 0;
    Long picture(int frame, int layer) const {
        const std::size_t i = static_cast<std::size_t>((frame - 1) * kMaxLayers + (layer - 1));
        return i < lPicture.size() ? lPicture[i] : 0;
    }
    void setPicture(int frame, int layer, Long key) {
        const std::size_t i = static_cast<std::size_t>((frame - 1) * kMaxLayers + (layer - 1));
        if (lPicture.size() <= i)
            lPicture.resize(static_cast<std::size_t>(frame * kMaxLayers), 0);
        lPicture[i] = key;
    }
    // What one record of the table stands for on the platform (all frames and layers).
    static constexpr std::size_t kRecordBytes = sizeof(Long) * (kMaxFrames * kMaxLayers + 2);
};

// The embedded window hook (a Subclassing control): watches the host window.
class Hook {
public:
    virtual ~Hook() = default;
    virtual void NewSetControlHandle(Long hwThis) = 0;
    virtual void EndSubClassing() = 0;
    virtual void SetStopMessage(bool stop) = 0;
};

// The host's property bag for the design-time properties.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

class PelvaneCore;

// The control's face: its backing image is the primary surface.
class PelvaneWidget : public ddraw::SurfaceWidget {
public:
    PelvaneWidget(PelvaneCore* core, QWidget* parent);
    void detach() { core_ = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintBacking() override;
    void settleBacking() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PelvaneCore* core_;
};

// The control's timer: `tmr`. tick() is what a timeout runs; a test can call it.
class PelvaneTimer : public QObject {
    Q_OBJECT
public:
    explicit PelvaneTimer(PelvaneCore* core, QObject* parent);
    QTimer& timer() { return timer_; }
public slots:
    void tick();

private:
    PelvaneCore* core_;
    QTimer timer_;
};

class PelvaneCore {
public:
    explicit PelvaneCore(QWidget* parent = nullptr);
    ~PelvaneCore();
    PelvaneCore(const PelvaneCore&) = delete;
    PelvaneCore& operator=(const PelvaneCore&) = delete;

    // ------------------------------------------------------------- host side
    PelvaneWidget* widget() const { return widget_; }
    // The container's ambient user mode: True when running in a host at run time.
    void setUserMode(bool on) { userMode_ = on; }
    bool userMode() const { return userMode_; }
    void setHook(Hook* hook) { hook_ = hook; }
    // The folder bare picture file names are taken from (the control's own folder), as
    // the program spells paths (vb::ProgramPath): a file name is added with "\".
    void setOwnFolder(const QString& folder) { ownFolder_ = folder; }
    QString ownFolder() const;

    std::function<void(Long button, Long shift, Long xPixel, Long yPixel, Long xField, Long yField)>
        onMouseClick;
    std::function<void()> onNoGoes;
    std::function<void(const QString&)> onPropertyChanged;

    // Control events.
    void InitProperties();
    void ReadProperties(PropertyBag& bag);
    void WriteProperties(PropertyBag& bag);
    void MouseDown(Long button, Long shift, double x, double y);
    void MouseMove(double x, double y);
    void Paint();
    void Resize();
    void TimerTick();
    // The hook's Message event.
    void SccMessage(Long msg, Long wp, Long lp, Long hwnd);

    // ------------------------------------------------------------- members
    void DrawExistingAnimations(Long lMode);
    Long lGoes() const { return lGoes_; }
    bool bSimultaneousGo() const { return bSimultaneousGo_; }
    void setBSimultaneousGo(bool v);
    void ForegroundDelete(Long X1, Long Y1, Long X2 = -1, Long Y2 = -1, bool bmPixel = false);
    bool bRaster() const { return bRaster_; }
    void setBRaster(bool v);
    Long lModus() const { return lModus_; }
    void setLModus(Long v);
    void PictureCombiDelete(Long lKey);
    void AnimationMove(Long lX1, Long lY1, Long lX2, Long lY2, bool bForeground = false, bool bPixel = false);
    void AnimationGo(Long lTimePosition, Long lStep, Long lKeyGo, Long lKey, bool bPixel,
                     const std::vector<QVariant>& vData);
    void AnimationDelete(Long lX, Long lY, bool bForeground = false, bool bPixel = false);
    Long lPictureCompose(Long lTime, const std::vector<QVariant>& vData);
    Long lInterval() const { return lInterval_; }
    void setLInterval(Long v);
    Long lSpeed() const { return lSpeed_; }
    void setLSpeed(Long v);
    Long lPosX() const { return -lOffsetX_; }
    void setLPosX(Long v);
    Long lPosY() const { return -lOffsetY_; }
    void setLPosY(Long v);
    bool bFit() const { return bFit_; }
    void setBFit(bool v);
    Long lSizePerCent() const { return lSizePerCent_; }
    void setLSizePerCent(Long v);
    Long lNavBarPixelWidth() const { return lNavBarPixelWidth_; }
    void setLNavBarPixelWidth(Long v);
    Long GetlRGBNavBarColor() const { return lRGBNavBarColor_; }
    Long GetlRGBRestColor() const { return lRGBRestColor_; }
    Long GetlRGBInitColor() const { return lRGBInitColor_; }
    void Refresh(Long lParam = 0);
    void DrawText(Long lX, Long lY, const QString& sText, Long lKey);
    QFont fnFont();
    void setFnFont(const QFont& f);
    // Holds f as fnFont without reporting a change (the host's font object changed).
    void keepFont(const QFont& f) { fnFont_ = f; }
    void fnFontAssign(Long lKey);
    void Blit(Long lX, Long lY, Long lKey, bool bForeground = false, bool bPixel = false);
    void rgbTransparencyDirect(Long vRed, Long vGreen, Long vBlue);
    Long rgbTransparency() const { return rgbTransparency_; }
    void setRgbTransparency(Long v);
    bool bRepaint() const { return bRepaint_; }
    void setBRepaint(bool v);
    void Generate(Long lXPixel, Long lYPixel, Long lPictureNumber, Long hwParent, Long lMap = 0,
                  bool bForeground = false, Long NavBarRed = 0, Long NavBarGreen = 0, Long NavBarBlue = 0,
                  Long RestRed = 200, Long RestGreen = 200, Long RestBlue = 200, Long InitRed = 200,
                  Long InitGreen = 200, Long InitBlue = 200);
    void SetDrawWidth(Long lWidth, Long lKey);
    void SetForeColor(Long rgb, Long lKey);
    void DrawLine(Long lX1, Long lY1, Long lX2, Long lY2, Long lKey);
    // lX and lY are by reference: 0 becomes the field size.
    Long lPictureFileLoad(const QString& sFilename, Long& lX, Long& lY);
    Long lPictureFileLoad(const QString& sFilename) {
        Long x = 0, y = 0;
        return lPictureFileLoad(sFilename, x, y);
    }

    // ------------------------------------------------------------- white box
    bool generated() const { return bGenerated_; }
    Long lTick() const { return lTick_; }
    void setLTick(Long t) { lTick_ = t; }
    Long lOffsetX() const { return lOffsetX_; }
    Long lOffsetY() const { return lOffsetY_; }
    Long lMap() const { return lMap_; }
    Long lLastPictureKey() const { return lLastPictureKey_; }
    Long lLastCombinationKey() const { return lLastCombinationKey_; }
    Long lRestWidth() const { return lRestWidth_; }
    Long lRestHeight() const { return lRestHeight_; }
    Long lRedrawMode() const { return lRedrawMode_; }
    Long lScrollDirection() const { return lScrollDirection_; }
    Long lViewWidth() const { return lViewWidth_; }
    Long lViewHeight() const { return lViewHeight_; }
    ddraw::Rect rcInner() const { return rcInner_; }
    ddraw::Rect rcWindow() const { return rcWindow_; }
    Long recordsUsed(int layer) const { return alRecordsUsed_[layer]; }
    const AnimationRecord& record(int layer, Long n) const { return records_[layer][n]; }
    Long freeRecordCount(int layer) const { return alFreeRecordCount_[layer]; }
    const PictureCombination* combination(Long key) const;
    Long redrawListCount() const { return lRedrawCount_; }
    ddraw::Surface* primary() const { return ddsPrimary_.get(); }
    // Whoever takes a layer or the view may draw on it: the owed refresh comes first.
    ddraw::Surface* background() {
        settle();
        return ddsBackground_.get();
    }
    ddraw::Surface* foreground() {
        settle();
        return ddsForeground_.get();
    }
    ddraw::Surface* view() {
        settle();
        return viewSurface();
    }
    ddraw::Surface* picture(Long key) const;
    ddraw::Rect pictureRect(Long key) const;
    PelvaneTimer* timer() const { return tmr_; }
    // How often a refresh has filled what the map does not cover.
    std::uint64_t deadAreaFills() const { return deadAreaFills_; }
    // Every refresh a change asks for carried out at once, as a yardstick for the
    // deferred ones; and whether one is owed now.
    void setImmediateRefresh(bool on) {
        settle();
        immediateRefresh_ = on;
    }
    bool refreshOwed() const { return owed_.has_value() || blankOwed_; }
    // Carries out the refresh owed to the view, if any.
    void settle();

private:
    friend class PelvaneWidget;
    void msg(const QString& title, const QStringList& lines);
    void propertyChanged(const QString& name);
    void release();
    void computeInner();
    // What a refresh draws where, and from what besides the layers: computed (and
    // the members it sets set) when it is asked for, so that one drawn later looks
    // as it would have then.
    struct ViewGeometry {
        ddraw::Rect S, D, inner;
        QPoint origin;
        // The raster's spacing across and down, and its first line's offset.
        Long rasterX = 0, rasterY = 0, rasterLeft = 0, rasterTop = 0;
        ddraw::Rect map;
        bool fit = false, raster = false;
        Long modus = 0, restColour = 0, initColour = 0;
        bool operator==(const ViewGeometry&) const = default;
    };
    ViewGeometry refreshGeometry();
    void setRefreshColours(const ViewGeometry& g);
    void refreshPixels(Long lParam, ViewGeometry g);
    // What a refresh fills with the rest colour and draws over it, in the backing's own
    // coordinates (a window that moves keeps its backing).
    struct DeadArea {
        // The boxes filled and the pen.
        std::vector<ddraw::Box> boxes;
        Long colour = 0, fillStyle = 0, drawWidth = 0;
        // The raster drawn over them, all 0 without one.
        ddraw::Rect inner, D;
        Long rasterX = 0, rasterY = 0, rasterLeft = 0, rasterTop = 0;
        bool operator==(const DeadArea&) const = default;
    };
    // The dead area the last refresh left, and the backing's state just after: while
    // both hold, a refresh that would fill the same finds its pixels there already and
    // leaves them. The state is the image's cache key, which every write to it changes,
    // whoever makes it (a blank, a resize, a host drawing on the face); the control's
    // own drawing beside the dead area carries the record over.
    struct DeadAreaShown {
        DeadArea area;
        qint64 backing = 0;
    };
    std::optional<DeadAreaShown> dead_;
    std::uint64_t deadAreaFills_ = 0;
    qint64 backingState() { return ddsPrimary_->constImage().cacheKey(); }
    // Refresh at once, whatever is owed drawn first.
    void refreshNow(Long lParam);
    // A refresh a change asks for while bRepaint is on: owed until the view is read,
    // painted or changed otherwise, and then drawn as it would have been at once.
    void autoRefresh(Long lParam);
    // Which pixels a refresh draws over what the view showed: none (it lays the
    // foreground over it), those of D the map reaches (background or composite), or
    // those of D the view buffer reaches (the foreground alone through the buffer).
    enum class Cover { Overlay, Map, ViewBuffer };
    Cover cover(Long lParam, const ViewGeometry& g) const;
    // Whether such a refresh draws every pixel inside the border.
    bool coversInner(Cover c, const ViewGeometry& g) const;
    // Whether a change to a layer may wait for the refresh lParam it asks for: that
    // refresh must replace the owed one, drawing the same pixels from the layers as
    // they will be, or lay the foreground over it again without uncovering what
    // the owed one would have kept. A key below 0: a change that may clear pixels.
    bool waitsForItsRefresh(Long lParam, bool fg, Long key) const;
    std::optional<Long> refreshShowing(bool fg) const;
    // Changes a layer: the refresh owed goes first unless the one the change asks for
    // (none: nothing) stands for it; then that one is asked for.
    void changeLayer(std::optional<Long> asks, bool fg, Long key,
                     const std::function<void(ddraw::Surface&)>& change);
    // A property the view's geometry is taken from has changed.
    void viewChanged() {
        if (owed_)
            owed_->viewChanged = true;
    }
    bool mayClearForeground(Long key) const;
    struct ClearsSeen {
        std::uint64_t changes = 0;
        std::uint32_t fgKey = 0;
        ddraw::Rect rect;
        bool clears = false;
    };
    mutable std::vector<ClearsSeen> clearsSeen_;
    // Brings the composite up to date within S (map pixels).
    void compose(const ddraw::Rect& S);
    void recreateView();
    // The view's buffer is made when first drawn on: a host that generates its map
    // for every move seldom uses it.
    void sizeView();
    ddraw::Surface* viewSurface();
    bool realDefined(Long key) const;
    bool combinationDefined(Long key) const;
    // Size of a real picture or of a combination's first picture.
    void pictureSize(Long key, Long& w, Long& h) const;
    // The frame of combination key due now (1-based); 0 when it has no frames.
    Long frameDue(Long key) const;
    void draw(Long x, Long y, Long key, bool fg, bool pixel);
    Long storeRecord(int layer, const AnimationRecord& r);
    void pushFree(int layer, Long n, int growBy);
    void addRedraw(Long x, Long y, Long key, bool fg, bool pixel);
    void flushRedraw();
    bool stepMover(Long r);
    void centreOn(Long x, Long y, Long w, Long h);
    void endMover(Long r, bool drawEnd);
    void clampX();
    void clampY();
    Long scaled(Long size) const;

    QPointer<PelvaneWidget> widget_;
    PelvaneTimer* tmr_ = nullptr;
    Hook* hook_ = nullptr;
    bool userMode_ = true;
    QString ownFolder_;
    bool inTick_ = false;
    bool noGoesPending_ = false;

    // Properties.
    Long rgbTransparency_ = RGB(200, 200, 200);
    bool bRepaint_ = true;
    Long lNavBarPixelWidth_ = 15;
    Long lSizePerCent_ = 100;
    bool bFit_ = false;
    Long lSpeed_ = 40;
    Long lInterval_ = 200;
    std::optional<QFont> fnFont_;
    Long lModus_ = 0;
    bool bRaster_ = false;
    bool bSimultaneousGo_ = false;

    // State.
    bool bGenerated_ = false;
    Long lXPixel_ = 0, lYPixel_ = 0, lMap_ = 0;
    bool bForeground_ = false;
    Long lLastPictureKey_ = 0, lNextPictureKey_ = 3;
    Long lRGBNavBarColor_ = 0, lRGBRestColor_ = 0, lRGBInitColor_ = 0;
    Long rgbColorKey_ = 0;
    std::shared_ptr<ddraw::DirectX7> dx_;
    std::shared_ptr<ddraw::DirectDraw7> dd_;
    std::shared_ptr<ddraw::Surface> ddsPrimary_, ddsBackground_, ddsForeground_, ddsView_;
    ddraw::SurfaceDesc viewDesc_{};
    // Both layers composed, kept up to date where the layers changed: what the view
    // shows of background and foreground together.
    std::shared_ptr<ddraw::Surface> ddsComposite_;
    // Where the layers changed since the composite last showed them.
    std::vector<ddraw::Rect> uncomposed_;
    std::vector<std::shared_ptr<ddraw::Surface>> ddsPicture_; // index = key
    std::vector<ddraw::Rect> rcPicture_;
    std::vector<ddraw::SurfaceDesc> descPicture_;
    ddraw::Rect rcMap_, rcWindow_, rcInner_;
    Long lViewWidth_ = 0, lViewHeight_ = 0;
    Long lScaledWidth_ = 0, lScaledHeight_ = 0;
    Long lOffsetX_ = 0, lOffsetY_ = 0;
    Long lTick_ = 0;
    Long lRestWidth_ = 0, lRestHeight_ = 0;
    Long lScrollDirection_ = 0, lLastScrollDirection_ = 0;
    bool bPaintedOnce_ = false;
    Long lRedrawMode_ = -1;
    Long lGoes_ = 0;

    // Animation records, layers 1 to 3 (index 0 unused), records from 1.
    bool tablesMade_ = false;
    std::array<std::vector<AnimationRecord>, 4> records_;
    std::array<std::vector<Long>, 4> alFreeRecords_;
    std::array<Long, 4> alFreeRecordCount_{};
    std::array<Long, 4> alRecordsUsed_{};
    // Combinations, indexed by key.
    std::vector<PictureCombination> combinations_;
    std::vector<Long> alFreeCombinationKeys_; // from 1
    Long lFreeCombinationKeyCount_ = 0;
    Long lLastCombinationKey_ = 0;
    // Redraw list: columns of (x, y, key, fg, pixel).
    std::vector<std::array<Long, 5>> lRedrawList_;
    Long lRedrawCount_ = 0;

    // The refresh owed to the view: a full one (the whole view drawn afresh), the
    // foreground laid over it, or both, for the geometry they were asked with.
    struct OwedRefresh {
        std::optional<Long> full;
        bool overlay = false;
        ViewGeometry geometry;
        // The view was changed since without a refresh: a change to the layers can
        // no longer wait for the refresh it asks for to replace this one.
        bool viewChanged = false;
        // The window where it was asked for: a host may move or resize it unheard.
        ddraw::Rect window;
    };
    std::optional<OwedRefresh> owed_;
    // Refreshes owed before the last one, drawn first.
    std::vector<OwedRefresh> earlier_;
    static constexpr std::size_t kMaxEarlier = 4;
    void dropOwed() {
        owed_.reset();
        earlier_.clear();
    }
    // The blank of a map generated again, owed with the refreshes.
    bool blankOwed_ = false;
    void blankBacking(const OwedRefresh* first);
    bool immediateRefresh_ = false;
};

} // namespace pelvane
