#pragma once
// clsWinFormsTransparency lays a foreground picture over a background picture so that
// the foreground's pixels of the transparent colour let the background show through,
// and builds the black-and-white mask this needs. Pictures come out at
// lPixelWidth x lPixelHeight on a canvas made from the template picture.
//
// Per pixel a composition is ((background Xor foreground) And mask) Xor foreground:
// the background where the mask is white, the foreground where it is black.
// Refusals show a message box and leave the properties unchanged.
#include "game/startup/stdPicture.h"
#include "platform/vb/types.h"

#include <QImage>
#include <QString>

class clsWinFormsTransparency {
public:
    clsWinFormsTransparency(); // lRGBTransparent = -1 (unset)

    // 0 after the last mask or composition did its work, -1 after it refused.
    vb::Long lErrorReturn() const { return lErrorReturn_; }

    vb::Long lPixelWidth() const { return lPixelWidth_; }
    void lPixelWidth(vb::Long vData);
    vb::Long lPixelHeight() const { return lPixelHeight_; }
    void lPixelHeight(vb::Long vData);

    // red + 256 x green + 65536 x blue; -1 while not set, when RGB(200, 200, 200) is used.
    vb::Long lRGBTransparent() const { return lRGBTransparent_; }
    void lRGBTransparent(vb::Long vData);

    // The template picture; a name without "\" is a file of the program folder.
    QString sFileNameAndPath() const { return sFileNameAndPath_; }
    void sFileNameAndPath(const QString& vData);

    StdPicturePtr picoMask() const { return picoMask_; }
    void picoMask(StdPicturePtr mask) { picoMask_ = std::move(mask); }

    StdPicturePtr picoCreateComposition(const StdPicturePtr& picoForeground,
                                        const StdPicturePtr& picoBackground, bool bUsePicoMask = false);
    // White where the source shows the transparent colour, black elsewhere.
    StdPicturePtr picoCreateMaskForComposition(const StdPicturePtr& picoSource);

private:
    QImage canvas() const;
    void refuse(const QString& title, const QString& text);

    vb::Long lErrorReturn_ = 0;
    vb::Long lPixelWidth_ = 0;
    vb::Long lPixelHeight_ = 0;
    vb::Long lRGBTransparent_ = -1;
    QString sFileNameAndPath_;
    QImage template_; // the template as loaded when sFileNameAndPath was set
    StdPicturePtr picoMask_;
};
