#include "telbrin/playback/TLChapter.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>

namespace {
const PNQueue& chapterImageQueue() {
    static const auto& queue = *new PNQueue(PNQueue::serial("Telbrin.ChapterImageQueue", PNQueue::Priority::Low));
    return queue;
}
} // namespace

void TLChapter::declareKeys(PNKeys<Self>& keys) {
    keys.add("startTime", &Self::startTime);
    keys.add("duration", &Self::duration);
    keys.add("number", &Self::number);
    keys.add("title", &Self::title);
    keys.add("image", &Self::image);
}

TLChapter::TLChapter(double startTime, double duration, std::size_t number, std::optional<std::string> title,
                     ImageFaultBlock imageBlock)
    : _startTime(startTime), _duration(duration), _number(number), _title(std::move(title)),
      _imageBlock(std::move(imageBlock)) {}

void TLChapter::didConstruct() {
    Base::didConstruct();
    if (!_imageBlock)
        return;
    // Held weakly, so that the chapters of an item that has gone do not hold up those of the next.
    chapterImageQueue().async(ifAlive([this] {
        if (auto image = PNImage::imageWithDWImage(_imageBlock()))
            PNQueue::main().async(ifAlive([this, image] { assign("image", _image, image); }));
    }));
}

std::shared_ptr<TLChapter> TLChapter::chapterAtTime(double time, const List& chapters) {
    if (chapters.empty())
        return nullptr;
    const auto next = std::ranges::find_if(chapters, [&](const auto& chapter) { return chapter->startTime() > time; });
    return next == chapters.begin() ? *next : *std::prev(next);
}

std::shared_ptr<TLChapter> TLChapter::copy() const {
    return PNMake<TLChapter>(_startTime, _duration, _number, _title, _imageBlock);
}

bool TLChapter::isEqual(const PNObject& other) const {
    const auto* chapter = dynamic_cast<const TLChapter*>(&other);
    if (!chapter || chapter == this)
        return chapter == this;
    return _startTime == chapter->_startTime && _duration == chapter->_duration && _number == chapter->_number &&
           _title && _title == chapter->_title && _image == chapter->_image;
}

std::size_t TLChapter::hash() const {
    return std::hash<std::optional<std::string>>()(_title);
}
