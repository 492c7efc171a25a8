#pragma once

#include "platform/media/playback/TLPlaybackEngine.h"
#include "platform/runtime/PNAtomic.h"

/// Carries a session's news to its item on the main thread, in order, and only what is new.
class PlaybackReporter {
public:
    explicit PlaybackReporter(std::weak_ptr<TLPlaybackEngine::Client> client) : _client(std::move(client)) {}

    // The session's thread.

    void reportState(const TLPlaybackState& state);
    /// Pictures do not pile up behind a busy main thread: it gets the newest.
    void reportPicture(const std::shared_ptr<const TLPlaybackPicture>& picture);
    bool hasReportedPicture() const { return _picture != nullptr; }
    const std::shared_ptr<const TLPlaybackPicture>& reportedPicture() const { return _picture; }
    void reportSubtitle(const std::string& text);
    void reportJump();
    /// `isOutdated` is asked on the main thread, where the playhead may have been sent elsewhere meanwhile.
    void reportEnd(std::function<bool()> isOutdated);

private:
    using Mailbox = PNAtomic<std::shared_ptr<const TLPlaybackPicture>>;

    void post(std::function<void(TLPlaybackEngine::Client&)> report) const;

    const std::weak_ptr<TLPlaybackEngine::Client> _client;
    const std::shared_ptr<Mailbox> _mailbox = std::make_shared<Mailbox>();
    TLPlaybackState _state;
    std::shared_ptr<const TLPlaybackPicture> _picture;
    std::string _subtitle;
};
