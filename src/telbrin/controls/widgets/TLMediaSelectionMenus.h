#pragma once

#include <string_view>

class PNMenu;
class PNObject;
class TLPlayerController;

// Each appends one item for every option, with the current one ticked, and no header. An item's represented object is
// its `TLMediaSelectionOption`.

void TLAddAudibleMediaSelectionOptionsToMenu(PNMenu& menu, TLPlayerController& controller, PNObject* target,
                                             std::string_view action);
void TLAddLegibleMediaSelectionOptionsToMenu(PNMenu& menu, TLPlayerController& controller, PNObject* target,
                                             std::string_view action);
