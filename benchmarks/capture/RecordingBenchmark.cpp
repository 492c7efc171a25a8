/*
 * Records a minute from a synthetic camera and a microphone on a private sound server, then
 * reports memory growth, processor use, frame counts and file size. A thread inside the stream
 * delivers pictures to the sink at 30 a second, while the main thread passes the time in timed
 * waits, two of which sample the heap. The file is probed once the delegate has reported the end,
 * since the packets are counted from the finished movie.
 */
#include "platform/media/capture/TLCaptureStream.h"
#include "support/capture/RecordingDelegate.h"
#include "support/media/CaptureDevices.h"
#include "support/media/ProbedMovie.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <random>
#include <thread>

namespace {

constexpr int width = 1280;
constexpr int height = 720;
constexpr int frameRate = 30;

/// Pans over a ramp with the grain of a sensor, which is far more work to encode than a test pattern.
class GrainyStream final : public TLCaptureStream {
public:
    // The thread holds a reference to the sink, so the sink must outlive the stream. Destroying
    // the `std::jthread` requests a stop and joins, so no picture is delivered after the stream is
    // gone.
    explicit GrainyStream(TLCaptureSink& sink) : _thread([&sink](const std::stop_token& stop) { run(sink, stop); }) {}

private:
    static void run(TLCaptureSink& sink, const std::stop_token& stop) {
        constexpr std::size_t pictureSize = 2 * width * height;
        std::minstd_rand random;
        // Two pictures long, so that a whole picture follows any offset below `pictureSize`.
        std::vector<std::uint8_t> scene(2 * pictureSize);
        // Odd bytes are chroma close to neutral, 124 to 131. Even bytes are luma that climbs from
        // 30 to 189 across a row, plus up to 7 of noise, so nothing overflows a byte.
        for (std::size_t index = 0; index < scene.size(); ++index)
            scene[index] = (index % 2 ? 124 : 30 + index % (2 * width) / 16) + random() % 8;

        // Both clocks are read together: the steady one sets the pace, the other stamps the
        // pictures.
        const auto start = std::chrono::steady_clock::now();
        const double startTime = PNClock::now();
        for (std::size_t number = 0; !stop.stop_requested(); ++number) {
            const double elapsed = static_cast<double>(number) / frameRate;
            // Waits for an absolute time, so a slow delivery does not push back all the later
            // ones.
            std::this_thread::sleep_until(start + std::chrono::duration<double>(elapsed));
            // Each picture starts 97 rows and 4 pixels further on, wrapping at one picture: number
            // 8 gives 1,986,624 % 1,843,200 = 143,424. The offset stays a multiple of 4 bytes,
            // which keeps the YUYV order intact.
            const std::size_t offset = number * (2 * width * 97 + 8) % pictureSize;
            sink.deliver(
                {TLCapturePicture::Format::YUYV, width, height, {&scene[offset], pictureSize}, startTime + elapsed});
        }
    }

    std::jthread _thread;
};

struct GrainyCamera final : TLCaptureDevice {
    GrainyCamera()
        : TLCaptureDevice({.uniqueID = "grainy", .format = TLCaptureDeviceFormat{width, height, frameRate}}) {}

    std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) override {
        return std::make_unique<GrainyStream>(sink);
    }
};

/// The least that is allocated during the next seconds, which leaves out pictures that happen to be waiting.
double leastMebibytesInUse(int seconds) {
    double least = PNInfinity;
    for (const double end = PNClock::now() + seconds; PNClock::now() < end; runFor(0.1)) {
        // Large blocks that malloc maps on their own are missing from `uordblks`, so `hblkhd` is
        // added.
        const struct mallinfo2 heap = mallinfo2();
        least = std::fmin(least, static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20));
    }
    return least;
}

/// A minute of 720p with sound. Memory in its first seconds is set against that in its last.
void recordAMinute(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        // Declared first and so destroyed last, after the controller and the devices.
        PrivateSoundServer server;
        server.addMicrophone("microphone", "Microphone", "speakers");
        const CaptureDevices devices;
        TLCaptureDevice::registerDevice(PNMake<GrainyCamera>());
        const auto take = std::make_shared<RecordingDelegate>();
        const auto controller = PNMake<TLCaptureController>();
        controller->setDelegate(take);
        const auto output = controller->fileOutput();
        runFor(2);

        controller->startRecording();
        // Counts the processor time of all threads. The waits from here to the counter add up to 5
        // + 5 + 45 + 5 = 60 seconds, hence the division by 60: a value of 1 is one core busy
        // throughout.
        const std::clock_t processorTime = std::clock();
        runFor(5);
        const double early = leastMebibytesInUse(5);
        runFor(45);
        state.counters["growth_MiB"] = leastMebibytesInUse(5) - early;
        state.counters["cores"] = static_cast<double>(std::clock() - processorTime) / CLOCKS_PER_SEC / 60;
        controller->stopRecording();
        if (!waitUntil([&] { return take->hasFinished; }) || take->error)
            return state.SkipWithError("The recording failed.");

        const std::string packets = ProbedMovie(take->path).entries("packet=size", "v");
        // The sizes have one space between them, so 1,800 packets show as 1,799 spaces.
        state.counters["frames"] = static_cast<double>(std::count(packets.begin(), packets.end(), ' ') + 1);
        state.counters["dropped"] = static_cast<double>(output->droppedFrameCount());
        state.counters["file_MiB"] = static_cast<double>(output->recordedFileSize()) / (1 << 20);
    }
}
BENCHMARK(recordAMinute)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
