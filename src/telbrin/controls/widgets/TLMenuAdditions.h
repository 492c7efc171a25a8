#pragma once

class PNButton;
class PNMenu;
class PNMenuItem;

/// Opens a menu with `item` over a button's image, or for null just below the image. Returns when it has closed.
void TLPopUpMenuPositioningItem(PNMenu& menu, PNMenuItem* item, PNButton& button);
