#pragma once

#include "platform/media/private/FFmpeg.h"
#include "platform/runtime/PNURL.h"

#include <optional>
#include <vector>

/// An HLS playlist: either a master playlist, of variants and their sound, or a list of segments.
struct HLSPlaylist {
    static constexpr std::string_view signature = "#EXTM3U";

    struct Variant {
        PNURL url;
        std::int64_t bandwidth = 0;
        std::string audioGroup;
    };

    struct AlternativeAudio {
        /// Empty for the sound inside the variant's own segments.
        PNURL url;
        std::string group;
        std::string name;
        std::string language;
        bool isDefault = false;
        bool describesVideo = false;
    };

    /// A resource, or a range of its bytes.
    struct Resource {
        bool operator==(const Resource&) const = default;

        PNURL url;
        std::int64_t offset = 0;
        std::optional<std::int64_t> length;
        /// Empty unless it is encrypted with AES-128.
        PNURL keyURL;
        /// 32 hexadecimal digits.
        std::string initializationVector;
    };

    struct Segment {
        Microseconds end() const { return start + duration; }

        Resource data;
        /// What must be read before the data; its URL is empty when there is none.
        Resource header;
        std::int64_t sequenceNumber = 0;
        /// Times inside segments run on evenly for as long as this stays the same.
        std::int64_t discontinuityNumber = 0;
        Microseconds start = 0;
        Microseconds duration = 0;
    };

    /// Links are resolved against `location`. The first segment starts at zero.
    static HLSPlaylist parse(std::string_view text, const PNURL& location);

    std::vector<Variant> variants;
    std::vector<AlternativeAudio> alternativeAudio;
    std::vector<Segment> segments;
    Microseconds targetDuration = oneSecond;
    /// No segment will be added.
    bool isEnded = false;
    /// It is encrypted in a way that needs a licence.
    bool isProtected = false;
};
