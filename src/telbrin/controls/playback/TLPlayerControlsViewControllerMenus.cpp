/*
 * Carries out the actions that open a menu or the sharing picker, and applies what is chosen in
 * them. The chapter and media selection menus belong to the set, are made on the first press and
 * are filled again on each press, so they match the current controller; the action menu belongs to
 * the host. A choice looks up the controller anew, because the host may have changed since the
 * menu was filled. closeMenusAndPopUps ends whatever is open before the set changes hosts.
 */
#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/controls/widgets/TLChapterMenuController.h"
#include "telbrin/controls/widgets/TLMediaSelectionMenus.h"
#include "telbrin/controls/widgets/TLMenuAdditions.h"
#include "telbrin/controls/widgets/TLVolumeButton.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/utilities/TLBundle.h"

#include <algorithm>

namespace {

PNButton* senderAsButton(PNObject* sender) {
    auto* button = dynamic_cast<PNButton*>(sender);
    // A failed assertion reports the sender but does not stop the method, so callers have to check
    // for null.
    PNParameterAssert(button, "[sender isKindOfClass:[PNButton class]]");
    return button;
}

// Null for a sender that is not a menu item, and for an item that carries no option. Both update
// methods then leave the selection as it is.
std::shared_ptr<TLMediaSelectionOption> optionOfSender(PNObject* sender) {
    const auto* item = dynamic_cast<PNMenuItem*>(sender);
    if (!PNParameterAssert(item, "[sender isKindOfClass:[PNMenuItem class]]"))
        return nullptr;
    return item->representedObject().as<std::shared_ptr<TLMediaSelectionOption>>();
}

void addHeader(PNMenu& menu, std::string_view titleKey) {
    // The separator goes between sections only: the first header gets none, whether it is for
    // audio or, when there is no choice of audio, for subtitles.
    if (menu.numberOfItems() > 0)
        menu.addItem(PNMenuItem::separatorItem());
    menu.addItemWithTitle(TLLocalizedString(titleKey))->setEnabled(false);
}

} // namespace

// The names must match the strings given to buttons and menu items, since an action is found by
// its name.
void TLPlayerControlsViewController::declareMenuActions(PNKeys<Self>& keys) {
    keys.action("chapterButtonPressed:", &Self::chapterButtonPressed);
    keys.action("mediaSelectionButtonPressed:", &Self::mediaSelectionButtonPressed);
    keys.action("updateAudibleMediaSelection:", &Self::updateAudibleMediaSelection);
    keys.action("updateLegibleMediaSelection:", &Self::updateLegibleMediaSelection);
    keys.action("shareButtonPressed:", &Self::shareButtonPressed);
    keys.action("actionButtonPressed:", &Self::actionButtonPressed);
}

void TLPlayerControlsViewController::chapterButtonPressed(PNObject* sender) {
    PNButton* button = senderAsButton(sender);
    const auto controller = playerController();
    if (!button || !controller)
        return;

    if (!_chapterMenuController) {
        // The controller is kept for later presses, so its callback can outlive this call and is
        // wrapped to do nothing once the set is gone. It asks for the player again instead of
        // capturing the one of the first press.
        _chapterMenuController = PNMake<TLChapterMenuController>(
            PNMake<PNMenu>(), ifAlive([this](const std::shared_ptr<TLChapter>& chapter) {
                if (const auto current = playerController())
                    current->seekToChapter(chapter);
            }));
    }
    const TLChapter::List& chapters = controller->contentChapters();
    const auto playing = TLChapter::chapterAtTime(intervalTimeResolver()->currentTime(), chapters);
    // The index is the distance from the start: the third of five chapters gives 2. If the current
    // time lies in no chapter of the list, it is the number of chapters, here 5.
    _chapterMenuController->setChapters(chapters,
                                        std::find(chapters.begin(), chapters.end(), playing) - chapters.begin());
    // Only after setChapters, because the selected item depends on the list just set. The menu
    // opens with that item at the button.
    TLPopUpMenuPositioningItem(*_chapterMenuController->menu(), _chapterMenuController->selectedMenuItem(), *button);
}

void TLPlayerControlsViewController::mediaSelectionButtonPressed(PNObject* sender) {
    PNButton* button = senderAsButton(sender);
    const auto controller = playerController();
    if (!button || !controller)
        return;

    // Kept in a field so that closeMenusAndPopUps can end it while it is open.
    if (!_mediaSelectionMenu)
        _mediaSelectionMenu = PNMake<PNMenu>();
    PNMenu& menu = *_mediaSelectionMenu;
    // Otherwise the menu would decide for itself which items are enabled and override what
    // addHeader sets.
    menu.setAutoenablesItems(false);
    menu.removeAllItems();
    // A section without options gets no header either.
    if (controller->hasAudioMediaSelectionOptions()) {
        addHeader(menu, "Audio");
        TLAddAudibleMediaSelectionOptionsToMenu(menu, *controller, this, "updateAudibleMediaSelection:");
    }
    if (controller->hasLegibleMediaSelectionOptions()) {
        addHeader(menu, "Subtitles");
        TLAddLegibleMediaSelectionOptionsToMenu(menu, *controller, this, "updateLegibleMediaSelection:");
    }
    // No item is singled out for positioning, as there may be a current choice in each of the two
    // sections.
    TLPopUpMenuPositioningItem(menu, nullptr, *button);
}

void TLPlayerControlsViewController::updateAudibleMediaSelection(PNObject* sender) {
    const auto option = optionOfSender(sender);
    // Does nothing if the set was detached while the menu was open.
    if (const auto controller = playerController(); controller && option)
        controller->setCurrentAudioMediaSelectionOption(option);
}

void TLPlayerControlsViewController::updateLegibleMediaSelection(PNObject* sender) {
    const auto option = optionOfSender(sender);
    if (const auto controller = playerController(); controller && option)
        controller->setCurrentLegibleMediaSelectionOption(option);
}

void TLPlayerControlsViewController::shareButtonPressed(PNObject* sender) {
    // Any view will do, not just a button, since only its bounds are needed to place the picker.
    auto* view = dynamic_cast<PNView*>(sender);
    const auto host = playerView();
    // The assertion comes first in the condition, so a wrong sender is reported even while no host
    // is attached.
    if (PNParameterAssert(view, "[sender isKindOfClass:[PNView class]]") && host)
        host->showSharingServicePickerRelativeToRect(view->bounds(), *view, PNRectEdge::MinX);
}

void TLPlayerControlsViewController::actionButtonPressed(PNObject* sender) {
    PNButton* button = senderAsButton(sender);
    const auto host = playerView();
    // The menu may be null, for a host that offers no actions.
    if (button && host && host->actionPopUpButtonMenu())
        TLPopUpMenuPositioningItem(*host->actionPopUpButtonMenu(), nullptr, *button);
}

// While the host is still attached, so that it hears of the volume pop-up's end.
void TLPlayerControlsViewController::closeMenusAndPopUps() {
    const auto host = playerView();
    if (!host)
        return;
    if (_volumeButton)
        _volumeButton->hideVolumeSlider();
    const auto chapterMenu = _chapterMenuController ? _chapterMenuController->menu() : nullptr;
    // Any of the three can be null: the host may have no action menu, and the other two exist only
    // after their button has been pressed.
    for (const auto& menu : {host->actionPopUpButtonMenu(), chapterMenu, _mediaSelectionMenu})
        if (menu)
            menu->cancelTrackingWithoutAnimation();
}
