/*
 * Answers which picture belongs to a time, and whether more decoding could change that answer.
 * Pictures are added at either end and trimmed around the playhead by count and bytes. The flags
 * for the media's first and last picture make an answer final at the edges, so trimming an edge
 * has to clear its flag.
 */
#include "platform/media/playback/private/PictureStore.h"

#include <algorithm>

std::size_t PictureStore::byteCount() const {
    std::size_t count = 0;
    for (const auto& picture : _pictures)
        count += picture->byteCount();
    return count;
}

PictureStore::Lookup PictureStore::pictureAt(Microseconds time) const {
    if (!startsBy(time))
        return {nullptr, isEmpty() && _hasLastOfMedia};
    // Containers misstate how long a picture lasts when the frame rate varies. Only the next picture tells.
    const auto& picture = _pictures[indexAt(time)];
    return {picture, countAfter(time) > 0 || _hasLastOfMedia || time <= picture->time() + frameTimeSlack};
}

PictureStore::Lookup PictureStore::neighbourOf(Microseconds time, int direction) const {
    // Without a final current picture its neighbours are unknown too. A final answer with no
    // picture is passed on as final.
    if (const Lookup current = pictureAt(time); !current.isFinal || !current.picture)
        return {nullptr, current.isFinal};
    if (direction > 0)
        return countAfter(time) > 0 ? Lookup{_pictures[indexAt(time) + 1], true} : Lookup{nullptr, _hasLastOfMedia};
    return countBefore(time) > 0 ? Lookup{_pictures[indexAt(time) - 1], true} : Lookup{nullptr, _hasFirstOfMedia};
}

void PictureStore::append(SharedPicture picture, Microseconds neededFrom) {
    // Only the first picture sets the start: one at 40 ms that was needed from 0 also answers for
    // 0.
    if (isEmpty())
        _start = std::min(picture->time(), neededFrom);
    _pictures.push_back(std::move(picture));
}

void PictureStore::prepend(std::deque<SharedPicture> pictures) {
    _hasFirstOfMedia = pictures.empty();
    _pictures.insert(_pictures.begin(), pictures.begin(), pictures.end());
    _start = std::min(_start, firstTime());
}

void PictureStore::keepBefore(Microseconds time, std::size_t count, std::size_t byteLimit) {
    // The count is at least 1, so the picture at the time itself is never dropped.
    for (count = countWithin(count, byteLimit); countBefore(time) > count;) {
        _pictures.pop_front();
        _start = firstTime();
        _hasFirstOfMedia = false;
    }
}

bool PictureStore::keepAfter(Microseconds time, std::size_t count, std::size_t byteLimit) {
    count = countWithin(count, byteLimit);
    if (countAfter(time) <= count)
        return false;
    // Keeps the current picture and those before it as well: index 3 and a count of 4 leave 8
    // pictures.
    _pictures.resize(indexAt(time) + 1 + count);
    _hasLastOfMedia = false;
    return true;
}

std::size_t PictureStore::indexAt(Microseconds time) const {
    // A picture counts as current from one slack before its start. Times before the first picture
    // give index 0, so callers check startsBy where that matters.
    const auto next = std::ranges::upper_bound(_pictures, time + frameTimeSlack, {}, &TLPlaybackPicture::time);
    return next == _pictures.begin() ? 0 : static_cast<std::size_t>(next - _pictures.begin()) - 1;
}

/// At least 1, since a step needs its neighbour.
std::size_t PictureStore::countWithin(std::size_t count, std::size_t byteLimit) const {
    const std::size_t pictureSize = isEmpty() ? 0 : _pictures.front()->byteCount();
    // Assumes that pictures are of equal size: 176 MiB with pictures of 8 MiB allows 21. The added
    // 1 prevents a division by zero, and the count passed in must be at least 1 for the clamp to
    // be valid.
    return std::clamp<std::size_t>(byteLimit / (pictureSize + 1), 1, count);
}
