#pragma once

#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "support/media/MediaFixtures.h"

/// A player of real media with a layer of 320 × 180 on it, for reading what it shows. Its waits run the run loop.
class WatchedPlayer {
public:
    explicit WatchedPlayer(std::shared_ptr<TLAsset> asset);
    explicit WatchedPlayer(const PNURL& url);
    explicit WatchedPlayer(Fixture fixture) : WatchedPlayer(fixtureURL(fixture)) {}

    /// Waits until the item is ready and shows a picture if it has any. False when it fails.
    [[nodiscard]] bool waitUntilReady();
    /// Waits until the player has paused by itself.
    [[nodiscard]] bool playToEnd(float rate = 1);
    /// These wait for the outcome.
    bool seek(double seconds, double tolerance = 0);
    void step(int count);
    /// Selects the option of that language, among those that are not forced.
    void select(std::string_view characteristic, std::string_view language);

    double time() const { return item->currentTime().seconds(); }
    /// The number in the picture that the layer paints.
    int frame() const;

    std::shared_ptr<TLPlayerItem> item;
    std::shared_ptr<TLPlayer> player;
    std::shared_ptr<TLPlayerLayer> layer;
};
