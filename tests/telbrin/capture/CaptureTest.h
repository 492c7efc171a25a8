#pragma once

#include "platform/media/capture/TLCaptureSession.h"
#include "support/capture/RecordingDelegate.h"
#include "support/media/CaptureDevices.h"
#include "support/runtime/TestClock.h"
#include "telbrin/capture/TLCaptureDeviceSelectionController.h"

#include <gmock/gmock.h>

/// A controller with a delegate and, as yet, no session and no devices.
struct CaptureTest : testing::Test {
    using Location = TLCaptureDevice::Location;

    CaptureTest() { controller->setDelegate(delegate); }

    static std::shared_ptr<TLCaptureSession> makeRunningSession() {
        auto session = PNMake<TLCaptureSession>();
        session->addOutput(PNMake<TLCaptureMovieFileOutput>());
        session->startRunning();
        return session;
    }

    TLCaptureDeviceSelectionController& selection() { return *controller->captureDeviceSelectionController(); }

    /// What a control that is bound to the key would show: the value that observers were last told.
    std::function<PNValue()> watch(const std::string& key) {
        const auto value = std::make_shared<PNValue>();
        observations += controller->observe(key, PNObserve::Initial | PNObserve::New,
                                            [value](const PNChange& change) { *value = change.newValue; });
        return [value] { return *value; };
    }

    TestClock clock;
    CaptureDevices devices;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<TLCaptureController> controller = PNMake<TLCaptureController>();
    PNObservations observations;
};
