#pragma once

#include "platform/media/export/TLAssetExportSession.h"
#include "platform/media/export/private/ExportedTrack.h"
#include "platform/media/private/Demuxer.h"

/// The work of one export session, from opening the source to naming the file, on the calling thread. What it is
/// given must outlive it.
class Exporter {
public:
    using Settings = TLAssetExportSession::Settings;

    Exporter(TLAsset& asset, const ExportPreset& preset, const Settings& settings,
             std::shared_ptr<Interrupter> interrupter, std::atomic<float>& progress);
    /// Removes the file unless it has become the output.
    ~Exporter();

    /// Null for success.
    std::shared_ptr<PNError> run();

private:
    using Failure = std::shared_ptr<PNError>;

    // The steps, in order
    Failure checkOutput();
    Failure openSource();
    Failure openFile();
    Failure transferPackets();
    Failure finishFile();

    std::unique_ptr<ExportedTrack> makeTrack(const StreamInfo& stream);
    void copyMetadata();
    bool isOver(const Packet& packet) const;
    Failure readingFailure() const;

    TLAsset& _asset;
    const ExportPreset _preset;
    const Settings& _settings;
    const std::shared_ptr<Interrupter> _interrupter;
    std::atomic<float>& _progress;

    std::unique_ptr<Demuxer> _demuxer;
    ExportRange _range;
    /// Empty while there is no file.
    std::string _partialPath;
    MovieWriter _writer;
    /// By the index of their streams.
    std::map<int, std::unique_ptr<ExportedTrack>> _tracks;
};
