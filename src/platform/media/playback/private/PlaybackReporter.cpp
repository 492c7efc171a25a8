/*
 * Filters out news that equals what was last reported, and posts the rest to the main queue. Tasks
 * hold the client weakly, so news for a client that is gone is dropped.
 */
#include "platform/media/playback/private/PlaybackReporter.h"

#include "platform/runtime/PNQueue.h"

using Client = TLPlaybackEngine::Client;

void PlaybackReporter::reportState(const TLPlaybackState& state) {
    if (state == _state)
        return;
    _state = state;
    post([state](Client& client) { client.engineDidChangeState(state); });
}

void PlaybackReporter::reportPicture(const std::shared_ptr<const TLPlaybackPicture>& picture) {
    if (!picture || picture == _picture)
        return;
    _picture = picture;
    // A picture still in the mailbox means that a task is already on its way and will fetch the
    // newer one. If A, B and C come while the main thread is busy, the client is called once, with
    // C.
    if (!_mailbox->exchange(picture))
        post([mailbox = _mailbox](Client& client) { client.engineDidShowPicture(mailbox->exchange(nullptr)); });
}

void PlaybackReporter::reportSubtitle(const std::string& text) {
    if (text == _subtitle)
        return;
    _subtitle = text;
    post([text](Client& client) { client.engineDidShowSubtitle(text); });
}

void PlaybackReporter::reportJump() {
    post([](Client& client) { client.engineDidJump(); });
}

void PlaybackReporter::reportEnd(std::function<bool()> isOutdated) {
    post([isOutdated = std::move(isOutdated)](Client& client) {
        // Asked on delivery, not on posting, to catch a seek made in between.
        if (!isOutdated())
            client.engineDidPlayToEnd();
    });
}

void PlaybackReporter::post(std::function<void(Client&)> report) const {
    PNQueue::main().async([weakClient = _client, report = std::move(report)] {
        if (const auto client = weakClient.lock())
            report(*client);
    });
}
