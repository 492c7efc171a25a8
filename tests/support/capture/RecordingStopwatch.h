#pragma once

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "support/runtime/TestClock.h"
#include "telbrin/capture/TLCaptureController.h"

#include <gtest/gtest.h>

/// Times a recording that is started, paused, resumed and stopped in real time.
///
/// A busy machine may stall anywhere, so each of the four steps is only known to lie between `willAct` and the change
/// of status that follows. That gives the recording a least and a greatest length.
class RecordingStopwatch {
public:
    explicit RecordingStopwatch(TLCaptureController& controller)
        : _output(controller.fileOutput()), _observation(controller.observe("status", [this] {
              if (_after.size() < _before.size())
                  _after.push_back(PNClock::now());
          })) {}

    void willAct() { _before.push_back(PNClock::now()); }

    /// Before the stop, which drops what the devices have yet to deliver.
    [[nodiscard]] bool waitForDevices() {
        return waitUntil([this] {
            _leastLength = (_before.at(1) - _after.at(0)) + (PNClock::now() - _after.at(2));
            return _output->recordedDuration().seconds() >= _leastLength - 0.15;
        });
    }

    /// To within 0.2 s.
    void expectLength(double length) const {
        ASSERT_EQ(_after.size(), 4);
        EXPECT_GE(length, _leastLength - 0.2);
        EXPECT_LE(length, (_after[1] - _before[0]) + (_after[3] - _before[2]) + 0.2);
    }

private:
    const std::shared_ptr<TLCaptureFileOutput> _output;
    std::vector<double> _before;
    std::vector<double> _after;
    double _leastLength = 0;
    const PNObservation _observation;
};
