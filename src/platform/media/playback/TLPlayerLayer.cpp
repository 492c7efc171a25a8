#include "platform/media/playback/TLPlayerLayer.h"

#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/private/SubtitleLayer.h"

TLPlayerLayer::TLPlayerLayer(std::shared_ptr<TLPlayer> player) : _player(std::move(player)) {}

TLPlayerLayer::~TLPlayerLayer() = default;

void TLPlayerLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("player", &Self::player, &Self::setPlayer);
}

void TLPlayerLayer::didConstruct() {
    Base::didConstruct();
    _observations += observe("player.currentItem.picture", PNObserve::Initial, [this] { pictureDidChange(); });
    _observations += observe("player.currentItem.presentationSize", [this] { pictureDidChange(); });
    _observations += observe("player.currentItem.subtitle", [this] { updateSubtitle(); });
    _observations += observe("videoRect", [this] { updateSubtitle(); });
}

void TLPlayerLayer::setPlayer(std::shared_ptr<TLPlayer> player) {
    assignIfChanged("player", _player, std::move(player));
}

void TLPlayerLayer::pictureDidChange() {
    const auto item = _player ? _player->currentItem() : nullptr;
    setPicture(item ? item->picture() : nullptr, item ? item->presentationSize() : DWSize());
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
        _subtitleLayer->show(text, videoRect());
}
