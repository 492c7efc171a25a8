#pragma once

#include "platform/media/playback/private/TLPlaybackPicture.h"

#include <deque>

/// The decoded pictures around the playhead: in order, and with none missing between them. The owner does the locking.
class PictureStore {
public:
    /// The answer to a question that more decoding may change.
    struct Lookup {
        /// The best so far. Null in a final answer when there is no such picture.
        SharedPicture picture;
        bool isFinal = false;
    };

    /// What may be kept, leaving room under 256 MiB for the decoder's own pictures.
    static constexpr std::size_t mostBytes = 176 << 20;

    bool isEmpty() const { return _pictures.empty(); }
    Microseconds firstTime() const { return _pictures.front()->time(); }
    Microseconds lastTime() const { return _pictures.back()->time(); }
    std::size_t byteCount() const;
    /// Whether no picture before the first one is needed to show `time`.
    bool startsBy(Microseconds time) const { return !isEmpty() && _start <= time + frameTimeSlack; }
    bool hasFirstOfMedia() const { return _hasFirstOfMedia; }
    bool hasLastOfMedia() const { return _hasLastOfMedia; }
    std::size_t countBefore(Microseconds time) const { return isEmpty() ? 0 : indexAt(time); }
    std::size_t countAfter(Microseconds time) const { return isEmpty() ? 0 : _pictures.size() - 1 - indexAt(time); }

    Lookup pictureAt(Microseconds time) const;
    /// The picture after (1) or before (-1) the one at `time`.
    Lookup neighbourOf(Microseconds time, int direction) const;

    /// A first picture also stands for the times since `neededFrom`: the decoder had nothing for them.
    void append(SharedPicture picture, Microseconds neededFrom);
    /// No pictures means that the media has none before the first.
    void prepend(std::deque<SharedPicture> pictures);
    void setHasLastOfMedia(bool hasLast) { _hasLastOfMedia = hasLast; }
    void keepBefore(Microseconds time, std::size_t count, std::size_t byteLimit);
    /// Answers whether any picture went.
    bool keepAfter(Microseconds time, std::size_t count, std::size_t byteLimit);
    void clear() { *this = {}; }

private:
    std::size_t indexAt(Microseconds time) const;
    std::size_t countWithin(std::size_t count, std::size_t byteLimit) const;

    std::deque<SharedPicture> _pictures;
    Microseconds _start = 0;
    bool _hasFirstOfMedia = false;
    bool _hasLastOfMedia = false;
};
