// The views as a screen reader finds them over AT-SPI.

#include "support/toolkit/ScreenReader.h"
#include "platform/media/capture/TLTestPatternCamera.h"
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/MediaFixtures.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLMediaSelection.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/capture/TLCaptureView.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/route_picker/TLRoutePickerView.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include <unistd.h>

namespace {

/// One element as the screen reader finds it. A slider's value reads as "5.5 of 0.0 to 12.0".
struct Element {
    std::string role;
    std::string name;
    // The state marks as one string: "checked pressed" for a toggle that is on, empty for one that
    // is off.
    std::string marks;
    std::string description;
    std::string value;
    /// The name of the window that it is in.
    std::string window;
};

/// What a process shows, by default this one.
std::vector<Element> readScreen(int process = getpid()) {
    // The script runs as a process of its own and prints one element to a line, with role, name,
    // marks, description and value separated by tabs. A failed script is reported, and what it
    // printed is still parsed.
    const ProgramResult result =
        runProgram({"/usr/bin/python3", sourcePath("tests/desktop/read_screen.py"), std::to_string(process)});
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<Element> elements;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Element element;
        std::getline(fields, element.role, '\t');
        std::getline(fields, element.name, '\t');
        std::getline(fields, element.marks, '\t');
        std::getline(fields, element.description, '\t');
        std::getline(fields, element.value, '\t');
        // A frame opens a new window and the elements after it inherit its name, so the script's
        // order matters: after a frame named Test, a slider gets the window Test until the next
        // frame. The first element has nothing to inherit from and takes its own name, whatever
        // its role.
        element.window = element.role == "frame" || elements.empty() ? element.name : elements.back().window;
        elements.push_back(element);
    }
    return elements;
}

/// Waits until the screen reader finds an element by that name, in the window of that name if one is given, and
/// answers what it read then.
std::vector<Element> readScreenUntil(const std::string& name, const std::string& marks = "*",
                                     const std::string& window = {}) {
    std::vector<Element> elements;
    const bool found = waitUntil([&] {
        elements = readScreen();
        // An asterisk for the marks accepts any. An empty string can't do that, since it asks for
        // an element with no marks, such as a toggle that is off. For the window, empty does mean
        // any.
        return std::ranges::any_of(elements, [&](const Element& element) {
            return element.name == name && (marks == "*" || element.marks == marks) &&
                   (window.empty() || element.window == window);
        });
    });
    EXPECT_TRUE(found) << "Nothing reads as " << name << " (" << marks << ") in " << window;
    return elements;
}

/// Clicks the opener of a menu and answers what the screen reader reads while the menu is open. The reading is done
/// from a timer, since the test itself is held up in the menu's loop.
std::vector<Element> readOpenMenu(TestDesktop& desktop, PNView& opener) {
    std::vector<Element> elements;
    bool isReading = false;
    const auto read = [&] {
        PNMenu* menu = PNMenu::openMenu();
        // The timer can fire again while the wait below runs the event loop. The exchange sets the
        // flag and lets the first call through, so the menu is read by one call; ticks before the
        // menu opens leave the flag alone.
        if (!menu || std::exchange(isReading, true))
            return;
        (void)waitUntil([&] {
            elements = readScreen();
            return std::ranges::any_of(elements, [](const Element& element) { return element.role == "menu item"; });
        });
        // Closing the menu ends its loop, and with that the click below can return. It is closed
        // even if no item was read.
        menu->cancelTrackingWithoutAnimation();
    };
    // The common modes include the one the menu's loop runs in, so both timers fire while the menu
    // is open.
    const auto reader = PNTimer::every(0.05, read, PNRunLoopMode::Common);
    const auto giveUp = [] {
        if (PNMenu* menu = PNMenu::openMenu())
            menu->cancelTrackingWithoutAnimation();
    };
    // Should the reading not close the menu, this does so after 30 s, so that the click is not
    // stuck for good.
    const auto watchdog = PNTimer::after(30, giveUp, PNRunLoopMode::Common);
    desktop.click(opener);
    EXPECT_TRUE(waitUntil([&] { return isReading && !PNMenu::openMenu(); })) << "No menu opened and closed";
    return elements;
}

std::string marksOf(const std::vector<Element>& elements, const std::string& name) {
    // The first element by that name decides, in whatever window it is. The word absent tells a
    // missing element from one that is there without marks.
    const auto found = std::ranges::find(elements, name, &Element::name);
    return found == elements.end() ? "absent" : found->marks;
}

std::string roleOf(const std::vector<Element>& elements, const std::string& name) {
    const auto found = std::ranges::find(elements, name, &Element::name);
    return found == elements.end() ? "absent" : found->role;
}

/// The framework's strings table, read from its files.
class StringsTable {
public:
    StringsTable() {
        // Matches a whole line of the form "key" = "text"; and nothing else, so comments and blank
        // lines are skipped. A key found a second time keeps its first text.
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
        // A name that equals a key passes only if that key's text is the same. Otherwise the key
        // itself has reached the screen in place of its text, and it is refused even if some other
        // entry would match it.
        const auto asKey = _texts.find(name);
        if (asKey != _texts.end() && asKey->second != name)
            return false;
        const std::regex blank(R"(%(@|l?d|\{public\}@))");
        return std::ranges::any_of(_texts, [&](const auto& entry) {
            // Punctuation is escaped before the blanks are replaced, so that the .+ put in for a
            // blank keeps its meaning. A text "Volume %d." becomes "Volume .+\." and matches
            // "Volume 5." but not "Volume 5".
            const std::string escaped =
                std::regex_replace(entry.second, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
            return std::regex_match(name, std::regex(std::regex_replace(escaped, blank, ".+")));
        });
    }

    const std::map<std::string, std::string>& texts() const { return _texts; }

private:
    std::map<std::string, std::string> _texts;
};

/// Only the first word of a name, or of a sentence or label within it, begins with a capital, as in "Play sound on".
/// Words in capitals, such as "KB", are left as they are.
bool isInSentenceCase(const std::string& name) {
    // Looks for a capital and a small letter after a space, unless a sentence mark comes before
    // the space. "Play Sound on" is caught at "y So"; "Trim. Cancel" and "12 KB" pass. The first
    // letter of the name is not looked at.
    static const std::regex titleWord(R"([^.:!?]\s+[[:upper:]][[:lower:]])");
    return !std::regex_search(name, titleWord);
}

// The order matters: the scenes from InlineCapture on are shown by showCapture(), so a playback
// scene has to go before it.
enum class Scene {
    Inline,
    Floating,
    Minimal,
    Audio,
    InlineTrim,
    AudioTrim,
    Strip,
    OutputDevices,
    RoutePicker,
    InlineCapture,
    FloatingCapture,
    DeviceCapture,
    NoCamera
};

/// A view of one kind on the private desktop, with its controls on screen.
class ViewOnDesktop {
public:
    explicit ViewOnDesktop(Scene scene) {
        if (scene >= Scene::InlineCapture) {
            showCapture(scene);
            return;
        }
        if (scene == Scene::RoutePicker) {
            _view = PNMake<TLRoutePickerView>();
            window = desktop.showWindow(_view, {88, 44});
            return;
        }
        if (scene == Scene::OutputDevices) {
            // A second output, so that there is a choice to offer.
            _server.emplace();
            _server->addOutput("headset", "Headset", "device.bus=bluetooth");
        }
        const auto view = makePlaybackView(scene);
        view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(Fixture::Feature))));
        _view = view;
        window = desktop.showWindow(view, {960, 540});
        // Seeking becomes possible only once the film has loaded far enough, and tests seek as
        // soon as the constructor returns.
        EXPECT_TRUE(waitUntil([&] { return view->playerController()->canSeek(); }));
        if (scene == Scene::InlineTrim || scene == Scene::AudioTrim) {
            // Trimming may not be possible the moment the view is shown. The empty handler drops
            // the result, as the tests look at the trimming controls alone.
            EXPECT_TRUE(waitUntil([&] { return view->canBeginTrimming(); }));
            view->beginTrimmingWithCompletionHandler([](auto) {});
        }
        if (scene == Scene::Strip) {
            window->makeFirstResponder(window->contentView().get());
            _strip = PNMake<PNKeyrailWindow>();
            _strip->showBelow(*window);
        }
    }

    ~ViewOnDesktop() {
        // Devices are registered with the class and not with this object, so a camera left behind
        // would turn up in the next scene. NoCamera depends on there being none.
        if (_camera)
            TLCaptureDevice::unregisterDevice(*_camera);
    }

    // For scenes with a playback view only. For the route picker and the capture scenes the cast
    // gives null, and there is no controller to return.
    TLPlayerController& controller() { return *std::dynamic_pointer_cast<TLPlaybackView>(_view)->playerController(); }
    PNView& view() { return *_view; }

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
        // Controls that faded out during a reading would be missing from it.
        view->setCanHideControls(false);
        return view;
    }

    void showCapture(Scene scene) {
        _server.emplace();
        _server->addMicrophone("desk", "Desk", "speakers");
        // NoCamera still gets a microphone, so what the view reports there is about the camera
        // alone.
        if (scene != Scene::NoCamera) {
            _camera = PNMake<TLTestPatternCamera>(TLCaptureDeviceFormat{640, 360});
            TLCaptureDevice::registerDevice(_camera);
        }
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
    std::shared_ptr<PNKeyrailWindow> _strip;
    std::shared_ptr<TLCaptureDevice> _camera;
};

TEST(ScreenReader, ReadsEveryControlOfEveryViewInWords) {
    const ScreenReader screenReader;
    const StringsTable strings;
    // The name beside each scene is one to wait for before judging the rest, since the views take
    // a moment to reach the reader.
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::Inline, "Play/pause"},
        {Scene::Floating, "Step back one frame"},
        {Scene::Minimal, "Play/pause"},
        {Scene::Audio, "Fast forward"},
        {Scene::InlineTrim, "Trim"},
        {Scene::AudioTrim, "Trim"},
        {Scene::Strip, "Audio and subtitles"},
        {Scene::RoutePicker, "Choose audio route"},
        {Scene::InlineCapture, "Recording time"},
        {Scene::FloatingCapture, "Full volume"},
        {Scene::DeviceCapture, "Camera and microphone"},
        {Scene::NoCamera, "Camera unavailable"},
    };
    // The table itself is checked first, which covers texts that no scene puts on the screen.
    for (const auto& [key, text] : strings.texts())
        EXPECT_TRUE(isInSentenceCase(text)) << key << " reads as " << text;
    for (const auto& [scene, someName] : scenes) {
        ViewOnDesktop shown(scene);
        const std::vector<Element> elements = readScreenUntil(someName);
        for (const Element& element : elements) {
            EXPECT_TRUE(isInSentenceCase(element.name))
                << "In scene " << int(scene) << ", a " << element.role << " reads as " << element.name;
            // A window is named by its host.
            if (element.role == "frame")
                continue;
            EXPECT_TRUE(strings.isText(element.name))
                << "In scene " << int(scene) << ", a " << element.role << " reads as " << element.name;
            // islower() takes an unsigned char value, and the first byte of a name that starts
            // with a non-ASCII letter may be negative as a plain char, hence the cast. This check
            // lets elements without a name pass.
            EXPECT_FALSE(!element.name.empty() && std::islower(static_cast<unsigned char>(element.name.front())))
                << "In scene " << int(scene) << ", a " << element.role << " reads as " << element.name;
        }
    }
}

// The names and values that tests of the views themselves can only take on trust, as the screen reader hears them.
TEST(ScreenReader, HearsTheNamesOfPartsPicturesAndMenusAndTheStripTimelinesValue) {
    const ScreenReader screenReader;
    struct Case {
        Scene scene;
        /// The label of the button that opens the menu to read, if any.
        std::string opener;
        // Role, name and window pick the element out; description and value are then compared. The
        // marks are left empty and take no part.
        Element expected;
    } cases[] = {
        {Scene::InlineTrim, "", {"slider", "Selection start", "", "", "0.0 of 0.0 to 12.0", "Test"}},
        {Scene::InlineTrim, "", {"slider", "Selection end", "", "", "12.0 of 0.0 to 12.0", "Test"}},
        {Scene::InlineTrim, "", {"slider", "Playhead", "", "", "5.5 of 0.0 to 12.0", "Test"}},
        {Scene::Inline, "", {"slider", "Timeline", "", "five seconds", "5.5 of 0.0 to 12.0", "Test"}},
        {Scene::Strip, "", {"slider", "Timeline", "", "five seconds", "5.5 of 0.0 to 12.0", "Control strip"}},
        {Scene::RoutePicker, "", {"push button", "Choose audio route", "", "", "", "Test"}},
        {Scene::NoCamera, "", {"image", "Camera unavailable", "", "", "", "Test"}},
        {Scene::DeviceCapture,
         "Camera and microphone",
         {"popup menu", "Camera and microphone", "", "", "", "Camera and microphone"}},
        {Scene::OutputDevices, "Output device", {"popup menu", "Play sound on", "", "", "", "Play sound on"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.expected.name);
        ViewOnDesktop shown(each.scene);
        // Placed at 5.5 s so that the timeline and playhead values are known. 5.5 is exact in
        // binary, so the time can be compared with ==.
        if (each.scene == Scene::Inline || each.scene == Scene::InlineTrim || each.scene == Scene::Strip) {
            shown.controller().seekToTime(5.5);
            ASSERT_TRUE(waitUntil([&] { return shown.controller().currentTime() == 5.5; }));
        }
        const auto find = [&](const std::vector<Element>& elements) {
            return std::ranges::find_if(elements, [&](const Element& element) {
                return element.window == each.expected.window && element.role == each.expected.role &&
                       element.name == each.expected.name;
            });
        };
        // Description and value may lag behind the element itself, so the polling waits for them
        // as well. When it gives up, the checks below run on the last reading and name what
        // differs.
        const auto isAsExpected = [&](const std::vector<Element>& elements) {
            const auto found = find(elements);
            return found != elements.end() && found->description == each.expected.description &&
                   found->value == each.expected.value;
        };
        std::vector<Element> elements;
        if (each.opener.empty()) {
            (void)waitUntil([&] { return isAsExpected(elements = readScreen()); });
        } else {
            std::shared_ptr<PNView> opener;
            // The assignment inside the condition keeps the view that was found for use after the
            // wait. A button may appear late, as the device button does once a second output is
            // known.
            ASSERT_TRUE(waitUntil([&] { return (opener = shownView(shown.view(), each.opener)) != nullptr; }));
            elements = readOpenMenu(shown.desktop, *opener);
        }
        const auto found = find(elements);
        std::string read;
        for (const Element& element : elements)
            read += element.window + " | " + element.role + " | " + element.name + "\n";
        // Without this exit the checks below would dereference the end iterator. The loop goes on,
        // so one missing element does not hide the other cases.
        if (found == elements.end()) {
            ADD_FAILURE() << "No " << each.expected.role << " in " << each.expected.window << "; read:\n" << read;
            continue;
        }
        EXPECT_EQ(found->description, each.expected.description);
        EXPECT_EQ(found->value, each.expected.value);
    }
}

TEST(ScreenReader, TogglesTellWhetherTheyAreOn) {
    const ScreenReader screenReader;
    ViewOnDesktop shown(Scene::Inline);
    const auto screen = readScreenUntil("Play/pause");
    for (const char* toggle : {"Play/pause", "Mute", "Show duration", "Full screen"})
        EXPECT_EQ(marksOf(screen, toggle), "") << toggle;
    EXPECT_EQ(marksOf(screen, "Remaining time"), "");
    EXPECT_EQ(roleOf(screen, "Remaining time"), "label");

    // The press goes through the screen reader, and its effect is read back both there and from
    // the controller, so a button that changes its marks without acting is caught.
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
    EXPECT_EQ(roleOf(withDuration, "Duration"), "label");

    screenReader.press("Full screen");
    readScreenUntil("Full screen", "checked pressed");
}

TEST(ScreenReader, TheStripsSubtitlesButtonTellsWhetherSubtitlesShow) {
    const ScreenReader screenReader;
    ViewOnDesktop shown(Scene::Strip);
    const auto subtitlesShow = [&] {
        const auto option = shown.controller().currentLegibleKeyrailMediaSelectionOption();
        // No option at all and an option without a title both count as off, so the comparison
        // needs no further cases.
        return option && option->title().value_or("Off") != "Off";
    };
    // The film starts with its subtitles on. The player view's button of that name opens a menu.
    const std::string subtitles = "Audio and subtitles";
    const std::string strip = "Control strip";
    readScreenUntil(subtitles, "checked pressed", strip);
    ASSERT_TRUE(subtitlesShow());

    screenReader.press(subtitles, strip);
    readScreenUntil(subtitles, "", strip);
    EXPECT_FALSE(subtitlesShow());
    screenReader.press(subtitles, strip);
    readScreenUntil(subtitles, "checked pressed", strip);
    EXPECT_TRUE(subtitlesShow());
}

TEST(ScreenReader, NamesTheQtHostsWindowAndTheViewInItOnX11AndOnWayland) {
    const ScreenReader screenReader;
    const TestDesktop desktop;
    const std::string film = fixturePath(Fixture::Feature);
    // An address without a file name names the window by its host.
    TestHTTPServer server;
    const std::string address = server.serve("/", readFile(film)).absoluteString();
    const std::string filmName = std::filesystem::path(film).filename().string();
    const struct {
        bool onWayland;
        std::string operand;
        std::string name;
    } cases[] = {{false, film, filmName}, {true, film, filmName}, {false, address, "127.0.0.1"}};
    for (const auto& [onWayland, operand, name] : cases) {
        SCOPED_TRACE(onWayland ? "Wayland" : "X11");
        SCOPED_TRACE(operand);
        std::optional<ChildProcess> weston;
        std::vector<std::string> arguments{buildPath("bin/telbrin-qt-host"), operand};
        if (onWayland) {
            weston.emplace(std::vector<std::string>{"weston", "--backend=headless-backend.so", "--socket=telbrin",
                                                    "--idle-time=0"});
            const std::string socket = std::string(getenv("XDG_RUNTIME_DIR")) + "/telbrin";
            // The socket file shows that the compositor is up. A host started earlier would find
            // nothing to connect to.
            ASSERT_TRUE(waitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) << weston->errors();
            // Goes in front of the program, so env sets up the surroundings and then becomes the
            // host in the same process; the ID read below is thus the host's own. Unsetting
            // DISPLAY keeps the host off X11.
            arguments.insert(arguments.begin(),
                             {"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=telbrin", "QT_QPA_PLATFORM=wayland"});
        }
        ChildProcess host(arguments);
        std::vector<Element> elements;
        const auto controlsInView = [&] {
            elements = readScreen(host.id());
            return std::ranges::any_of(elements, [](const Element& element) {
                return element.name == "Play/pause" && element.window == "Player";
            });
        };
        std::string read;
        EXPECT_TRUE(waitUntil(controlsInView)) << [&] {
            for (const Element& element : elements)
                read += element.window + " | " + element.role + " | " + element.name + "\n";
            return read;
        }() << host.errors();
        // The top-level is named by the film, and the view in it as what it is.
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements.front().name, name);
        // The controls above were found in a window called Player, and a window's name is taken
        // from a frame or from the first element. With one frame allowed and the first element
        // named by the film, that frame is the view, and the top-level has another role.
        EXPECT_EQ(std::ranges::count(elements, "frame", &Element::role), 1);
        for (const Element& element : elements)
            EXPECT_TRUE(isInSentenceCase(element.name)) << element.role << " reads as " << element.name;
        host.stop(SIGTERM);
    }
}

} // namespace
