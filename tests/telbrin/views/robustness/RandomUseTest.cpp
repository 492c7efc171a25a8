/*
 * Runs a long chain of randomly chosen user and host actions against a playback view, then checks
 * that no exception escaped and that the count of live objects is back where it started. The
 * constructor fills a weighted table of moves, user moves first; move() draws one, makes it and
 * queues its own successor until the count is used up, when leave() lets go of all input and
 * closes the windows. The moves share the current window, view, strip, mouse and finger, so one
 * may find these in whatever state another left them. Chance comes from a single seeded engine and
 * time from a test clock. The test creates objects that outlive a run before it takes its first
 * count, as they would otherwise pass for leaks.
 */
#include "platform/graphics/private/ImageSource.h"
#include "platform/toolkit/controls/PNControl.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/ScriptedPlayer.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "support/views/FakeMailProgram.h"
#include "telbrin/controls/playback/TLMinimalPlaybackControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <unistd.h>

#include "platform/runtime/PNRunLoop.h"
namespace {

/// A user and a host who take no notice of each other: whatever the one is in the middle of, be it a drag, a menu or a
/// transition, the other goes on. The host keeps to the documented preconditions, and to nothing else.
class UserAndHost {
public:
    // The order matters: the table's size after addUserMoves() marks where the host's moves begin,
    // so user moves must be added before that line and host moves after it.
    UserAndHost(TestClock& clock, unsigned seed) : _clock(clock), _random(seed) {
        addUserMoves();
        _firstHostMove = _moves.size();
        addMediaMoves();
        addViewMoves();
        addWindowMoves();
    }

    // The window comes first because replaceView() ends in placeView(), which dereferences
    // _window. After these two calls neither _window nor _view is ever null, as they are only
    // reassigned from PNMake, and the moves rely on that.
    void run(int moveCount) {
        _movesLeft = moveCount;
        replaceWindow();
        replaceView();
        _user.script({[this] { move(); }});
    }

    // Oldest first. A move is recorded before it is made, so one that throws directly is the last
    // name in the text.
    std::string latestMoves() const {
        std::string text;
        for (const std::string_view name : _latestMoves)
            text += std::string(name) + "; ";
        return text;
    }

private:
    struct Move {
        std::string_view name;
        std::function<void()> make;
    };

    /// `weight` is how often, in about a thousand moves.
    void add(std::size_t weight, std::string_view name, const std::function<void()>& make) {
        // Stores `weight` copies, so that a plain uniform draw is a weighted one: "click" fills 90
        // of the table's 990 entries and comes up about once in eleven draws.
        _moves.insert(_moves.end(), weight, {name, make});
    }

    /// Each move queues the next as a step of the script, so that they also fall inside nested loops.
    void move() {
        // The test comes before the decrement takes effect, so a count of 2500 gives 2500 moves
        // and the next call leaves. The counter then stays at -1, which trim() reads as finished.
        if (_movesLeft-- == 0)
            return leave();
        // A drag or a menu is soon over, so the host makes the most of it.
        const bool isNested = PNRunLoop::main().currentMode() != PNRunLoopMode::Default;
        // User moves fill the first 842 entries and host moves the last 148. In the default mode a
        // draw is the host's about 15% of the time; in a nested loop half the draws skip the
        // user's part, which raises that to about 57%.
        const std::size_t first = isNested && oneIn(2) ? _firstHostMove : 0;
        // The reference stays valid while the move is made because the table is filled in the
        // constructor and not changed afterwards.
        const Move& move = _moves[first + below(_moves.size() - first)];
        _latestMoves.push_back(move.name);
        if (_latestMoves.size() > 30)
            _latestMoves.pop_front();
        move.make();
        // Reached only once the move has returned. A move that blocked in a loop of its own would
        // hold up the chain, so anything that may do so has to be deferred, as useScreenReader()
        // does.
        _user.script({[this] { this->move(); }});
    }

    // Ends a drag or touch still under way before anything is closed. The closing is a step of its
    // own, queued after the release, and no further move is queued.
    void leave() {
        releaseMouse();
        liftFinger(PNTouchPhase::Ended);
        _user.script({[this] {
            for (const auto& window : PNApplication::shared().windows())
                window->close();
        }});
    }

    // Chance. The distributions of <random> differ between libraries; its engines do not.

    std::size_t below(std::size_t limit) { return _random() % limit; }
    // True once in `count` draws on average; a count of 1 is always true, and 0 would divide by
    // zero in below().
    bool oneIn(std::size_t count) { return below(count) == 0; }
    // Picks one of 1001 evenly spaced values, both ends included: between(-40, 40) goes in steps
    // of 0.08, and a draw of 500 gives 0.
    double between(double low, double high) { return low + (high - low) * static_cast<double>(below(1001)) / 1000; }
    template <class T>
    T anyOf(const std::vector<T>& choices) {
        // An empty list gives a default value, which is null for pointers, and spares below() a
        // limit of zero. Callers use this to fall back on something else.
        return choices.empty() ? T() : choices[below(choices.size())];
    }
    template <class T>
    T anyOf(std::initializer_list<T> choices) {
        return anyOf(std::vector<T>(choices));
    }

    // The user

    /// Mostly a control, in any window.
    std::shared_ptr<PNView> anyView() {
        auto windows = PNApplication::shared().windows();
        // Windows without a content view have nothing to pick and would be dereferenced as null
        // below.
        std::erase_if(windows, [](const auto& window) { return !window->contentView(); });
        if (windows.empty())
            return nullptr;
        // The last window in the list gets a third of the picks outright, besides its share of the
        // others.
        PNView& content = *(oneIn(3) ? windows.back() : anyOf(windows))->contentView();
        // Null either by chance or because the window shows no control; in both cases the next
        // line takes any shown view, which may itself be null.
        const std::shared_ptr<PNView> control = oneIn(3) ? nullptr : anyOf(shownViews<PNControl>(content));
        return control ? control : anyOf(shownViews(content));
    }

    // One spot in twenty, or any spot when there is no view, is a bare screen position, which may
    // be negative and so outside the screen.
    Spot anySpot() {
        const auto view = anyView();
        if (!view || oneIn(20))
            return Spot::onScreen({between(-100, 2000), between(-100, 1200)});
        const DWRect bounds = view->bounds();
        return {*view, {between(bounds.minX(), bounds.maxX()), between(bounds.minY(), bounds.maxY())}};
    }

    // Three times in four a short, almost horizontal step, otherwise a jump to anywhere, possibly
    // into another window.
    Spot moved(Spot spot) { return oneIn(4) ? anySpot() : spot.offsetBy(between(-60, 60), 1); }

    // Releases first, so that a second press without a release between them never reaches the
    // window.
    void pressMouse() {
        releaseMouse();
        _mouse = anySpot();
        _user.mouseDown(*_mouse, oneIn(6) ? 2 : 1);
    }

    void releaseMouse() {
        // Empties _mouse before sending the event, so anything that runs during mouseUp() already
        // finds the button up and cannot release it twice.
        if (std::exchange(_mouse, std::nullopt))
            _user.mouseUp();
    }

    // Ends the touch at its last spot, and does nothing if no finger is down. As with the mouse,
    // the finger is cleared before the event goes out.
    void liftFinger(PNTouchPhase phase) {
        if (const auto finger = std::exchange(_finger, std::nullopt))
            _user.touch(phase, *finger);
    }

    char32_t anyKey() {
        // Tab is listed twice, which doubles its chance to 2 in 19 and moves the focus more often.
        return anyOf({U' ', U'j', U'k', U'l', U'i', U'o', U'.', U'f', PNTabCharacter, PNTabCharacter,
                      PNBackTabCharacter, PNCarriageReturnCharacter, PNEscapeCharacter, PNUpArrowFunctionKey,
                      PNDownArrowFunctionKey, PNLeftArrowFunctionKey, PNRightArrowFunctionKey, PNHomeFunctionKey,
                      PNEndFunctionKey});
    }

    void addUserMoves() {
        add(90, "click", [this] {
            pressMouse();
            releaseMouse();
        });
        add(100, "press", [this] { pressMouse(); });
        add(50, "release", [this] { releaseMouse(); });
        add(200, "move or drag", [this] {
            // The same move drags or hovers depending on the button. The new spot is stored, so
            // that the next drag continues from there.
            if (_mouse)
                _user.dragMouse(*(_mouse = moved(*_mouse)));
            else
                _user.moveMouse(anySpot());
        });
        add(15, "press deeply", [this] {
            if (_mouse)
                _user.pressToStage(anyOf({1, 2}));
        });
        add(10, "right click", [this] { _user.rightClick(anySpot()); });
        add(10, "move away", [this] { _user.moveMouseAway(); });
        add(50, "scroll", [this] {
            using enum PNEventPhase;
            const DWPoint delta{between(-40, 40), between(-10, 10)};
            // Phases are drawn independently, so a scroll may end without having begun, or begin
            // twice.
            const PNEventPhase phase = anyOf({None, Began, Changed, Changed, Ended, Cancelled});
            _user.scroll(anySpot(), delta.x, delta.y, phase);
        });
        add(10, "gesture", [this] {
            _user.send({.type = anyOf({PNEventType::Swipe, PNEventType::Magnify, PNEventType::Rotate}),
                        .window = PNWeak(_view->window()),
                        .locationInWindow = {50, 50},
                        .deltaX = anyOf({-1.0, 1.0}),
                        .magnification = between(-1, 1)});
        });
        add(60, "touch", [this] {
            // Must be read before _finger is assigned on the next line; afterwards a finger is
            // always present and no touch would ever begin.
            const PNTouchPhase phase = _finger ? PNTouchPhase::Moved : PNTouchPhase::Began;
            _finger = _finger ? moved(*_finger) : anySpot();
            _user.touch(phase, *_finger);
        });
        add(25, "lift", [this] { liftFinger(oneIn(5) ? PNTouchPhase::Cancelled : PNTouchPhase::Ended); });
        add(100, "key", [this] { _user.pressKey(anyKey()); });
        // Key downs and key ups are separate draws with their own keys, so a key may go down and
        // never come up, or come up without having gone down.
        add(20, "key down", [this] {
            const char32_t key = anyKey();
            _user.keyDown(key, oneIn(2));
        });
        add(20, "key up", [this] { _user.keyUp(anyKey()); });
        add(20, "modifiers", [this] {
            using enum PNEventModifierFlags;
            // Four of the nine choices are None, so nearly half of these moves clear the
            // modifiers.
            _user.setModifiers(anyOf({None, None, None, None, Shift, Option, Command, Option | Command, Control}));
        });
        add(20, "screen reader", [this] { useScreenReader(); });
        // Timers run on this clock, so time passes for them in small steps between other moves.
        add(40, "wait", [this] { _clock.advance(anyOf({0.01, 0.01, 0.01, 0.05, 0.05, 0.3})); });
        add(2, "wait long", [this] { _clock.advance(3.5); });
    }

    void useScreenReader() {
        std::shared_ptr<PNAccessibility> element = anyView();
        if (!element)
            return;
        // Takes a child of the view if it has any, and otherwise stays with the view itself.
        if (const auto child = anyOf(PNAccessibilityUnignoredChildren(*element)))
            element = child;
        // The result is dropped: the call is made for what it might throw.
        element->accessibilityValueDescription();
        const auto action =
            anyOf({&PNAccessibility::accessibilityPerformPress, &PNAccessibility::accessibilityPerformIncrement,
                   &PNAccessibility::accessibilityPerformDecrement});
        // A press may open a menu, which does not return.
        PNQueue::main().async([element, action] { ((*element).*action)(); });
    }

    // The host

    MediaScript anyScript() {
        // Ordinary values are repeated to make them likelier: 60 seconds is three draws in eight,
        // while zero, a hundredth of a second and infinity get one each.
        MediaScript script{.duration = anyOf({60.0, 60.0, 60.0, 2.0, 40000.0, 0.01, 0.0, PNInfinity}),
                           .hasVideo = !oneIn(4),
                           .hasAudio = !oneIn(5),
                           .size = anyOf<DWSize>({{640, 360}, {360, 640}, {4000, 10}, {}}),
                           .isReady = !oneIn(6),
                           .hasProtectedContent = oneIn(12)};
        if (oneIn(2)) {
            // Chosen without regard to the duration, so an item of 2 seconds may have a chapter
            // that starts at 30.
            script.chapters = {scriptedChapter("One", 0, 1), scriptedChapter("", 1, 29),
                               scriptedChapter("End", 30, 30)};
            script.audioOptions = {scriptedOption(TLMediaTypeAudio, "English", "en"),
                                   scriptedOption(TLMediaTypeAudio, "French", "fr")};
            script.legibleOptions = {scriptedOption(TLMediaTypeSubtitle, "English", "en")};
        }
        return script;
    }

    // Requires the view to have a controller. The host keeps to this: even without a player it
    // sets a new controller around null, never a null controller.
    TLPlayerController& controller() { return *_view->playerController(); }

    void replacePlayer() {
        const auto player = oneIn(10) ? nullptr : PNMake<ScriptedPlayer>(anyScript());
        // A TLPlayerView takes the player itself half the time, through its present controller a
        // quarter and with a new controller a quarter. A TLAudioView has only the last two ways,
        // half each.
        if (auto* view = dynamic_cast<TLPlayerView*>(_view.get()); view && oneIn(2))
            view->setPlayer(player);
        else if (oneIn(2))
            controller().setPlayer(player);
        else
            _view->setPlayerController(PNMake<TLPlayerController>(player));
    }

    void addItemMove(std::size_t weight, std::string_view name, const std::function<void(ScriptedItem&)>& make) {
        // Copies `make` into the closure, since the parameter is a reference to a temporary that
        // is gone by the time the move is made. The move does nothing if there is no scripted item
        // at that moment.
        add(weight, name, [this, make] {
            if (const auto item = std::dynamic_pointer_cast<ScriptedItem>(controller().currentItem()))
                make(*item);
        });
    }

    void addMediaMoves() {
        add(6, "player", [this] { replacePlayer(); });
        add(4, "item", [this] {
            if (const auto player = controller().player())
                player->replaceCurrentItem(oneIn(6) ? nullptr : PNMake<ScriptedItem>(anyScript()));
        });
        add(6, "rate", [this] { controller().setRate(anyOf({0.0, 1.0, 1.0, -2.0, 30.0})); });
        // Includes times before the start, far past any end and infinite ones.
        add(6, "seek", [this] { controller().seekToTime(anyOf({0.0, 1.5, 59.9, -5.0, 1e12, PNInfinity})); });
        add(2, "loop", [this] { controller().setLooping(oneIn(2)); });
        // Start and end are drawn separately, so the start may lie after the end, as with 50 and
        // 1; NaN is among the choices for both.
        add(2, "start", [this] { controller().setMinTime(anyOf({0.0, 1.0, 50.0, PNNaN})); });
        add(2, "end", [this] { controller().setMaxTime(anyOf({1.0, 20.0, 60.0, PNNaN})); });
        addItemMove(15, "ready", [](ScriptedItem& item) {
            // An item becomes ready at most once: one that is ready or has failed is left alone.
            if (item.status() == TLPlayerItemStatus::Unknown)
                item.becomeReady();
        });
        addItemMove(1, "fail", [](ScriptedItem& item) { item.fail(); });
        addItemMove(4, "stall", [this](ScriptedItem& item) { item.setStalled(oneIn(3)); });
        addItemMove(4, "hold seeks", [this](ScriptedItem& item) { item.setHoldsSeeks(oneIn(3)); });
        addItemMove(2, "external", [this](ScriptedItem& item) { item.setExternalPlaybackActive(oneIn(3)); });
        addItemMove(6, "live window", [this](ScriptedItem& item) {
            const double start = between(0, 200);
            // Only items without a numeric duration, such as those scripted with infinity, have a
            // live window to move. Its length may be zero.
            if (!item.duration().isNumeric())
                item.moveLiveWindow(start, start + anyOf({0.0, 20.0, 120.0}));
        });
    }

    void replaceView() {
        // Half the time the old view is merely let go of, still in its window, rather than removed
        // first.
        if (_view && oneIn(2))
            _view->removeFromSuperview();
        if (oneIn(4))
            _view = PNMake<TLAudioView>();
        else
            _view = PNMake<TLPlayerView>();
        _view->setShowsSharingServiceButton(true);
        // The player is set before the view is placed, so the view enters the window with its
        // content already there.
        replacePlayer();
        placeView();
    }

    void placeView() {
        // Keeps hold of one view throughout, even if a call below leads to _view being replaced.
        const auto view = _view;
        view->removeFromSuperview();
        if (oneIn(2)) {
            _window->setContentView(view);
        } else {
            // A fresh content view pushes out the old one, so the playback view is tried as a
            // subview as well as the content itself.
            _window->setContentView(PNMake<PNView>());
            view->setFrame(_window->contentView()->bounds());
            _window->contentView()->addSubview(view);
        }
        _window->makeFirstResponder(view.get());
    }

    void trim() {
        // A host may do anything from the handler.
        const auto handler = [this, replaces = oneIn(5)](TLPlayerViewTrimResult) {
            // Trimming may still end while the windows are being closed; by then _movesLeft is
            // below zero and no new player is made.
            if (replaces && _movesLeft > 0)
                replacePlayer();
        };
        // Beginning to trim has this as its precondition, and the host keeps to it.
        if (!_view->canBeginTrimming())
            return;
        if (oneIn(3))
            _view->beginTrimmingWithMaximumDuration(KNTime::fromSeconds(anyOf({0.5, 10.0})), handler);
        else
            _view->beginTrimmingWithCompletionHandler(handler);
    }

    void addPlayerViewMove(std::size_t weight, std::string_view name, const std::function<void(TLPlayerView&)>& make) {
        add(weight, name, [this, make] {
            // Does nothing while the current view is a TLAudioView, so these moves come up
            // somewhat less often than their weights say.
            if (const auto view = std::dynamic_pointer_cast<TLPlayerView>(_view))
                make(*view);
        });
    }

    void addViewMoves() {
        add(2, "view", [this] { replaceView(); });
        add(3, "place view", [this] { placeView(); });
        add(1, "remove view", [this] { _view->removeFromSuperview(); });
        add(2, "hide view", [this] { _view->setHidden(oneIn(4)); });
        add(6, "trim", [this] { trim(); });
        add(3, "action menu", [this] {
            const auto menu = PNMake<PNMenu>();
            menu->addItemWithTitle("Play", "togglePlayback:");
            _view->setActionPopUpButtonMenu(oneIn(4) ? nullptr : menu);
        });
        addPlayerViewMove(6, "style", [this](TLPlayerView& view) {
            view.setControlsStyle(TLPlayerViewControlsStyle(anyOf({0, 1, 1, 2, 2, 2, 3})));
        });
        addPlayerViewMove(10, "option", [this](TLPlayerView& view) {
            const auto key = anyOf({"showsFrameSteppingButtons", "showsFullScreenToggleButton", "canHideControls",
                                    "showsSharingServiceButton", "canZoomHorizontally", "prefersReducedUserInterface",
                                    "showsAlternateMediaTrackPreview", "updatesNowPlayingInfoCenter"});
            // Goes through the key path by name, so a misspelt key would show up only when the
            // move is made.
            view.setValueForKeyPath(oneIn(2), key);
        });
        addPlayerViewMove(4, "full screen", [this](TLPlayerView& view) { view.setIsFullScreen(oneIn(3)); });
        addPlayerViewMove(2, "edit controls", [this](TLPlayerView& view) {
            view.showEditControlsViewController(oneIn(4) ? PNMake<TLMinimalPlaybackControlsViewController>() : nullptr);
        });
        addPlayerViewMove(2, "slow motion", [this](TLPlayerView& view) {
            view.setSlowMotionTimeRange(oneIn(2) ? KNTimeRange() : KNTimeRange{KNTime(1, 1), KNTime(20, 1)});
        });
        addPlayerViewMove(1, "chapter", [](TLPlayerView& view) { view.flashChapterNumber(2, "Two"); });
    }

    void replaceWindow() {
        // Half the time the old window stays open. _window no longer leads to it, but the user may
        // still pick it in anyView(), and leave() closes it with the others the application lists.
        if (_window && oneIn(2))
            _window->close();
        _window = PNMake<PNWindow>(DWRect(300, 300, 520, 160), PNWindowStyleStandard, _user->screen());
        _window->makeKeyAndOrderFront();
        replaceStrip();
    }

    void replaceStrip() {
        // Detaches the strip from its parent, which need not be the current window, before the
        // pointer to it is replaced.
        if (_strip && _strip->parentWindow())
            _strip->parentWindow()->removeChildWindow(*_strip);
        _strip = oneIn(5) ? nullptr : PNMake<PNKeyrailWindow>();
        if (_strip)
            _strip->showBelow(*_window);
    }

    void addWindowMoves() {
        add(2, "window", [this] {
            // The view has to follow, or it would stay behind in the old window.
            replaceWindow();
            placeView();
        });
        // _window keeps pointing to the closed window, and later moves go on using it until it is
        // replaced.
        add(1, "close", [this] { _window->close(); });
        add(10, "front", [this] { _window->makeKeyAndOrderFront(); });
        add(2, "other window", [this] { _user->makeKeyAndOrderFront(); });
        add(4, "resize", [this] { _window->setContentSize({anyOf({1.0, 200.0, 480.0, 700.0}), between(1, 200)}); });
        // The view may have been removed or left in another window, and only a view of this window
        // may become its first responder; otherwise the focus is cleared.
        add(4, "focus",
            [this] { _window->makeFirstResponder(_view->window() == _window.get() ? _view.get() : nullptr); });
        add(1, "sheet", [this] { _window->beginSheet(PNMake<PNWindow>(DWRect(0, 0, 100, 50))); });
        // Drawn twenty times as often as "sheet", so a sheet seldom stays for long.
        add(20, "end sheet", [this] {
            if (PNWindow* sheet = _window->attachedSheet())
                _window->endSheet(*sheet);
        });
        add(2, "strip", [this] { replaceStrip(); });
    }

    TestClock& _clock;
    std::mt19937 _random;
    std::vector<Move> _moves;
    // Index in _moves of the first host move; everything before it is the user's.
    std::size_t _firstHostMove = 0;
    std::deque<std::string_view> _latestMoves;
    // Counts down to 0 during the run and is -1 once leave() has been called.
    int _movesLeft = 0;

    /// On a coarse screen, which is quick to fill.
    TestWindow _user{nullptr, {50, 50}, 0.5};
    /// Present while down.
    std::optional<Spot> _mouse;
    std::optional<Spot> _finger;

    std::shared_ptr<PNWindow> _window;
    std::shared_ptr<PNKeyrailWindow> _strip;
    std::shared_ptr<TLPlaybackView> _view;
};

/// The application, value transformers and the like.
void makeWhatTheProcessKeeps() {
    // Runs before the first count. What is created once and then kept is thus in both counts; made
    // during the run instead, it would look like a leak.
    const auto view = PNMake<TLPlayerView>();
    view->setPlayer(
        PNMake<ScriptedPlayer>(MediaScript{.legibleOptions = {scriptedOption(TLMediaTypeSubtitle, "", "en")}}));
    TestWindow window(view);
    // Each style is set and drawn in turn, so that what either needs for the first time is made
    // here.
    for (const auto style : {TLPlayerViewControlsStyle::Inline, TLPlayerViewControlsStyle::Floating}) {
        view->setControlsStyle(style);
        window.update();
    }
    PNScreen::mainScreen();
}

// Also changes what it counts: it moves the clock on by 300 seconds and empties the cache of named
// images, so that neither pending timers nor loaded images make a difference.
std::size_t lastingObjectCount(TestClock& clock) {
    // Longer than any timer that may keep an object.
    clock.advance(300);
    PNImage::Source::forgetNamedSources();
    return PNObject::liveCount();
}

/// 20,000 moves, in parts that can run side by side. To try others: --gtest_random_seed=N
constexpr int partCount = 8;
// Eight parts of 2500 make up the 20,000.
constexpr int movesPerPart = 2500;

class RandomUse : public testing::TestWithParam<int> {};

TEST_P(RandomUse, RaisesNoExceptionAndLeavesNoObject) {
    TestClock clock;
    // Created before the first count and destroyed after the last, so whatever it holds throughout
    // cancels out.
    const FakeMailProgram mailProgram;
    makeWhatTheProcessKeeps();
    const std::size_t objectsBefore = lastingObjectCount(clock);

    {
        // Gives each part its own seed, with no overlap between values of the flag: flag 3 and
        // part 2 give 26, and flag 4 starts at 32. The braces end the object's life before the
        // objects are counted again.
        UserAndHost use(clock, GTEST_FLAG_GET(random_seed) * partCount + GetParam());
        EXPECT_NO_THROW(use.run(movesPerPart)) << "after " << use.latestMoves();
    }
    // The mail program, if the user has started it, ends in real time.
    for (int tries = 0; tries < 2000 && lastingObjectCount(clock) != objectsBefore; ++tries)
        usleep(10'000);
    // By now up to 2000 waits of 10 milliseconds, some 20 seconds, have been allowed for the count
    // to settle. More objects than before mean something is still held; fewer mean that something
    // counted as lasting was not.
    EXPECT_EQ(lastingObjectCount(clock), objectsBefore);
}

// The range leaves out its end, so the parts are 0 to 7.
INSTANTIATE_TEST_SUITE_P(, RandomUse, testing::Range(0, partCount));

} // namespace
