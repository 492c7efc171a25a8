/*
 * Fills a menu with the audio or the legible options of a player controller. The two public
 * functions differ only in the lists they read, and share one helper that makes the items.
 */
#include "telbrin/controls/widgets/TLMediaSelectionMenus.h"

#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/playback/TLMediaSelection.h"
#include "telbrin/playback/TLPlayerController.h"

namespace {

// Only appends: filling the same menu twice without emptying it lists the options twice.
void addOptions(PNMenu& menu, const TLMediaSelectionOptions& options,
                const std::shared_ptr<TLMediaSelectionOption>& current, PNObject* target, std::string_view action) {
    for (const auto& option : options) {
        const auto item = menu.addItemWithTitle(TLLocalizedDisplayName(*option), std::string(action), target);
        item->setIndentationLevel(1);
        item->setRepresentedObject(option);
        // Compared with `isEqual` and not by pointer, so an equal option held in another object is
        // ticked too. With no current option nothing is ticked.
        item->setState(PNControlStateFromBool(current && current->isEqual(*option)));
    }
}

} // namespace

void TLAddAudibleMediaSelectionOptionsToMenu(PNMenu& menu, TLPlayerController& controller, PNObject* target,
                                             std::string_view action) {
    addOptions(menu, controller.audioMediaSelectionOptions(), controller.currentAudioMediaSelectionOption(), target,
               action);
}

void TLAddLegibleMediaSelectionOptionsToMenu(PNMenu& menu, TLPlayerController& controller, PNObject* target,
                                             std::string_view action) {
    addOptions(menu, controller.legibleMediaSelectionOptions(), controller.currentLegibleMediaSelectionOption(), target,
               action);
}
