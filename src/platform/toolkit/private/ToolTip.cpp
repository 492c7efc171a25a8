/*
 * Shows a view's tip in a borderless child window near the pointer. Reports of the pointer come in
 * through pointerIsOver, which starts a timer that calls show, while dismiss stops the timer and
 * removes the window. View and window are held weakly and locked before use, since either may go
 * at any time.
 */
#include "platform/toolkit/private/ToolTip.h"

#include "platform/graphics/DWContext.h"
#include "platform/graphics/DWTextLayout.h"
#include "platform/toolkit/PNWindow.h"

namespace {

constexpr double restDuration = 0.8;
constexpr double maximumTextWidth = 320;
constexpr DWSize padding{7, 4};
/// Clears the arrow.
constexpr double distanceBelowPointer = 22;

class ToolTipView final : public PNView {
    PN_OBJECT(ToolTipView, PNView);

public:
    explicit ToolTipView(const std::string& text)
        : _text(text, {.font = PNFont::systemFontOfSize(12), .alignment = PNTextAlignment::Left}, maximumTextWidth) {
        setAccessibilityRole(PNAccessibilityRole::StaticText);
        setAccessibilityLabel(text);
    }

    // Negative insets grow the rectangle: a text of 100 by 15 gives a view of 114 by 23.
    DWSize size() const { return DWRect({}, _text.size()).insetBy(-padding.width, -padding.height).size; }

    void drawRect(DWContext& context, const DWRect&) override {
        context.fillRect(bounds(), PNColor::separatorColor());
        context.fillRect(bounds().insetBy(1, 1), PNColor::windowBackgroundColor());
        _text.draw(context, bounds().insetBy(padding.width, padding.height));
    }

private:
    DWTextLayout _text;
};

} // namespace

void ToolTip::pointerIsOver(PNView* view, bool didMove) {
    // The nearest ancestor with a tip answers for a view that has none.
    while (view && view->toolTip().empty())
        view = view->superview();
    const bool isNewView = view != _view.lock().get();
    if (isNewView || !view)
        dismiss();
    _view = PNWeak(view);
    // Each move starts the wait afresh, but only while a timer is pending. After a dismiss, moves
    // within the same view therefore bring nothing back.
    if (view && (isNewView || (didMove && _restTimer.isValid())))
        _restTimer = PNTimer::after(
            restDuration, [this] { show(); }, PNRunLoopMode::Default | PNRunLoopMode::ModalPanel);
}

void ToolTip::dismiss() {
    _restTimer.invalidate();
    if (const auto window = std::exchange(_window, {}).lock(); window && window->parentWindow())
        window->parentWindow()->removeChildWindow(*window);
}

void ToolTip::show() {
    const auto view = _view.lock();
    if (!view || !view->window() || view->toolTip().empty())
        return;
    const auto content = PNMake<ToolTipView>(view->toolTip());
    const DWSize size = content->size();
    const DWRect room = view->window()->screen()->visibleFrame();
    const DWPoint pointer = PNEvent::mouseLocation();
    // The y axis points up. With the pointer at 100 and a height of 23, the tip starts at 55; if
    // the screen's room ends at 60, it goes above the pointer, at 108.
    const double below = pointer.y - distanceBelowPointer - size.height;
    const DWPoint origin{std::round(PNClamp(pointer.x, room.minX(), room.maxX() - size.width)),
                         std::round(below >= room.minY() ? below : pointer.y + 8)};

    const auto window = PNMake<PNWindow>(DWRect(origin, size), PNWindowStyleMask::Borderless);
    window->setIgnoresMouseEvents(true);
    window->setAppearance(view->effectiveAppearance());
    window->setContentView(content);
    view->window()->addChildWindow(window);
    _window = window;
}
