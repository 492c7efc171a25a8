#pragma once

#include <string>

class PNError;

/// The description, the failure reason and the recovery suggestion, as far as they are present, in one line.
std::string TLLocalizedSummary(const PNError& error);
