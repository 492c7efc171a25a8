#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/LMLayer.h"
#include "platform/media/playback/TLVideoGravity.h"

class SubtitleLayer;
class TLPlayer;
struct TLPlaybackPicture;

/// Shows the pictures and subtitles of a player's current item. Main thread.
///
/// Any number of layers may show one player. They share its decoded pictures, and each converts a picture only when
/// it is painted, so a layer that is not on screen costs nothing.
class TLPlayerLayer : public LMLayer, private LMContentsProvider {
    PN_OBJECT(TLPlayerLayer, LMLayer);

public:
    explicit TLPlayerLayer(std::shared_ptr<TLPlayer> player = nullptr);
    ~TLPlayerLayer() override;

    const std::shared_ptr<TLPlayer>& player() const { return _player; }
    void setPlayer(std::shared_ptr<TLPlayer> player);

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

private:
    /// The visible pixels of one picture, kept for repainting small parts of it.
    struct Rendering {
        DWBitmap bitmap;
        DWPixelRect destination;
        DWPixelRect visible;
        bool isCurrent = false;
    };

    static void declareKeys(PNKeys<Self>& keys);

    const TLPlaybackPicture* picture() const;
    void pictureDidChange();
    void updateSubtitle();
    /// The pixels of a scaled picture that the gravity leaves inside the bounds.
    DWPixelRect uncroppedPart(const DWPixelRect& destination) const;

    DWSize contentsSize() const override;
    void drawContents(const DWPixelBuffer& target, const DWPixelRect& destination, const DWPixelRect& clip) override;

    std::shared_ptr<TLPlayer> _player;
    std::string _videoGravity{TLLayerVideoGravityResizeAspect};
    bool _isReadyForDisplay = false;
    DWSize _pictureSize;
    Rendering _rendering;
    std::shared_ptr<SubtitleLayer> _subtitleLayer;
    PNObservations _observations;
};
