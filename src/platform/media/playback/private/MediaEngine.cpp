/*
 * Passes the owner's calls through an inbox to a `PlaybackSession` that runs on one thread. That
 * thread shares the asset and the inbox but not the engine, so the engine can be destroyed while
 * the session is still winding down.
 */
#include "platform/media/playback/private/MediaEngine.h"

#include "platform/media/playback/private/PlaybackSession.h"
#include "platform/runtime/PNQueue.h"

namespace {

/// Joins wherever the block that holds it goes: on a worker, or where it is dropped as the process ends.
struct Joining {
    std::thread thread;
    ~Joining() { thread.join(); }
};

} // namespace

MediaEngine::MediaEngine(std::shared_ptr<TLAsset> asset)
    : _asset(std::move(asset)), _inbox(std::make_shared<PlaybackInbox>()) {}

MediaEngine::~MediaEngine() {
    _inbox->stop();
    // An engine that was never started has no thread. The empty block only carries `Joining`,
    // whose destructor joins, so this destructor need not.
    if (_thread.joinable())
        PNQueue::global().async([joining = std::make_shared<Joining>(std::move(_thread))] {});
}

void MediaEngine::start(std::weak_ptr<Client> client, std::shared_ptr<KNTimebase> timebase) {
    _thread = std::thread([asset = _asset, inbox = _inbox, client = std::move(client), timebase = std::move(timebase)] {
        PlaybackSession(asset, inbox, client, timebase).run();
    });
}

void MediaEngine::apply(const TLPlaybackSettings& settings) {
    _inbox->apply(settings);
}

void MediaEngine::seek(std::shared_ptr<TLSeek> seek) {
    _inbox->seek(std::move(seek));
}

void MediaEngine::step(std::int64_t count) {
    _inbox->step(count);
}
