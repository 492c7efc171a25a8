#pragma once

#include "platform/runtime/PNObject.h"

class DWImage;
class PNImage;

/// A named, numbered section of an item. Its values never change; only the key "image" does, once, from null to a
/// thumbnail, on the main thread.
class TLChapter : public PNObject {
    PN_OBJECT(TLChapter, PNObject);

public:
    /// Makes the thumbnail, or answers null. The blocks of all chapters run one at a time, in the background.
    using ImageFaultBlock = std::function<std::shared_ptr<DWImage>()>;
    using List = std::vector<std::shared_ptr<TLChapter>>;

    /// Any thread. The image block is started at once.
    TLChapter(double startTime, double duration, std::size_t number, std::optional<std::string> title,
              ImageFaultBlock imageBlock = {});

    /// The last of `chapters`, which are sorted by start, that has begun at `time`; else the first, or null.
    static std::shared_ptr<TLChapter> chapterAtTime(double time, const List& chapters);

    double startTime() const { return _startTime; }
    double duration() const { return _duration; }
    std::size_t number() const { return _number; }
    const std::optional<std::string>& title() const { return _title; }
    std::shared_ptr<PNImage> image() const { return _image; }

    /// The copy makes its own image.
    std::shared_ptr<TLChapter> copy() const;
    /// Equal values and the very same image. A chapter without a title equals only itself.
    bool isEqual(const PNObject& other) const override;
    std::size_t hash() const;

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    const double _startTime;
    const double _duration;
    const std::size_t _number;
    const std::optional<std::string> _title;
    const ImageFaultBlock _imageBlock;
    std::shared_ptr<PNImage> _image;
};
