#pragma once

#include "platform/media/export/private/ExportedTrack.h"

class TLAsset;

/// A track whose packets go into the file as they are.
///
/// A decoder needs packets from outside the range: those from the last key frame on, and later pictures that earlier
/// ones are predicted from. They are written with times outside the movie, where no player shows them.
class CopiedTrack final : public ExportedTrack {
public:
    CopiedTrack(const StreamInfo& source, ExportRange range, MovieWriter& writer)
        : ExportedTrack(source, range, writer) {}

    /// False where the encoding may change on the way, as it does between clips and segments.
    static bool canCopyFrom(const TLAsset& asset, const MediaInfo& info);
    /// Whether players expect its codec in a movie file, and its packets can be placed there.
    static bool canCopy(const StreamInfo& stream);

    int open() override { return addTrack(_source); }
    int take(Packet packet) override;
    int finish() override;

private:
    int takePicture(Packet packet);
    int takeSubtitle(Packet packet);
    int writeOpeningPictures();
    int writeHeldPackets();
    int copy(Packet packet);

    /// Pictures of which it is not yet known whether they are needed.
    std::vector<Packet> _heldPackets;
    bool _hasPassedStart = false;
};
