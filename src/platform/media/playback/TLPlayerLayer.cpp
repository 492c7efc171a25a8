/*
 * Feeds a video layer with the pictures of a player's current item and puts a subtitle layer on
 * top. Observations made in `didConstruct` drive it: pictures and sizes go to `setPicture`, while
 * changes of text, video rectangle, obscured rectangle and screen lead to `updateSubtitle`. In the
 * other direction, painted pictures are reported back to the item.
 */
#include "platform/media/playback/TLPlayerLayer.h"

#include "platform/layers/LMAnimation.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/private/SubtitleLayer.h"
#include "platform/media/playback/private/TLPlaybackPicture.h"

TLPlayerLayer::TLPlayerLayer(std::shared_ptr<TLPlayer> player) : _player(std::move(player)) {}

TLPlayerLayer::~TLPlayerLayer() = default;

void TLPlayerLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("player", &Self::player, &Self::setPlayer);
}

void TLPlayerLayer::didConstruct() {
    Base::didConstruct();
    // The initial call shows a picture that the item already had when this layer was made.
    _observations += observe("player.currentItem.picture", PNObserve::Initial, [this] { pictureDidChange(); });
    _observations += observe("player.currentItem.presentationSize", [this] { pictureDidChange(); });
    _observations += observe("player.currentItem.subtitle", [this] { updateSubtitle(); });
    _observations += observe("videoRect", [this] { updateSubtitle(); });
}

void TLPlayerLayer::setPlayer(std::shared_ptr<TLPlayer> player) {
    assignIfChanged("player", _player, std::move(player));
}

void TLPlayerLayer::setObscuredRect(const DWRect& rect) {
    const DWRect former = std::exchange(_obscuredRect, rect);
    // The new rectangle is stored even when this returns, and serves the next `updateSubtitle`.
    if (rect == former || !_subtitleLayer || _subtitleLayer->isHidden())
        return;
    // Read before `updateSubtitle` moves the layer, so that a glide can start from the old place.
    const auto start = _subtitleLayer->presentationValue("position").as<DWPoint>();
    updateSubtitle();

    // A subtitle glides as the cover comes or goes, and keeps pace with one that is being moved.
    if (rect.isEmpty() != former.isEmpty() && start != _subtitleLayer->position()) {
        // A cover that grows from nothing to 60 high gets here; one that goes from 60 to 80 does
        // not, and the subtitle moves at once.
        const auto glide = PNMake<LMBasicAnimation>("position");
        glide->setFromValue(start);
        glide->setTimingFunction(LMMediaTimingFunction::easeInEaseOut());
        _subtitleLayer->addAnimation(glide, "position");
    }
}

void TLPlayerLayer::pictureDidChange() {
    const auto item = _player ? _player->currentItem() : nullptr;
    setPicture(item ? item->picture() : nullptr, item ? item->presentationSize() : DWSize());
}

// The pixels reach the screen when the pass that paints them ends, after all else in the window has been painted.
void TLPlayerLayer::pictureDidReachPixels(const TLPlaybackPicture& picture) {
    const auto item = _player ? _player->currentItem() : nullptr;
    if (!item)
        return;
    // Only the time is captured, as the caller's `picture` need not outlive this call. The weak
    // reference lets the block do nothing once the item is gone.
    PNQueue::main().async([weakItem = PNWeak(item.get()), time = picture.time()] {
        if (const auto item = weakItem.lock())
            item->pictureDidReachPixels(time);
    });
}

void TLPlayerLayer::onScreenDidChange() {
    Base::onScreenDidChange();
    updateSubtitle();
}

void TLPlayerLayer::updateSubtitle() {
    const auto item = _player && isOnScreen() ? _player->currentItem() : nullptr;
    const std::string text = item ? item->subtitle() : "";
    if (!_subtitleLayer && !text.empty()) {
        _subtitleLayer = PNMake<SubtitleLayer>();
        addSublayer(_subtitleLayer);
    }
    if (_subtitleLayer)
        _subtitleLayer->show(text, videoRect(), _obscuredRect);
}
