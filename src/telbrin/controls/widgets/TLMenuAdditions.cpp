/*
 * Places a pop-up menu by the button's image instead of its frame, at the edge where reading
 * starts.
 */
#include "telbrin/controls/widgets/TLMenuAdditions.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNMenu.h"

void TLPopUpMenuPositioningItem(PNMenu& menu, PNMenuItem* item, PNButton& button) {
    const DWRect image = button.cell()->imageRectForBounds(button.bounds());
    const bool isRightToLeft = button.userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
    const DWPoint location{isRightToLeft ? image.maxX() : image.minX(), item ? image.minY() : image.maxY() + 4};
    // The extra reference keeps the menu alive while it is open, even if its owner lets go of it
    // meanwhile.
    PNRetain(&menu)->popUpMenuPositioningItem(item, location, &button);
}
