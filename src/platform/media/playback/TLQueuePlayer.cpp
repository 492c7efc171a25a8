/*
 * Plays items in turn: the base class holds the current one, `_waitingItems` the rest in order.
 * The start, the end or failure of an item and the removal of the current one move on through
 * `advanceToNextItem`.
 */
#include "platform/media/playback/TLQueuePlayer.h"

#include <algorithm>

TLQueuePlayer::TLQueuePlayer(std::vector<std::shared_ptr<TLPlayerItem>> items) : _waitingItems(std::move(items)) {
    // `advanceToNextItem` dereferences waiting items, so none may be null.
    std::erase(_waitingItems, nullptr);
}

void TLQueuePlayer::didConstruct() {
    Base::didConstruct();
    setActionAtItemEnd(TLPlayerActionAtItemEnd::Advance);
    advanceToNextItem();
}

std::vector<std::shared_ptr<TLPlayerItem>> TLQueuePlayer::items() const {
    auto items = _waitingItems;
    if (auto item = currentItem())
        items.insert(items.begin(), std::move(item));
    return items;
}

void TLQueuePlayer::removeItem(const std::shared_ptr<TLPlayerItem>& item) {
    if (item && item == currentItem())
        advanceToNextItem();
    else
        std::erase(_waitingItems, item);
}

void TLQueuePlayer::removeAllItems() {
    // Cleared first, or advancing would make the next waiting item current.
    _waitingItems.clear();
    advanceToNextItem();
}

void TLQueuePlayer::advanceToNextItem() {
    // Failed items are passed over, but the last is taken even so: of two failed items, the second
    // becomes current.
    while (_waitingItems.size() > 1 && _waitingItems.front()->status() == TLPlayerItemStatus::Failed)
        _waitingItems.erase(_waitingItems.begin());
    if (_waitingItems.empty()) {
        replaceCurrentItem(nullptr);
        pause();
        return;
    }
    auto next = std::move(_waitingItems.front());
    // Removed before the replacement, so that a call of `items` during it does not find the
    // moved-from slot.
    _waitingItems.erase(_waitingItems.begin());
    replaceCurrentItem(std::move(next));
}

void TLQueuePlayer::itemDidPlayToEnd() {
    const auto item = currentItem();
    Base::itemDidPlayToEnd();
    // An observer of the notification may have moved on already.
    if (advancesAtItemEnd() && item == currentItem())
        advanceToNextItem();
}

void TLQueuePlayer::itemDidFail() {
    // The last item stays, so that its error can be shown.
    if (advancesAtItemEnd() && !_waitingItems.empty())
        advanceToNextItem();
    else
        Base::itemDidFail();
}
