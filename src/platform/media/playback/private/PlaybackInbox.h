#pragma once

#include "platform/media/playback/TLPlaybackEngine.h"
#include "platform/media/playback/private/Wakeup.h"

/// Where the wishes of an item wait for its session. A newer wish replaces an older one, so the session never works
/// through a backlog. Any thread.
class PlaybackInbox {
public:
    /// To be carried out in this order.
    struct Commands {
        std::optional<TLPlaybackSettings> settings;
        /// Also when it has changed back since.
        bool didChangeRate = false;
        std::shared_ptr<TLSeek> seek;
        std::int64_t stepCount = 0;
        bool stops = false;
        /// The `serial` when these were taken.
        std::uint64_t serial = 0;
    };

    void apply(const TLPlaybackSettings& settings);
    void seek(std::shared_ptr<TLSeek> seek);
    void step(std::int64_t count);
    void stop();

    Commands take();
    /// Counts the seeks, steps and changes of rate.
    std::uint64_t serial() const;

    /// The session sleeps on this, and all that work for it notify it too.
    Wakeup wakeup;

private:
    mutable std::mutex _mutex; // guards everything below
    Commands _commands;
    TLPlaybackSettings _settings;
    std::uint64_t _serial = 0;
};
