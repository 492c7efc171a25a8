#pragma once

#include <string>
#include <vector>

struct pa_stream;

/// Listens to an output of the `PrivateSoundServer`, in mono. While it does, that output has a short latency.
class SoundRecorder {
public:
    static constexpr int sampleRate = 48000;

    explicit SoundRecorder(const std::string& output = "speakers");
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
    ~SoundRecorder();

    /// The last so many seconds; fewer samples at first.
    std::vector<float> latest(double seconds) const;
    /// Samples heard so far, which the server's own clock has paced: a second of them is a second that it has played.
    std::size_t sampleCount() const;
    /// Those from the `sampleCount` then on.
    std::vector<float> since(std::size_t count) const;
    /// Of the last tenth of a second.
    double peak() const;
    double frequency() const;
    /// The `PNClock::now` of each sound that began after a silence.
    std::vector<double> onsets() const;

private:
    void read();

    // Under the Pulse lock.
    pa_stream* _stream = nullptr;
    std::vector<float> _samples;
    std::vector<double> _onsets;
    std::size_t _silentCount = 0;
};
