#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/LMLayer.h"
#include "platform/media/playback/TLVideoGravity.h"

struct TLPlaybackPicture;

/// The base of the layers that show moving pictures. Main thread.
///
/// It converts a picture only when it is painted, so a layer that is not on screen costs nothing.
class TLVideoLayer : public LMLayer, private LMContentsProvider {
    PN_OBJECT(TLVideoLayer, LMLayer);

public:
    /// `TLLayerVideoGravityResizeAspect` at first, which also stands in for an unknown one.
    const std::string& videoGravity() const { return _videoGravity; }
    void setVideoGravity(std::string_view gravity);

    /// Whether there is a picture to show, also while the layer is not on screen. The key "readyForDisplay".
    bool isReadyForDisplay() const { return _isReadyForDisplay; }
    /// The part of the bounds that the picture covers. Zero while its size is not known.
    DWRect videoRect() const;

protected:
    void didConstruct() override;
    void onScreenDidChange() override;

    /// `expectedSize` gives `videoRect` its shape while the picture is null.
    void setPicture(std::shared_ptr<const TLPlaybackPicture> picture, DWSize expectedSize = {});
    /// Called when a picture has first been converted into a window's pixels, which are then shown at once.
    virtual void pictureDidReachPixels(const TLPlaybackPicture& picture) { (void)picture; }

private:
    /// The visible pixels of one picture, kept for repainting small parts of it.
    struct Rendering {
        DWBitmap bitmap;
        DWPixelRect destination;
        DWPixelRect visible;
        bool isCurrent = false;
    };

    void render(const DWPixelRect& destination, const DWPixelRect& visible, const DWPixelBuffer& pixels);

    static void declareKeys(PNKeys<Self>& keys);

    /// The pixels of a scaled picture that the gravity leaves inside the bounds.
    DWPixelRect uncroppedPart(const DWPixelRect& destination) const;

    DWSize contentsSize() const override;
    void drawContents(const DWPixelBuffer& target, const DWPixelRect& destination, const DWPixelRect& clip) override;

    std::shared_ptr<const TLPlaybackPicture> _picture;
    std::string _videoGravity{TLLayerVideoGravityResizeAspect};
    bool _isReadyForDisplay = false;
    DWSize _pictureSize;
    Rendering _rendering;
    /// The picture whose arrival in the pixels has been told.
    const TLPlaybackPicture* _presentedPicture = nullptr;
};
