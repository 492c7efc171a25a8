/*
 * Changes the tempo of interleaved float sound by sending it through a graph of FFmpeg filters
 * that is loaded at run time. The constructor builds the graph unless the rate is 1, in which case
 * `process` copies its input. Otherwise `process` gathers input into pieces of fixed length, sends
 * them to the graph's source and takes from its sink whatever is ready. If building or sending
 * fails, the graph is dropped for good and silence of the stretched length is produced from then
 * on.
 */
#include "platform/media/playback/private/TimeStretcher.h"

#include "platform/media/private/FFmpeg.h"
#include "platform/runtime/PNLog.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <atomic>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <type_traits>

namespace {

/// FFmpeg's filters bring some thirty libraries with them, which would slow every start of a process that never
/// changes the rate. So they are loaded on first use.
struct FilterLibrary {
    // `decltype` takes just the signatures from the headers, so the process needs no link to the
    // library.
    decltype(&avfilter_graph_alloc) graphAlloc;
    decltype(&avfilter_graph_free) graphFree;
    decltype(&avfilter_get_by_name) getByName;
    decltype(&avfilter_graph_create_filter) createFilter;
    decltype(&avfilter_inout_alloc) inOutAlloc;
    decltype(&avfilter_inout_free) inOutFree;
    decltype(&avfilter_graph_parse_ptr) parse;
    decltype(&avfilter_graph_config) config;
    decltype(&av_buffersrc_add_frame_flags) addFrame;
    decltype(&av_buffersink_get_frame) getFrame;

    /// Null where it cannot be had.
    static const FilterLibrary* shared() {
        // Loading is tried once, and a failure is kept as null. The initialisation of a local
        // static is thread-safe.
        static const FilterLibrary* const library = load();
        return library;
    }

private:
    static const FilterLibrary* load() {
        // The major version is that of the headers, because the signatures and structures used
        // here hold only for that one.
        void* handle = dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        auto* library = new FilterLibrary;
        if (find(library->graphAlloc, "avfilter_graph_alloc") && find(library->graphFree, "avfilter_graph_free") &&
            find(library->getByName, "avfilter_get_by_name") &&
            find(library->createFilter, "avfilter_graph_create_filter") &&
            find(library->inOutAlloc, "avfilter_inout_alloc") && find(library->inOutFree, "avfilter_inout_free") &&
            find(library->parse, "avfilter_graph_parse_ptr") && find(library->config, "avfilter_graph_config") &&
            find(library->addFrame, "av_buffersrc_add_frame_flags") &&
            find(library->getFrame, "av_buffersink_get_frame"))
            return library;
        // One missing function makes the whole library unusable, so the callers need no check for
        // each pointer.
        delete library;
        dlclose(handle);
        return nullptr;
    }
};

/// The range in which one tempo filter keeps its pace. Faster than some six times, it aborts the process on pieces of a
/// few of its windows, and stalls for good on short ones; faster than twice, it stalls on pieces of a sample or so.
/// So rates beyond the range take several filters in a row, and the input goes to them in pieces of one length.
constexpr double slowestStage = 0.5;
constexpr double fastestStage = 4;

/// The filters' description, such as "atempo=0.5,atempo=0.6" for 0.3 and "atempo=4,atempo=1.5" for 6.
std::string stagesFor(double rate) {
    std::string stages;
    const auto add = [&](double stage) { stages += (stages.empty() ? "atempo=" : ",atempo=") + std::to_string(stage); };
    // The rate has to be above zero: zero divided by the stage stays zero, and the loop would not
    // end.
    for (; rate < slowestStage; rate /= slowestStage)
        add(slowestStage);
    for (; rate > fastestStage; rate /= fastestStage)
        add(fastestStage);
    add(rate);
    return stages;
}

/// Once for the process: the sound that follows plays as silence at any rate but 1, which nobody would guess.
void reportSilence(double rate) {
    static std::atomic<bool> hasReported = false;
    if (!hasReported.exchange(true))
        PNLog::standard().write(PNLogType::Error,
                                "Sound at other rates than 1 cannot be stretched here (first at %f), so it plays as "
                                "silence of the same length",
                                rate);
}

} // namespace

void TimeStretcher::GraphDeleter::operator()(AVFilterGraph* graph) const {
    // A graph exists only after the library was loaded, so `shared` isn't null here. Freeing the
    // graph frees its filters as well, which leaves `_source` and `_sink` dangling; `_graph` must
    // be tested before they are used.
    FilterLibrary::shared()->graphFree(&graph);
}

TimeStretcher::TimeStretcher(double rate, int sampleRate, int channelCount)
    : _rate(rate), _sampleRate(sampleRate), _channelCount(channelCount) {
    // A graph that was only partly built is dropped here too, so a non-null `_graph` means a
    // working one.
    if (_rate != 1 && !build())
        stopStretching();
}

TimeStretcher::~TimeStretcher() = default;

bool TimeStretcher::build() {
    const FilterLibrary* filters = FilterLibrary::shared();
    if (!filters)
        return false;
    _graph.reset(filters->graphAlloc());
    if (!_graph)
        return false;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, _channelCount);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);
    // With a time base of one sample, the timestamps that `send` sets are plain frame counts.
    const std::string sourceArguments = "sample_rate=" + std::to_string(_sampleRate) + ":sample_fmt=flt:time_base=1/" +
                                        std::to_string(_sampleRate) + ":channel_layout=" + layoutName;
    if (filters->createFilter(&_source, filters->getByName("abuffer"), "in", sourceArguments.c_str(), nullptr,
                              _graph.get()) < 0 ||
        filters->createFilter(&_sink, filters->getByName("abuffersink"), "out", nullptr, nullptr, _graph.get()) < 0)
        return false;
    // `take` reads the first plane as interleaved floats, so the sink must not settle on a planar
    // or integer format.
    const AVSampleFormat formats[] = {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_NONE};
    if (av_opt_set_int_list(_sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN) < 0)
        return false;

    AVFilterInOut* outputs = filters->inOutAlloc();
    AVFilterInOut* inputs = filters->inOutAlloc();
    bool isBuilt = outputs && inputs;
    if (isBuilt) {
        // The names are seen from the described chain: its input "in" is fed by the source's open
        // output, and its "out" leads to the sink. They are duplicated because freeing the list
        // frees them.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = _source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = _sink;
        isBuilt = filters->parse(_graph.get(), stagesFor(_rate).c_str(), &inputs, &outputs, nullptr) >= 0 &&
                  filters->config(_graph.get(), nullptr) >= 0;
    }
    // Parsing updates both pointers to whatever is still unconnected, so they are freed on success
    // and failure alike. Null is fine here.
    filters->inOutFree(&inputs);
    filters->inOutFree(&outputs);
    return isBuilt;
}

void TimeStretcher::process(std::span<const float> input, std::vector<float>& output) {
    if (_rate == 1) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }
    // Counts whole frames; samples of an incomplete last frame are dropped.
    const auto frameCount = static_cast<std::int64_t>(input.size()) / _channelCount;
    if (frameCount == 0)
        return;
    if (!_graph)
        return appendSilence(frameCount, output);

    _unsent.insert(_unsent.end(), input.begin(), input.begin() + frameCount * _channelCount);
    const auto pieceSize = static_cast<std::size_t>(pieceLength * _channelCount);
    std::size_t sent = 0;
    // With two channels a piece is 2048 floats. If 3000 frames are waiting, two pieces go out and
    // 952 frames stay for the next call.
    for (; _unsent.size() - sent >= pieceSize; sent += pieceSize) {
        if (!send(std::span(_unsent).subspan(sent, pieceSize))) {
            stopStretching();
            // Includes the piece that was refused, so the silence covers its time as well.
            const auto unsentFrames = static_cast<std::int64_t>(_unsent.size() - sent) / _channelCount;
            _unsent.clear();
            return appendSilence(unsentFrames, output);
        }
    }
    _unsent.erase(_unsent.begin(), _unsent.begin() + static_cast<std::ptrdiff_t>(sent));
    take(output);
}

bool TimeStretcher::send(std::span<const float> piece) {
    FrameHandle frame = makeFrame();
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = _sampleRate;
    av_channel_layout_default(&frame->ch_layout, _channelCount);
    // `piece` must hold exactly this many frames, since the copy below goes by the size of the
    // piece and the buffer by this number.
    frame->nb_samples = pieceLength;
    frame->pts = _inputFrameCount;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    std::memcpy(frame->data[0], piece.data(), piece.size_bytes());
    _inputFrameCount += pieceLength;
    // With this flag the filter takes a reference of its own, and `frame` still releases the one
    // held here.
    return FilterLibrary::shared()->addFrame(_source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
}

void TimeStretcher::stopStretching() {
    _graph.reset();
    reportSilence(_rate);
}

void TimeStretcher::take(std::vector<float>& output) {
    FrameHandle frame = makeFrame();
    // A negative result is the normal way out: it also means that the filter needs more input
    // first.
    while (FilterLibrary::shared()->getFrame(_sink, frame.get()) >= 0) {
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        output.insert(output.end(), samples, samples + static_cast<std::ptrdiff_t>(frame->nb_samples) * _channelCount);
        av_frame_unref(frame.get());
    }
}

void TimeStretcher::appendSilence(std::int64_t inputFrames, std::vector<float>& output) {
    const std::int64_t before = _silentFrameCount;
    _silentFrameCount += inputFrames;
    // Rounding the running totals instead of each call keeps errors from adding up. At rate 1.5,
    // three inputs of 100 frames give 67, 66 and 67 frames, together exactly 200.
    const auto count = std::llround(static_cast<double>(_silentFrameCount) / _rate) -
                       std::llround(static_cast<double>(before) / _rate);
    output.insert(output.end(), static_cast<std::size_t>(count * _channelCount), 0.0F);
}
