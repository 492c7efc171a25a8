#pragma once

#include "telbrin/strip/shared/TLStripShadowTimeFormatter.h"

/// Outlines the elapsed time of a `TLKeybandScrubberInternal`.
class TLShadowTimeFormatterLegacy : public TLStripShadowTimeFormatter {
    PN_OBJECT(TLShadowTimeFormatterLegacy, TLStripShadowTimeFormatter);
};
