#pragma once

#include "platform/runtime/PNObject.h"

/// Writes a control's own value for a key back to what that key is bound to, if anything. The control is unbound
/// meanwhile, so it hears no echo of the write, and afterwards takes the model's value. A model that cannot be
/// written to is left alone.
void TLUpdateBinding(PNObject& control, std::string_view binding);
