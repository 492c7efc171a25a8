/*
 * Gathers wishes under one mutex into a single set of pending commands, which take hands over
 * whole. Writers wake the session, and the serial lets it tell later whether a newer wish has come
 * in.
 */
#include "platform/media/playback/private/PlaybackInbox.h"

#include <algorithm>

void PlaybackInbox::apply(const TLPlaybackSettings& settings) {
    std::lock_guard lock(_mutex);
    if (settings == _settings)
        return;
    // Compared with the settings last applied, not last taken, so going from 1 to 0 and back
    // between two takes still sets the flag.
    if (settings.rate != _settings.rate) {
        _commands.didChangeRate = true;
        ++_serial;
    }
    _commands.settings = _settings = settings;
    wakeup.notify();
}

void PlaybackInbox::seek(std::shared_ptr<TLSeek> seek) {
    std::lock_guard lock(_mutex);
    _commands.seek = std::move(seek);
    // Steps asked for before a seek are void; later ones add up again.
    _commands.stepCount = 0;
    ++_serial;
    wakeup.notify();
}

void PlaybackInbox::step(std::int64_t count) {
    std::lock_guard lock(_mutex);
    _commands.stepCount += std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX);
    ++_serial;
    wakeup.notify();
}

void PlaybackInbox::stop() {
    std::lock_guard lock(_mutex);
    _commands.stops = true;
    wakeup.notify();
}

PlaybackInbox::Commands PlaybackInbox::take() {
    std::lock_guard lock(_mutex);
    _commands.serial = _serial;
    return std::exchange(_commands, {});
}

std::uint64_t PlaybackInbox::serial() const {
    std::lock_guard lock(_mutex);
    return _serial;
}
