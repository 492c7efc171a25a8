#include "telbrin/views/player/TLFullScreenSession.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNScreen.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

/// Tells when it is destroyed, which is how the session learns that the host has let go of its window.
class TLFullScreenPlaceholderView final : public PNView {
    PN_OBJECT(TLFullScreenPlaceholderView, PNView);

public:
    TLFullScreenPlaceholderView(const DWRect& frame, std::function<void()> didDie)
        : PNView(frame), _didDie(std::move(didDie)) {}
    ~TLFullScreenPlaceholderView() override { PNQueue::main().async(std::move(_didDie)); }

private:
    std::function<void()> _didDie;
};

PNLayoutConstraints constraintsOfAncestorsOn(const PNView& view) {
    PNLayoutConstraints found;
    for (const PNView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        for (const auto& constraint : ancestor->constraints())
            if (constraint->firstItem() == &view || constraint->secondItem() == &view)
                found.push_back(constraint);
    return found;
}

bool isWithinReach(PNLayoutItem* item, const PNView& view) {
    return item && item->nearestView() && view.ancestorSharedWithView(item->nearestView());
}

std::string_view activityOf(TLFullScreenSession::State state) {
    return state == TLFullScreenSession::State::Entering  ? "EnteringFullscreen"
           : state == TLFullScreenSession::State::Leaving ? "ExitingFullscreen"
                                                          : "";
}

} // namespace

void TLFullScreenSession::declareKeys(PNKeys<Self>& keys) {
    keys.add("state", &Self::state);
}

TLFullScreenSession::~TLFullScreenSession() {
    restorePresentationOptions();
}

void TLFullScreenSession::enter() {
    TLLogBegin(activityOf(_state));
    using enum PNApplicationPresentationOptions;
    PNApplication& application = PNApplication::shared();
    _savedPresentationOptions = application.presentationOptions();
    application.setPresentationOptions(HideDock | HideMenuBar | DisableProcessSwitching);
    const auto view = PNRetain(&_view);
    const auto original = PNRetain(view->window());
    _originalWindow = original;
    _window =
        PNMake<PNWindow>(view->convertRectToScreen(view->bounds()), PNWindowStyleMask::Borderless, original->screen());
    _window->setTitle(original->title());
    _window->setAcceptsMouseMovedEvents(original->acceptsMouseMovedEvents());
    _window->setLevel(PNWindowLevel::Shielding);
    for (const auto& window : {original, _window})
        _observations += PNNotificationCenter::defaultCenter().observe(
            PNWindowWillCloseNotification, window.get(), ifAlive([this](const PNNotification&) { finish(); }));

    takeViewFromItsPlace();
    _window->setContentView(view);
    _window->makeKeyAndOrderFront();
    _window->makeFirstResponder(view.get());
    animateWindow(original->screen()->frame(), [this] { setState(State::Shown); });
}

void TLFullScreenSession::leave() {
    const auto original = _originalWindow.lock();
    if (_state != State::Shown)
        return;
    if (!original)
        return finish();
    setState(State::Leaving);
    const auto placeholder = _placeholder.lock();
    animateWindow(placeholder && placeholder->window() ? placeholder->convertRectToScreen(placeholder->bounds())
                                                       : original->frame(),
                  [this] { finish(); });
}

void TLFullScreenSession::animateWindow(const DWRect& frame, std::function<void()> completion) {
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext&) { _window->animator().setFrame(frame); },
                                          ifAlive([this, completion = std::move(completion)] {
                                              if (_state != State::Over)
                                                  completion();
                                          }));
}

void TLFullScreenSession::takeViewFromItsPlace() {
    const auto placeholder = PNMake<TLFullScreenPlaceholderView>(_view.frame(), ifAlive([this] {
                                                                     if (_originalWindow.expired())
                                                                         finish();
                                                                 }));
    placeholder->setHidden(true);
    placeholder->setAutoresizingMask(_view.autoresizingMask());
    _placeholder = placeholder;
    _superview = PNWeak(_view.superview());
    _wasContentView = !_view.superview();
    _savedFrame = _view.frame();
    _savedConstraints = constraintsOfAncestorsOn(_view);
    if (_wasContentView)
        _view.window()->setContentView(placeholder);
    else
        _view.superview()->replaceSubview(_view, placeholder);
}

void TLFullScreenSession::putViewBack() {
    const auto view = PNRetain(&_view);
    const auto original = _originalWindow.lock();
    const auto superview = _superview.lock();
    const auto placeholder = _placeholder.lock();

    // The host may have taken the view somewhere else meanwhile.
    if (view->window() != _window.get()) {
        if (placeholder && !_wasContentView)
            placeholder->removeFromSuperview();
        return;
    }
    view->removeFromSuperview();
    view->setFrame(placeholder ? placeholder->frame() : _savedFrame);
    if (_wasContentView && original)
        original->setContentView(view);
    else if (superview && placeholder && placeholder->superview() == superview.get())
        superview->replaceSubview(*placeholder, view);
    else if (superview)
        superview->addSubview(view);

    for (const auto& constraint : _savedConstraints)
        if (isWithinReach(constraint->firstItem(), *view) && isWithinReach(constraint->secondItem(), *view))
            constraint->setActive(true);
    if (PNWindow* window = view->window())
        window->makeFirstResponder(view.get());
}

void TLFullScreenSession::finish() {
    if (_state == State::Over)
        return;
    // The window may be the last owner of the view.
    const auto view = PNRetain(&_view);
    _observations.clear();
    _window->orderOut();
    putViewBack();
    restorePresentationOptions();
    _window.reset();
    setState(State::Over);
}

void TLFullScreenSession::restorePresentationOptions() {
    if (const auto saved = std::exchange(_savedPresentationOptions, std::nullopt))
        PNApplication::shared().setPresentationOptions(*saved);
}

void TLFullScreenSession::setState(State state) {
    if (!activityOf(_state).empty())
        TLLogEnd(activityOf(_state));
    if (!activityOf(state).empty())
        TLLogBegin(activityOf(state));
    assign("state", _state, state);
}
