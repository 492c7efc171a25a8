#pragma once

#include "telbrin/strip/shared/TLStripShadowTimeFormatter.h"

/// Outlines the elapsed time of a `TLKeyrailScrubberInternal`.
class TLShadowTimeFormatter : public TLStripShadowTimeFormatter {
    PN_OBJECT(TLShadowTimeFormatter, TLStripShadowTimeFormatter);
};
