// A window that is one capture view, which records to a file.

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/media/capture/TLTestPatternCamera.h"
#include "recorder/RecordingHost.h"
#include "shared/CommandLine.h"
#include "shared/ExampleWindow.h"
#include "shared/Keys.h"

#include <filesystem>

namespace {

CommandLine::Syntax syntax() {
    return {.usage = "telbrin-recorder [--controls inline|floating|devices] [--test-camera] [--audio] "
                     "[--strip] [--screenshot PNG] OUTPUT",
            .help =
                std::string(
                    R"(Shows the default camera and microphone in a window, and records to the file OUTPUT, which must
not exist yet; a later recording goes beside it, such as "take 2.mov" beside take.mov. Ends when the
window is closed, with 1 if a recording failed.

  --controls STYLE  the capture view's controls: inline (the default), floating, or devices, a bar with
                    nothing but the menu of cameras and microphones
  --test-camera     adds a camera that shows a test pattern
  --audio           records sound alone
  --strip           shows the control strip below the window
  --screenshot PNG  saves the window as a PNG image once there is something to show, and ends; the only
                    way to run without a display; a PNG that exists is refused, at the start or when saving
)") + commonOptionsHelp +
                R"(
A value may also be joined to its option, as in --controls=floating. After --, an argument is taken
for the OUTPUT even when it begins with -.
)" + "\n" + captureViewKeys,
            .flags = {"--test-camera", "--audio", "--strip"},
            .optionsWithValue = {"--controls", "--screenshot"}};
}

// The word "devices" stands for InlineDeviceSelection; the other two words are named like their
// styles. They must agree with the usage and the help in syntax().
TLCaptureViewControlsStyle controlsStyle(const CommandLine& arguments) {
    using enum TLCaptureViewControlsStyle;
    return arguments.choice<TLCaptureViewControlsStyle>(
        "--controls", "controls style",
        {{"inline", Inline}, {"floating", Floating}, {"devices", InlineDeviceSelection}});
}

std::shared_ptr<TLCaptureView> makeView(const CommandLine& arguments, TLCaptureViewControlsStyle style) {
    auto view = PNMake<TLCaptureView>();
    view->setControlsStyle(style);
    // Without a picture to uncover, the controls may as well stay.
    if (arguments.has("--audio") || arguments.has("--screenshot"))
        view->showControlsForAuxiliaryControl();
    return view;
}

/// The view's default session records pictures too, so sound alone takes one of our own.
void recordSoundOnly(TLCaptureView& view) {
    // The session has a sound file output and no other, and it is started here by hand, since
    // hasSomethingToShow() waits for a running session.
    const auto session = PNMake<TLCaptureSession>();
    session->addOutput(PNMake<TLCaptureAudioFileOutput>());
    view.setSession(session, false, true);
    session->startRunning();
}

/// The first picture is up, or whatever stands in for it.
bool hasSomethingToShow(const TLCaptureView& view) {
    // A view without a video device needs only the running session; with one, it must also have a
    // picture ready, or the screenshot could catch an empty view.
    return view.captureController()->isCaptureSessionRunning() && (!view.videoDevice() || view.isReadyForDisplay());
}

} // namespace

int main(int argumentCount, char** argumentValues) {
    const CommandLine arguments(argumentCount, argumentValues, syntax());
    const auto style = controlsStyle(arguments);
    const std::filesystem::path output = arguments.operand();
    // RecordingHost would step aside to a free name by itself, but then the first recording would
    // not be in the file that was asked for. So an OUTPUT that exists is refused at the start, and
    // numbers are left to later recordings.
    arguments.requireNewFile(output);
    const auto screenshotPath = arguments.value("--screenshot");
    // One branch or the other must come before the view is made: a screenshot needs no display,
    // and all other runs end here without one.
    if (screenshotPath) {
        arguments.requireNewFile(*screenshotPath);
        prepareForScreenshot();
    } else {
        requireDisplay(arguments);
    }

    const auto view = makeView(arguments, style);
    if (arguments.has("--test-camera"))
        TLCaptureDevice::registerDevice(PNMake<TLTestPatternCamera>());
    if (arguments.has("--audio"))
        recordSoundOnly(*view);
    // The view refers to its delegate weakly, so this local is what keeps the host alive to take
    // recordings until main returns.
    const auto host = PNMake<RecordingHost>(view, output);

    const DWSize size = arguments.has("--audio") ? DWSize{720, 180} : DWSize{960, 540};
    // Only the file name goes into the title: "clips/take.mov" gives a window called "take.mov",
    // while the host keeps the whole path, so that a second recording becomes "clips/take 2.mov".
    const auto window = showExampleWindow(view, size, output.filename(), screenshotPath.has_value());
    if (arguments.has("--strip"))
        showControlStrip(*window);
    // Nothing on this path starts a recording, so it leaves without finish().
    if (screenshotPath)
        return saveScreenshot(*window, *screenshotPath, [&] { return hasSomethingToShow(*view); }) ? 0 : 1;

    runUntilClosed(*window);
    // The window can be closed in the middle of a recording. This stops it and waits for its file,
    // and must come before hasFailed() is read, since an error in those last moments arrives only
    // during the wait.
    host->finish();
    return host->hasFailed() ? 1 : 0;
}
