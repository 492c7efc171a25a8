// A window that is one player view, or one audio view.

#include "platform/desktop/YNYonder.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNURL.h"
#include "player/Trimming.h"
#include "shared/CommandLine.h"
#include "shared/ExampleWindow.h"
#include "shared/Keys.h"
#include "telbrin/now_playing/TLNowPlayingInfoController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLErrorAdditions.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <cstdio>

namespace {

// Each option that main and its helpers read is listed in one of two places here: the flags, asked
// for with has(), and the options with a value, read through value(), size() or choice(). A new
// option needs its place there as well as in the usage and the help, which are plain text and
// follow nothing by themselves.
CommandLine::Syntax syntax() {
    return {.usage = "telbrin-player [--controls inline|floating|minimal|none] [--size WxH] [--play] [--audio] "
                     "[--strip] [--trim OUTPUT] [--screenshot PNG] FILE|URL",
            .help = std::string(
                        R"(Plays a file or a URL in a window, until the window is closed. Ends with 1 when it cannot be
played, and says why.

  --controls STYLE  the player view's controls: inline (the default), floating, minimal or none
  --size WxH        the size of the window in points: 960x540 at first, 480x98 with --audio
  --play            starts playing at once
  --audio           shows an audio view, which has no picture, in place of the player view
  --strip           shows the control strip below the window
  --trim OUTPUT     starts with the trim controls; Trim exports the chosen part to the file OUTPUT, prints
                    its start and end in seconds, and ends the program; an empty part is refused, and so
                    is an OUTPUT that exists, at the start or when the export ends
  --screenshot PNG  saves the window as a PNG image once there is something to show, and ends; the only
                    way to run without a display; a PNG that exists is refused, at the start or when saving
)") + commonOptionsHelp +
                    R"(
A value may also be joined to its option, as in --controls=floating. After --, an argument is taken
for the FILE even when it begins with -.
)" + "\n" + playerViewKeys +
                    R"(
While trimming, after Tab, Left and Right move the handle or the playhead that has the focus.
)",
            .flags = {"--play", "--audio", "--strip"},
            .optionsWithValue = {"--controls", "--size", "--trim", "--screenshot"}};
}

TLPlayerViewControlsStyle controlsStyle(const CommandLine& arguments) {
    using enum TLPlayerViewControlsStyle;
    const auto style = arguments.choice<TLPlayerViewControlsStyle>(
        "--controls", "controls style",
        {{"inline", Inline}, {"floating", Floating}, {"minimal", Minimal}, {"none", None}});
    // Trimming would be turned down for these styles anyway, but only in waitUntilTrimmable(),
    // with the window up and the film loaded. Here "--trim out.mp4 --controls=minimal" ends before
    // that. With --audio added it passes, since makeView() then takes no notice of the style.
    if (arguments.has("--trim") && !arguments.has("--audio") && style != Inline && style != Floating)
        arguments.refuse("--trim needs the inline or the floating controls");
    return style;
}

// Both kinds of view come back as their common base, so main drives them alike;
// hasSomethingToShow() alone has to tell them apart again.
std::shared_ptr<TLPlaybackView> makeView(const CommandLine& arguments, TLPlayerViewControlsStyle style) {
    if (arguments.has("--audio"))
        return PNMake<TLAudioView>();

    const auto view = PNMake<TLPlayerView>();
    view->setControlsStyle(style);
    view->setShowsSharingServiceButton(true);
    view->setShowsFullScreenToggleButton(true);
    // A screenshot may be taken long after the window opens, so the controls must not have faded
    // by then.
    view->setCanHideControls(!arguments.has("--screenshot"));
    return view;
}

/// The first picture is up, or whatever stands in for it.
bool hasSomethingToShow(const TLPlaybackView& view) {
    const TLPlayerController& controller = *view.playerController();
    const auto* playerView = dynamic_cast<const TLPlayerView*>(&view);
    // A failure counts as something to show, because the view marks it. Without that, a screenshot
    // of a file that cannot be played would wait for a picture that never comes.
    if (controller.status() != TLPlayerControllerStatus::ReadyToPlay)
        return controller.status() == TLPlayerControllerStatus::Failed;
    // Once ready, an audio view passes at once, as the cast gives null, and so does a film without
    // enabled video. A player view with video also waits until its picture can be drawn.
    return !playerView || !controller.hasEnabledVideo() || playerView->isReadyForDisplay();
}

/// A view takes the media keys by itself when it starts to play. With this they can also be what starts it.
PNObservation claimMediaKeysOnceShown(const TLPlaybackView& view) {
    // The check runs each time the loop is about to wait, and hasClaimed lives inside the closure,
    // so the keys are claimed once and not again on every turn. The view is held by reference and
    // must outlive the returned observation.
    return PNRunLoop::main().observeBeforeWaiting(0, [&view, hasClaimed = false]() mutable {
        if (!hasClaimed && hasSomethingToShow(view)) {
            hasClaimed = true;
            view.nowPlayingInfoController()->becomeNowPlayingApp();
        }
    });
}

} // namespace

int main(int argumentCount, char** argumentValues) {
    const CommandLine arguments(argumentCount, argumentValues, syntax());
    YNYonder::localOrigin().setApplicationName("Telbrin Player");
    const DWSize size = arguments.size("--size", arguments.has("--audio") ? DWSize{480, 98} : DWSize{960, 540});
    const auto style = controlsStyle(arguments);
    const auto screenshotPath = arguments.value("--screenshot");
    // An output that exists is refused before anything loads. The export looks again when it ends,
    // since a file can appear in the meantime.
    if (const auto trimmed = arguments.value("--trim"))
        arguments.requireNewFile(*trimmed);
    if (screenshotPath) {
        arguments.requireNewFile(*screenshotPath);
        prepareForScreenshot();
    } else {
        requireDisplay(arguments);
    }

    const auto view = makeView(arguments, style);

    const PNURL url = PNURL::fromUserInput(arguments.operand());
    const auto controller = PNMake<TLPlayerController>(PNMake<TLPlayer>(url));
    view->setPlayerController(controller);
    if (arguments.has("--play"))
        controller->play();
    // The name keeps the observation until main returns, so a failure is reported during the wait
    // for trimming, the trim, the playing or the screenshot. The error is tested because a change
    // of it may also be to null.
    const auto reportingFailure = controller->observe("error", [&] {
        if (const auto error = controller->error())
            std::fprintf(stderr, "%s: %s\n", arguments.operand().c_str(), TLLocalizedSummary(*error).c_str());
    });

    // The window is named by the film, or by where it comes from when its address has no file name.
    const std::string name = url.lastPathComponent().empty() ? url.description() : url.lastPathComponent();
    const auto window = showExampleWindow(view, size, name, screenshotPath.has_value());
    if (arguments.has("--strip"))
        showControlStrip(*window);
    if (arguments.has("--trim")) {
        // This waits for a screenshot too. It is false as well when the window is closed before
        // the film has loaded.
        if (!waitUntilTrimmable(*view, *window))
            return 1;
        // Here trim() runs the window until it closes, so its result is the exit status: 0 for an
        // exported file, 1 for a cancelled or failed trim.
        if (!screenshotPath)
            return trim(*view, *window, PNURL::fileURL(*arguments.value("--trim"))) ? 0 : 1;
        // For a screenshot the trim controls are only put up: the handler is empty, and nothing is
        // exported to OUTPUT.
        view->beginTrimmingWithCompletionHandler({});
    }
    if (!screenshotPath) {
        const auto claiming = claimMediaKeysOnceShown(*view);
        // What went wrong has been said; the window would show no more than a mark of the failure.
        runUntilClosed(*window, [&] { return controller->error() != nullptr; });
        // The loop ends by a closed window or by an error, and only the error makes the status 1.
        return controller->error() ? 1 : 0;
    }
    // Outside a trim hasFilledTrack() is true at once, so the first condition decides alone;
    // within one, the picture also waits for the thumbnails or the waveform.
    const bool isSaved =
        saveScreenshot(*window, *screenshotPath, [&] { return hasSomethingToShow(*view) && hasFilledTrack(*view); });
    // A file that cannot be played can still give a saved image, of the mark of failure, and yet
    // ends with 1.
    return isSaved && !controller->error() ? 0 : 1;
}
