#pragma once

#include "platform/toolkit/controls/PNTextField.h"

// Labels for a recording's seconds and bytes that keep their width while they count. Main thread.

std::shared_ptr<PNTextField> TLMakeRecordedTimeLabel(const PNFont& font);
std::shared_ptr<PNTextField> TLMakeRecordedFileSizeLabel(const PNFont& font);
