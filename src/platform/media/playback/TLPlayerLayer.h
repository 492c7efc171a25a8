#pragma once

#include "platform/media/playback/TLVideoLayer.h"

class SubtitleLayer;
class TLPlayer;

/// Shows the pictures and subtitles of a player's current item. Main thread.
///
/// Any number of layers may show one player. They share its decoded pictures.
class TLPlayerLayer : public TLVideoLayer {
    PN_OBJECT(TLPlayerLayer, TLVideoLayer);

public:
    explicit TLPlayerLayer(std::shared_ptr<TLPlayer> player = nullptr);
    ~TLPlayerLayer() override;

    const std::shared_ptr<TLPlayer>& player() const { return _player; }
    void setPlayer(std::shared_ptr<TLPlayer> player);
    /// The part of the layer that something else covers, such as controls, which subtitles keep clear of.
    void setObscuredRect(const DWRect& rect);

protected:
    void didConstruct() override;
    void onScreenDidChange() override;
    void pictureDidReachPixels(const TLPlaybackPicture& picture) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void pictureDidChange();
    void updateSubtitle();

    std::shared_ptr<TLPlayer> _player;
    std::shared_ptr<SubtitleLayer> _subtitleLayer;
    DWRect _obscuredRect;
    PNObservations _observations;
};
