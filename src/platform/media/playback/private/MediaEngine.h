#pragma once

#include "platform/media/playback/TLPlaybackEngine.h"

#include <thread>

class PlaybackInbox;
class TLAsset;

/// The real engine, as its item sees it: it passes every call on to a `PlaybackSession` on another thread.
class MediaEngine final : public TLPlaybackEngine {
public:
    explicit MediaEngine(std::shared_ptr<TLAsset> asset);
    /// The session winds down by itself, a moment later.
    ~MediaEngine() override;

    void start(std::weak_ptr<Client> client, std::shared_ptr<KNTimebase> timebase) override;
    void apply(const TLPlaybackSettings& settings) override;
    void seek(std::shared_ptr<TLSeek> seek) override;
    void step(std::int64_t count) override;

private:
    const std::shared_ptr<TLAsset> _asset;
    const std::shared_ptr<PlaybackInbox> _inbox;
    std::thread _thread;
};
