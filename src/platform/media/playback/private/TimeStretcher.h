#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;

/// Plays sound faster or slower at the same pitch, through FFmpeg's tempo filter.
///
/// The filter joins short pieces of the input where their waves best continue each other, so its output strays a
/// little from the rate now and then, and holds back what it has not yet joined. Samples are interleaved floats.
class TimeStretcher {
public:
    TimeStretcher(double rate, int sampleRate, int channelCount);
    ~TimeStretcher();
    TimeStretcher(const TimeStretcher&) = delete;
    TimeStretcher& operator=(const TimeStretcher&) = delete;

    /// Appends to `output` as much as the input so far allows. At rate 1 that is the input itself.
    void process(std::span<const float> input, std::vector<float>& output);

private:
    bool build();
    /// False where the filter refuses it.
    bool send(std::span<const float> piece);
    void take(std::vector<float>& output);
    void stopStretching();
    /// Where the filter cannot be had, silence of the stretched length keeps the sound's timeline.
    void appendSilence(std::int64_t inputFrames, std::vector<float>& output);

    struct GraphDeleter {
        void operator()(AVFilterGraph* graph) const;
    };

    const double _rate;
    const int _sampleRate;
    const int _channelCount;
    std::unique_ptr<AVFilterGraph, GraphDeleter> _graph;
    AVFilterContext* _source = nullptr;
    AVFilterContext* _sink = nullptr;
    /// The filters take the input in pieces of this many frames; what is left over waits here for more.
    static constexpr int pieceLength = 1024;
    std::vector<float> _unsent;
    std::int64_t _inputFrameCount = 0;
    std::int64_t _silentFrameCount = 0;
};
