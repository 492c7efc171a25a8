/*
 * Rebuilds a menu from a list of chapters, with a thin line between neighbours, and turns a pick
 * back into its chapter. Each chapter item carries its chapter as the represented object, which
 * the action hands to the handler, so no index has to be mapped back.
 */
#include "telbrin/controls/widgets/TLChapterMenuController.h"

#include "platform/layers/LMLayer.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/controls/widgets/TLChapterMenuItemView.h"
#include "telbrin/utilities/TLViewAdditions.h"

#include <limits>

namespace {

std::shared_ptr<PNMenuItem> makeSeparatorItem() {
    const auto line = TLMakeView();
    line->layer()->setBackgroundColor(PNColor::colorWithWhite(1, 0.1));
    PNLayoutConstraint::activate({line->heightAnchor() == 1});

    auto item = PNMake<PNMenuItem>();
    item->setEnabled(false);
    item->setTag(std::numeric_limits<std::int64_t>::max());
    item->setView(line);
    return item;
}

} // namespace

void TLChapterMenuController::declareKeys(PNKeys<Self>& keys) {
    keys.action("selection:", &Self::selection);
}

void TLChapterMenuController::setChapters(const TLChapter::List& chapters, std::size_t selectedIndex) {
    _menu->removeAllItems();
    // Without this, an index that matches no chapter would leave an item of the former list
    // selected.
    _selectedMenuItem.reset();
    for (std::size_t index = 0; index < chapters.size(); ++index) {
        // Lines take up positions too: three chapters make five items, and the chapter at index 2
        // sits at position 4.
        if (index > 0)
            _menu->addItem(makeSeparatorItem());
        const auto& chapter = chapters[index];
        const auto item = _menu->addItemWithTitle(chapter->title().value_or(""), "selection:", this);
        item->setRepresentedObject(chapter);
        item->setView(TLMakeView<TLChapterMenuItemView>(chapter, index + 1, index == selectedIndex));
        if (index == selectedIndex)
            _selectedMenuItem = item;
    }
}

void TLChapterMenuController::selection(PNObject* sender) {
    const auto* item = dynamic_cast<PNMenuItem*>(sender);
    if (!item || !item->representedObject().isObject())
        return;
    if (const auto chapter = item->representedObject().as<std::shared_ptr<TLChapter>>())
        _selectionHandler(chapter);
}
