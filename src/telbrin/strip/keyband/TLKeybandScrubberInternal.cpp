/*
 * Chooses the picture on the slider's knob and passes the start and end of a touch to the
 * delegate. The picture is looked up again when the knob moves and when the list is replaced.
 */
#include "telbrin/strip/keyband/TLKeybandScrubberInternal.h"

#include "telbrin/strip/keyband/TLKeybandScrubberKnobView.h"
#include "telbrin/strip/keyband/TLKeybandVideoTrackView.h"
#include "telbrin/strip/keyband/TLShadowTimeFormatterLegacy.h"

TLKeybandScrubberInternal::TLKeybandScrubberInternal(const DWRect& frame)
    : Base(frame, PNMake<TLKeybandScrubberKnobView>()) {}

void TLKeybandScrubberInternal::setThumbnails(TLThumbnails thumbnails) {
    if (thumbnails == _thumbnails)
        return;
    _thumbnails = std::move(thumbnails);
    // Without this, the knob would keep a picture from the old list until it next moved.
    knobView()->setThumbnail(knobThumbnailAt(normalizedCurrentValue()));
}

void TLKeybandScrubberInternal::updateKnobThumbnail(double position, double) {
    knobView()->setThumbnail(knobThumbnailAt(position));
}

std::shared_ptr<TLThumbnail> TLKeybandScrubberInternal::knobThumbnailAt(double position) const {
    const auto* video = dynamic_cast<const TLKeybandVideoTrackView*>(trackView().get());
    if (!video || !video->showsThumbnails() || _thumbnails.empty())
        return nullptr;
    // The fraction is cut off: with five thumbnails, 0.5 gives index 2, 0.99 gives 3, and only 1
    // gives the last, 4. The empty check above also keeps size() - 1 from wrapping around.
    return _thumbnails[static_cast<std::size_t>(PNClamp(position, 0, 1) * static_cast<double>(_thumbnails.size() - 1))];
}

bool TLKeybandScrubberInternal::willStartTracking() {
    const auto delegate = _delegate.lock();
    // Without a delegate, the touch is allowed.
    return !delegate || delegate->willStartTrackingForKeybandScrubber(*this);
}

void TLKeybandScrubberInternal::didStopTracking() {
    if (const auto delegate = _delegate.lock())
        delegate->didStopTrackingForKeybandScrubber(*this);
}

std::shared_ptr<TLTimeFormatter> TLKeybandScrubberInternal::makeShadowTimeFormatter() const {
    return PNMake<TLShadowTimeFormatterLegacy>();
}
