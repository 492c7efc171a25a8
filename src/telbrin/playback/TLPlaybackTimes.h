#pragma once

#include "platform/runtime/KNTime.h"

#include <span>

class TLPlayerItem;

/// NaN gives the indefinite time, an infinity the infinite one and 0 the zero time; the rest has timescale 90000.
KNTime TLTimeIntervalToKNTime(double seconds);

/// Where playing backward ends: the item's reverse end time, else zero. The item may be null.
KNTime playbackMinTimeForPlayerItem(const TLPlayerItem* item);
/// Where playing forward ends: the item's forward end time, else `duration`. The item may be null.
KNTime playbackMaxTimeForPlayerItemAndContentDuration(const TLPlayerItem* item, const KNTime& duration);

bool TLTimeRangesContainTime(std::span<const KNTimeRange> ranges, const KNTime& time);
/// The earliest start and the latest end among the ranges; invalid when there is none.
KNTime TLTimeRangesStart(std::span<const KNTimeRange> ranges);
KNTime TLTimeRangesEnd(std::span<const KNTimeRange> ranges);
