/*
 * Feeds the shared option list from the player controller and reports choices to the delegate,
 * keeping audio and legible options apart by `Kind`. It does not set the chosen option on the
 * player controller itself.
 */
#include "telbrin/strip/keyband/TLKeybandMediaSelectionViewController.h"

void TLKeybandMediaSelectionViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.action(TLKeybandGeneration.audio.selectionAction, &Self::audioOptionSelected);
    keys.action(TLKeybandGeneration.legible.selectionAction, &Self::legibleOptionSelected);
}

auto TLKeybandMediaSelectionViewController::options(Kind kind) const -> std::vector<Option> {
    // Without a player controller both lists are empty.
    if (!_playerController)
        return {};
    const auto options = kind == Kind::Audio ? _playerController->audioKeybandMediaSelectionOptions()
                                             : _playerController->legibleKeybandMediaSelectionOptions();
    // Converts the Keyband options one by one to the base's option type, in the same order.
    return {options.begin(), options.end()};
}

bool TLKeybandMediaSelectionViewController::didSelect(Kind kind, const Option& option) {
    const auto chosen = std::dynamic_pointer_cast<TLKeybandMediaSelectionOption>(option);
    if (const auto listener = delegate(); listener && chosen) {
        if (kind == Kind::Audio)
            listener->didSelectAudioKeybandMediaSelectionOption(*this, chosen);
        else
            listener->didSelectLegibleKeybandMediaSelectionOption(*this, chosen);
    }
    // True for a Keyband option even when no delegate is listening, and false for null or another
    // type.
    return chosen != nullptr;
}
