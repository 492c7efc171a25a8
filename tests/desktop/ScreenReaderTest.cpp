// The views as a screen reader finds them over AT-SPI.

#include "support/toolkit/ScreenReader.h"
#include "platform/media/capture/TLTestPatternCamera.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLMediaSelection.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/capture/TLCaptureView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include <unistd.h>

namespace {

/// One element as the screen reader finds it.
struct Element {
    std::string role;
    std::string name;
    std::string marks;
};

std::vector<Element> readScreen() {
    const ProgramResult result =
        runProgram({"/usr/bin/python3", sourcePath("tests/desktop/read_screen.py"), std::to_string(getpid())});
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<Element> elements;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Element element;
        std::getline(fields, element.role, '\t');
        std::getline(fields, element.name, '\t');
        std::getline(fields, element.marks, '\t');
        elements.push_back(element);
    }
    return elements;
}

/// Waits until the screen reader finds an element by that name, and answers what it read then.
std::vector<Element> readScreenUntil(const std::string& name, const std::string& marks = "*") {
    std::vector<Element> elements;
    const bool found = waitUntil([&] {
        elements = readScreen();
        return std::ranges::any_of(elements, [&](const Element& element) {
            return element.name == name && (marks == "*" || element.marks == marks);
        });
    });
    EXPECT_TRUE(found) << "Nothing reads as " << name << " (" << marks << ")";
    return elements;
}

std::string marksOf(const std::vector<Element>& elements, const std::string& name) {
    const auto found = std::ranges::find(elements, name, &Element::name);
    return found == elements.end() ? "absent" : found->marks;
}

/// The framework's strings table, read from its files.
class StringsTable {
public:
    StringsTable() {
        const std::regex entry(R"re(^"(.*)" = "(.*)";$)re");
        for (const auto& file : std::filesystem::directory_iterator(sourcePath("resources/strings"))) {
            std::istringstream lines(readFile(file.path()));
            std::smatch match;
            for (std::string line; std::getline(lines, line);)
                if (std::regex_match(line, match, entry))
                    _texts.emplace(match[1], match[2]);
        }
    }

    /// A name is read out as it should be when it is one of the texts, or one with its blanks filled in, and not a
    /// key that has some other text.
    bool isText(const std::string& name) const {
        const auto asKey = _texts.find(name);
        if (asKey != _texts.end() && asKey->second != name)
            return false;
        const std::regex blank(R"(%(@|l?d|\{public\}@))");
        return std::ranges::any_of(_texts, [&](const auto& entry) {
            const std::string escaped =
                std::regex_replace(entry.second, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
            return std::regex_match(name, std::regex(std::regex_replace(escaped, blank, ".+")));
        });
    }

private:
    std::map<std::string, std::string> _texts;
};

enum class Scene {
    Inline,
    Floating,
    Minimal,
    Audio,
    InlineTrim,
    AudioTrim,
    InlineCapture,
    FloatingCapture,
    DeviceCapture
};

/// A view of one kind on the private desktop, with its controls on screen.
class ViewOnDesktop {
public:
    explicit ViewOnDesktop(Scene scene) {
        if (scene >= Scene::InlineCapture) {
            showCapture(scene);
            return;
        }
        const auto view = makePlaybackView(scene);
        view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(Fixture::Feature))));
        _view = view;
        window = desktop.showWindow(view, {960, 540});
        EXPECT_TRUE(waitUntil([&] { return view->playerController()->canSeek(); }));
        if (scene == Scene::InlineTrim || scene == Scene::AudioTrim) {
            EXPECT_TRUE(waitUntil([&] { return view->canBeginTrimming(); }));
            view->beginTrimmingWithCompletionHandler([](auto) {});
        }
    }

    TLPlayerController& controller() { return *std::dynamic_pointer_cast<TLPlaybackView>(_view)->playerController(); }

    TestDesktop desktop;
    std::shared_ptr<PNWindow> window;

private:
    static std::shared_ptr<TLPlaybackView> makePlaybackView(Scene scene) {
        if (scene == Scene::Audio || scene == Scene::AudioTrim)
            return PNMake<TLAudioView>();
        const auto view = PNMake<TLPlayerView>();
        view->setControlsStyle(scene == Scene::Floating  ? TLPlayerViewControlsStyle::Floating
                               : scene == Scene::Minimal ? TLPlayerViewControlsStyle::Minimal
                                                         : TLPlayerViewControlsStyle::Inline);
        view->setShowsFullScreenToggleButton(true);
        view->setShowsFrameSteppingButtons(true);
        view->setCanHideControls(false);
        return view;
    }

    void showCapture(Scene scene) {
        _server.emplace();
        _server->addMicrophone("desk", "Desk", "speakers");
        TLCaptureDevice::registerDevice(PNMake<TLTestPatternCamera>(TLCaptureDeviceFormat{640, 360}));
        const auto view = PNMake<TLCaptureView>();
        view->setControlsStyle(scene == Scene::FloatingCapture ? TLCaptureViewControlsStyle::Floating
                               : scene == Scene::DeviceCapture ? TLCaptureViewControlsStyle::InlineDeviceSelection
                                                               : TLCaptureViewControlsStyle::Inline);
        view->showControlsForAuxiliaryControl();
        _view = view;
        window = desktop.showWindow(view, {1100, 400});
    }

    std::optional<PrivateSoundServer> _server;
    std::shared_ptr<PNView> _view;
};

TEST(ScreenReader, ReadsEveryControlOfEveryViewInWords) {
    const ScreenReader screenReader;
    const StringsTable strings;
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::Inline, "Play/pause"},
        {Scene::Floating, "Step back one frame"},
        {Scene::Minimal, "Play/pause"},
        {Scene::Audio, "Fast forward"},
        {Scene::InlineTrim, "Trim"},
        {Scene::AudioTrim, "Trim"},
        {Scene::InlineCapture, "Recording time"},
        {Scene::FloatingCapture, "Full volume"},
        {Scene::DeviceCapture, "Camera and microphone"},
    };
    for (const auto& [scene, someName] : scenes) {
        ViewOnDesktop shown(scene);
        const std::vector<Element> elements = readScreenUntil(someName);
        for (const Element& element : elements)
            EXPECT_TRUE(element.role == "frame" || strings.isText(element.name))
                << "In scene " << int(scene) << ", a " << element.role << " reads as " << element.name;
    }
}

TEST(ScreenReader, TogglesTellWhetherTheyAreOn) {
    const ScreenReader screenReader;
    ViewOnDesktop shown(Scene::Inline);
    const auto screen = readScreenUntil("Play/pause");
    for (const char* toggle : {"Play/pause", "Mute", "Show duration", "Full screen"})
        EXPECT_EQ(marksOf(screen, toggle), "") << toggle;
    EXPECT_EQ(marksOf(screen, "Remaining time"), "");
    EXPECT_EQ(std::ranges::find(screen, "Remaining time", &Element::name)->role, "label");

    screenReader.press("Play/pause");
    readScreenUntil("Play/pause", "checked pressed");
    EXPECT_TRUE(shown.controller().isPlaying());
    screenReader.press("Play/pause");
    readScreenUntil("Play/pause", "");
    EXPECT_FALSE(shown.controller().isPlaying());

    screenReader.press("Mute");
    readScreenUntil("Mute", "checked pressed");
    EXPECT_EQ(shown.controller().volume(), 0);

    // The time under the button changes with it, and is still the label.
    screenReader.press("Show duration");
    const auto withDuration = readScreenUntil("Show duration", "checked pressed");
    EXPECT_EQ(marksOf(withDuration, "Remaining time"), "absent");
    EXPECT_EQ(std::ranges::find(withDuration, "Duration", &Element::name)->role, "label");

    screenReader.press("Full screen");
    readScreenUntil("Full screen", "checked pressed");
}

TEST(ScreenReader, TheStripsSubtitlesButtonTellsWhetherSubtitlesShow) {
    const ScreenReader screenReader;
    ViewOnDesktop shown(Scene::Inline);
    shown.window->makeFirstResponder(shown.window->contentView().get());
    const auto strip = PNMake<PNKeyrailWindow>();
    strip->showBelow(*shown.window);
    const auto subtitlesShow = [&] {
        const auto option = shown.controller().currentLegibleKeyrailMediaSelectionOption();
        return option && option->title().value_or("Off") != "Off";
    };
    // The film starts with its subtitles on.
    readScreenUntil("audio and subtitles", "checked pressed");
    ASSERT_TRUE(subtitlesShow());

    screenReader.press("audio and subtitles");
    readScreenUntil("audio and subtitles", "");
    EXPECT_FALSE(subtitlesShow());
    screenReader.press("audio and subtitles");
    readScreenUntil("audio and subtitles", "checked pressed");
    EXPECT_TRUE(subtitlesShow());
}

} // namespace
