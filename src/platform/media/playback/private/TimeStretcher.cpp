#include "platform/media/playback/private/TimeStretcher.h"

#include "platform/media/private/FFmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstring>
#include <string>

namespace {

/// The range of one tempo filter. Rates beyond it take several in a row.
constexpr double slowestStage = 0.5;
constexpr double fastestStage = 100;

/// The filters' description, such as "atempo=0.5,atempo=0.6" for 0.3.
std::string stagesFor(double rate) {
    std::string stages;
    const auto add = [&](double stage) { stages += (stages.empty() ? "atempo=" : ",atempo=") + std::to_string(stage); };
    for (; rate < slowestStage; rate /= slowestStage)
        add(slowestStage);
    for (; rate > fastestStage; rate /= fastestStage)
        add(fastestStage);
    add(rate);
    return stages;
}

} // namespace

void TimeStretcher::GraphDeleter::operator()(AVFilterGraph* graph) const {
    avfilter_graph_free(&graph);
}

TimeStretcher::TimeStretcher(double rate, int sampleRate, int channelCount)
    : _rate(rate), _sampleRate(sampleRate), _channelCount(channelCount) {
    if (_rate != 1 && !build())
        _graph.reset();
}

TimeStretcher::~TimeStretcher() = default;

bool TimeStretcher::build() {
    _graph.reset(avfilter_graph_alloc());
    if (!_graph)
        return false;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, _channelCount);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);
    const std::string sourceArguments = "sample_rate=" + std::to_string(_sampleRate) + ":sample_fmt=flt:time_base=1/" +
                                        std::to_string(_sampleRate) + ":channel_layout=" + layoutName;
    if (avfilter_graph_create_filter(&_source, avfilter_get_by_name("abuffer"), "in", sourceArguments.c_str(), nullptr,
                                     _graph.get()) < 0 ||
        avfilter_graph_create_filter(&_sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                     _graph.get()) < 0)
        return false;
    const AVSampleFormat formats[] = {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_NONE};
    if (av_opt_set_int_list(_sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN) < 0)
        return false;

    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    bool isBuilt = outputs && inputs;
    if (isBuilt) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = _source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = _sink;
        isBuilt = avfilter_graph_parse_ptr(_graph.get(), stagesFor(_rate).c_str(), &inputs, &outputs, nullptr) >= 0 &&
                  avfilter_graph_config(_graph.get(), nullptr) >= 0;
    }
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    return isBuilt;
}

void TimeStretcher::process(std::span<const float> input, std::vector<float>& output) {
    if (_rate == 1) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }
    const auto frameCount = static_cast<std::int64_t>(input.size()) / _channelCount;
    if (frameCount == 0)
        return;
    if (!_graph)
        return appendSilence(frameCount, output);

    FrameHandle frame = makeFrame();
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = _sampleRate;
    av_channel_layout_default(&frame->ch_layout, _channelCount);
    frame->nb_samples = static_cast<int>(frameCount);
    frame->pts = _inputFrameCount;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return appendSilence(frameCount, output);
    std::memcpy(frame->data[0], input.data(), static_cast<std::size_t>(frameCount) * _channelCount * sizeof(float));
    _inputFrameCount += frameCount;
    if (av_buffersrc_add_frame_flags(_source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
        _graph.reset();
        return appendSilence(frameCount, output);
    }
    take(output);
}

void TimeStretcher::take(std::vector<float>& output) {
    FrameHandle frame = makeFrame();
    while (av_buffersink_get_frame(_sink, frame.get()) >= 0) {
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        output.insert(output.end(), samples, samples + static_cast<std::ptrdiff_t>(frame->nb_samples) * _channelCount);
        av_frame_unref(frame.get());
    }
}

void TimeStretcher::appendSilence(std::int64_t inputFrames, std::vector<float>& output) {
    const std::int64_t before = _silentFrameCount;
    _silentFrameCount += inputFrames;
    const auto count = std::llround(static_cast<double>(_silentFrameCount) / _rate) -
                       std::llround(static_cast<double>(before) / _rate);
    output.insert(output.end(), static_cast<std::size_t>(count * _channelCount), 0.0F);
}
