#include "platform/media/capture/TLCaptureStream.h"
#include "support/capture/RecordingDelegate.h"
#include "support/media/CaptureDevices.h"
#include "support/media/ProbedMovie.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <thread>

namespace {

constexpr int width = 1280;
constexpr int height = 720;
constexpr int frameRate = 30;

/// Pans over a ramp with the grain of a sensor, which is far more work to encode than a test pattern.
class GrainyStream final : public TLCaptureStream {
public:
    explicit GrainyStream(TLCaptureSink& sink) : _thread([&sink](const std::stop_token& stop) { run(sink, stop); }) {}

private:
    static void run(TLCaptureSink& sink, const std::stop_token& stop) {
        constexpr std::size_t pictureSize = 2 * width * height;
        std::minstd_rand random;
        std::vector<std::uint8_t> scene(2 * pictureSize);
        for (std::size_t index = 0; index < scene.size(); ++index)
            scene[index] = (index % 2 ? 124 : 30 + index % (2 * width) / 16) + random() % 8;

        const auto start = std::chrono::steady_clock::now();
        const double startTime = PNClock::now();
        for (std::size_t number = 0; !stop.stop_requested(); ++number) {
            const double elapsed = static_cast<double>(number) / frameRate;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(elapsed));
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

double residentMebibytes() {
    const std::string status = readFile("/proc/self/status");
    const std::string_view field = "RssAnon:";
    return std::stod(status.substr(status.find(field) + field.size())) / 1024;
}

/// A minute of 720p with sound. Memory after ten seconds is set against that at the end.
void recordAMinute(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        PrivateSoundServer server;
        server.addMicrophone("microphone", "Microphone", "speakers");
        const CaptureDevices devices;
        TLCaptureDevice::registerDevice(PNMake<GrainyCamera>());
        const auto take = std::make_shared<RecordingDelegate>();
        const auto controller = PNMake<TLCaptureController>();
        controller->setDelegate(take);
        const auto output = controller->fileOutput();

        controller->startRecording();
        runFor(10);
        const double early = residentMebibytes();
        const std::clock_t processorTime = std::clock();
        runFor(50);
        state.counters["growth_MiB"] = residentMebibytes() - early;
        state.counters["cores"] = static_cast<double>(std::clock() - processorTime) / CLOCKS_PER_SEC / 50;
        controller->stopRecording();
        if (!waitUntil([&] { return take->hasFinished; }) || take->error)
            return state.SkipWithError("The recording failed.");

        const std::string packets = ProbedMovie(take->path).entries("packet=size", "v");
        state.counters["frames"] = static_cast<double>(std::count(packets.begin(), packets.end(), ' ') + 1);
        state.counters["dropped"] = static_cast<double>(output->droppedFrameCount());
        state.counters["file_MiB"] = static_cast<double>(output->recordedFileSize()) / (1 << 20);
    }
}
BENCHMARK(recordAMinute)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
