/*
 * Paints a frame over black at the canvas's scale: where the composition gives a transform, the
 * picture keeps its natural size and is moved by it, otherwise it is fitted inside the canvas and
 * turned by the converter.
 */
#include "platform/media/private/PictureComposer.h"

#include "platform/graphics/DWContext.h"
#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/media/playback/TLVideoGravity.h"
#include "platform/runtime/PNNumbers.h"

DWBitmap composePicture(PictureConverter& converter, const AVFrame& frame, const StreamInfo& stream,
                        const TLVideoComposition& composition, double scale) {
    const auto pixels = [](double length) { return std::max(1, PNSaturate<int>(std::round(length))); };
    const DWRect canvas({}, composition.renderSize());
    const auto transform = composition.transformForTrack(stream.trackID(), fromMicroseconds(frame.pts));
    const DWRect place = transform ? DWRect({}, stream.naturalSize())
                                   : TLMakeRectWithAspectRatioInsideRect(stream.displaySize(), canvas);

    // The picture is made at about the size at which it shows, since drawing scales less well.
    const double detail = transform ? std::fmin(1, scale * std::sqrt(std::abs(transform->determinant()))) : scale;
    // With a scale of 2 and a transform that halves both sides, the determinant is .25, so
    // `detail` is 1.
    const auto image = converter.makeImage(frame, pixels(place.width() * detail), pixels(place.height() * detail),
                                           transform ? 0 : stream.quarterTurns);
    DWBitmap bitmap(pixels(canvas.width() * scale), pixels(canvas.height() * scale));
    // `pixels` answers at least 1, so an empty canvas still gets a bitmap and has to be checked
    // itself.
    if (!image || canvas.isEmpty() || bitmap.isEmpty())
        return {};

    DWContext context(bitmap.pixels(), scale, true);
    // Reaches a pixel past each side, since the bitmap's size is rounded: 100.6 points at scale 1
    // become 101 pixels. After `concat` the fill would be moved too.
    context.fillRect(canvas.insetBy(-1 / scale, -1 / scale), PNColor::blackColor());
    context.concat(transform.value_or(DWAffineTransform()));
    context.drawImage(*image, place);
    return bitmap;
}
