/*
 * Paints one picture into a layer's pixels and tells where it lies. `setPicture` stores the
 * picture and announces new contents; `drawContents` converts it straight into the target when the
 * whole visible part is wanted, and otherwise through the bitmap in `_rendering`, from which later
 * clips are copied. That bitmap is good for one picture, destination and visible part.
 */
#include "platform/media/playback/TLVideoLayer.h"

#include "platform/media/playback/private/TLPlaybackPicture.h"
#include "platform/media/private/PictureConverter.h"

#include <algorithm>

namespace {

/// Fills `pixels` with the part `visible` of a picture that is scaled to `destination`.
void convert(const TLPlaybackPicture& picture, const DWPixelRect& destination, const DWPixelRect& visible,
             const DWPixelBuffer& pixels) {
    // All layers paint on the main thread, so they can share its scratch memory.
    static PictureConverter& converter = *new PictureConverter;

    const DWRect whole = destination.rect();
    // The part is in fractions of the whole: with a destination 800 wide at x 0, a visible part
    // from 200 to 600 has x 0.25 and width 0.5.
    const DWRect part((visible.x - destination.x) / whole.width(), (visible.y - destination.y) / whole.height(),
                      visible.width / whole.width(), visible.height / whole.height());
    if (converter.convert(*picture.frame, pixels, picture.stream->quarterTurns, part))
        return;
    // A failed conversion still writes every pixel, so nothing old stays in the buffer.
    for (int y = 0; y < pixels.height; ++y)
        std::fill_n(pixels.row(y), pixels.width, 0xFF000000);
}

} // namespace

void TLVideoLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("videoGravity", &Self::videoGravity, &Self::setVideoGravity);
    keys.add("readyForDisplay", &Self::isReadyForDisplay);
    keys.add("videoRect", &Self::videoRect).dependsOn("bounds", "videoGravity");
}

void TLVideoLayer::didConstruct() {
    Base::didConstruct();
    setContentsGravity(LMContentsGravity::ResizeAspect);
    setContentsProvider(this);
}

void TLVideoLayer::setVideoGravity(std::string_view gravity) {
    using enum LMContentsGravity;
    auto change = changing("videoGravity");
    const LMContentsGravity placement = gravity == TLLayerVideoGravityResize             ? Resize
                                        : gravity == TLLayerVideoGravityResizeAspectFill ? ResizeAspectFill
                                                                                         : ResizeAspect;
    _videoGravity = placement == ResizeAspect ? TLLayerVideoGravityResizeAspect : gravity;
    setContentsGravity(placement);
}

DWRect TLVideoLayer::videoRect() const {
    return TLRectForVideoGravity(_videoGravity, _pictureSize, bounds()).intersection(bounds());
}

void TLVideoLayer::setPicture(std::shared_ptr<const TLPlaybackPicture> picture, DWSize expectedSize) {
    _picture = std::move(picture);
    // Only the flag is cleared, so that a bitmap of the right size can be used again.
    _rendering.isCurrent = false;
    providedContentsDidChange();

    // `videoRect` is computed from the picture size, so a new size is announced under that key.
    // The expected size stands in while there is no picture.
    assignIfChanged("videoRect", _pictureSize, _picture ? _picture->stream->displaySize() : expectedSize);
    assignIfChanged("readyForDisplay", _isReadyForDisplay, _picture != nullptr);
}

void TLVideoLayer::onScreenDidChange() {
    _rendering = {};
}

DWSize TLVideoLayer::contentsSize() const {
    // Without a picture `_pictureSize` may hold an expected size, which must not count as
    // contents.
    return _picture ? _pictureSize : DWSize();
}

DWPixelRect TLVideoLayer::uncroppedPart(const DWPixelRect& destination) const {
    const DWRect whole = TLRectForVideoGravity(_videoGravity, _pictureSize, bounds());
    if (whole.isEmpty())
        return destination;
    const DWRect shown = videoRect();
    // When half of 800 pixels is shown, the margin is 200 at each side. The 0.01 keeps a result
    // such as 199.9999 from becoming 199.
    const auto margin = [](int pixels, double share) { return std::floor(pixels * (1 - share) / 2 + 0.01); };
    return DWPixelRect::nearest(
        destination.rect().insetBy(margin(destination.width, shown.width() / whole.width()),
                                   margin(destination.height, shown.height() / whole.height())));
}

void TLVideoLayer::drawContents(const DWPixelBuffer& target, const DWPixelRect& destination, const DWPixelRect& clip) {
    if (!_picture)
        return;
    // The union makes `visible` contain `clip`, as the copy below needs, even where rounding left
    // a pixel out.
    const DWPixelRect visible = uncroppedPart(destination).unionWith(clip);
    if (clip == visible) {
        // A whole repaint does not need the bitmap, so a stale one is freed.
        if (!_rendering.isCurrent)
            _rendering = {};
        return render(destination, visible, target.part(visible));
    }

    // Scaling a part by itself would not give quite the pixels that it has in the whole.
    if (!_rendering.isCurrent || _rendering.destination != destination || _rendering.visible != visible) {
        if (_rendering.bitmap.width() != visible.width || _rendering.bitmap.height() != visible.height)
            _rendering.bitmap = DWBitmap(visible.width, visible.height);
        if (_rendering.bitmap.isEmpty())
            return;
        render(destination, visible, _rendering.bitmap.pixels());
        _rendering.destination = destination;
        _rendering.visible = visible;
        _rendering.isCurrent = true;
    }
    // Target coordinates become bitmap coordinates: with `visible` at x 200, a clip at x 250
    // begins in column 50.
    const DWPixelBuffer source = _rendering.bitmap.pixels().part(clip.offsetBy(-visible.x, -visible.y));
    for (int y = 0; y < clip.height; ++y)
        std::copy_n(source.row(y), clip.width, target.part(clip).row(y));
}

void TLVideoLayer::render(const DWPixelRect& destination, const DWPixelRect& visible, const DWPixelBuffer& pixels) {
    const auto picture = _picture;
    convert(*picture, destination, visible, pixels);
    // Painting the same picture again, at another size for example, does not report it again.
    if (std::exchange(_presentedPicture, picture.get()) != picture.get())
        pictureDidReachPixels(*picture);
}
