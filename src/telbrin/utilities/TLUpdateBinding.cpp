#include "telbrin/utilities/TLUpdateBinding.h"

#include "platform/runtime/PNException.h"

void TLUpdateBinding(PNObject& control, std::string_view binding) {
    const auto info = control.infoForBinding(binding);
    const auto model = info ? info->observedObject.lock() : nullptr;
    if (!model)
        return;

    const auto keepControl = PNRetain(&control);
    const auto bindAgain = [&] { control.bind(binding, *model, info->observedKeyPath, info->options); };
    const PNValue value = control.valueForKeyPath(binding);
    control.unbind(binding);
    try {
        model->setValueForKeyPath(value, info->observedKeyPath);
    } catch (const PNUndefinedKeyException&) {
        // The key is read-only.
    } catch (...) {
        bindAgain();
        throw;
    }
    bindAgain();
}
