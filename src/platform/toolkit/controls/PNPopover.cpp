/*
 * Shows a view in a borderless child window shaped like a bubble, and keeps it beside its anchor.
 * Showing builds the bubble and window, places them, attaches the window to the anchor's and only
 * then starts observing. From then on changes of frame lead back to place(), and the loss of the
 * window or view leads to close(). Having a window is what counts as being shown, so closing
 * empties that pointer before it detaches the window.
 */
#include "platform/toolkit/controls/PNPopover.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

#include <array>

namespace {

// How far the arrow stands out, and also half the width of its base: 7 out and 14 along the edge.
constexpr double arrowLength = 7;
constexpr double screenMargin = 2;

bool isSide(PNRectEdge edge) {
    return edge == PNRectEdge::MinX || edge == PNRectEdge::MaxX;
}

// Relies on the edges being numbered round the rectangle, which puts opposite ones two apart: 1
// gives 3, and 3 gives 5 % 4 = 1.
PNRectEdge opposite(PNRectEdge edge) {
    return static_cast<PNRectEdge>((static_cast<int>(edge) + 2) % 4);
}

/// The frame of a body that lies beyond an edge of `anchor`, leaving room for the arrow.
DWRect bodyBeyond(PNRectEdge edge, const DWRect& anchor, DWSize size) {
    // Centred on both axes first; the switch then replaces only the coordinate across the edge.
    // For an anchor starting at x = 100 and a body 50 wide, MinX gives 100 - 7 - 50 = 43, so the
    // body ends at 93 and the arrow fills the rest.
    DWRect body = ControlStyle::centered(size, anchor.center());
    switch (edge) {
    case PNRectEdge::MinX: body.origin.x = anchor.minX() - arrowLength - size.width; break;
    case PNRectEdge::MinY: body.origin.y = anchor.minY() - arrowLength - size.height; break;
    case PNRectEdge::MaxX: body.origin.x = anchor.maxX() + arrowLength; break;
    case PNRectEdge::MaxY: body.origin.y = anchor.maxY() + arrowLength; break;
    }
    return body;
}

// Tests only the axis across the edge. Along the edge a body that sticks out can be slid back by
// movedInto() without covering the anchor.
bool hasRoom(const DWRect& body, PNRectEdge edge, const DWRect& screen) {
    return isSide(edge) ? body.minX() >= screen.minX() && body.maxX() <= screen.maxX()
                        : body.minY() >= screen.minY() && body.maxY() <= screen.maxY();
}

DWRect movedInto(const DWRect& rect, const DWRect& screen) {
    return {{std::round(PNClamp(rect.minX(), screen.minX(), screen.maxX() - rect.width())),
             std::round(PNClamp(rect.minY(), screen.minY(), screen.maxY() - rect.height()))},
            rect.size};
}

/// What the arrow on one edge of a body adds to it.
PNEdgeInsets arrowInsets(PNRectEdge edge, double length) {
    const auto on = [&](PNRectEdge candidate) { return edge == candidate ? length : 0; };
    return {on(PNRectEdge::MaxY), on(PNRectEdge::MinX), on(PNRectEdge::MinY), on(PNRectEdge::MaxX)};
}

} // namespace

/// The window's content: the bubble's shape, with the popover's content in its body.
class PNPopover::BubbleView final : public PNView {
    PN_OBJECT(BubbleView, PNView);

public:
    explicit BubbleView(std::shared_ptr<PNView> content) : _content(std::move(content)) {}

    DWSize contentSize() const {
        // Content without constraints of its own keeps its frame's size. Rounding up keeps
        // fractions from being cut off: 120.3 becomes 121.
        const DWSize size =
            _content->translatesAutoresizingMaskIntoConstraints() ? _content->frame().size : _content->fittingSize();
        return {std::ceil(size.width), std::ceil(size.height)};
    }

    /// Puts the arrow on an edge of the body, as near to `aim` as the corners allow.
    void setArrow(PNRectEdge edge, DWPoint aim) {
        // Set on each call, since the bounds may have changed even where the arrow has not.
        _body->setFrame(bounds().insetBy(arrowInsets(edge, arrowLength)));
        const std::pair arrow(edge, aim);
        if (std::exchange(_arrow, arrow) != arrow)
            setNeedsDisplay();
    }

    void drawRect(DWContext& context, const DWRect&) override { ControlStyle::drawPanel(context, outline()); }

private:
    // Content with constraints is pinned by its top left corner only. The weak wish for zero width
    // and height makes it as small as its stronger constraints allow.
    void didConstruct() override {
        Base::didConstruct();
        addSubview(_body);
        _body->addSubview(_content);
        if (_content->translatesAutoresizingMaskIntoConstraints())
            return _content->setFrameOrigin({});
        // The content is not tied to the window's size, so that it can say when it wants another one.
        PNLayoutConstraint::activate(
            {_content->leftAnchor() == _body->leftAnchor(), _content->topAnchor() == _body->topAnchor(),
             (_content->widthAnchor() == 0)->withPriority(50), (_content->heightAnchor() == 0)->withPriority(50)});
    }

    DWPath outline() const {
        const auto [edge, aim] = _arrow;
        const DWRect body = _body->frame().insetBy(0.5, 0.5);
        // On a short edge the corners make room for the arrow.
        const double edgeLength = isSide(edge) ? body.height() : body.width();
        // An edge 20 long leaves 20 / 2 - 7 = 3 for the radius at most, and one 10 long gives -2,
        // which becomes 0.
        const double radius = PNClamp(edgeLength / 2 - arrowLength, 0, ControlStyle::panelCornerRadius);
        // Counterclockwise: the edge with the number n runs from the corner n to the next.
        const std::array<DWPoint, 4> corners = {{{body.minX(), body.maxY()},
                                                 {body.minX(), body.minY()},
                                                 {body.maxX(), body.minY()},
                                                 {body.maxX(), body.maxY()}}};
        // A step along each edge in drawing order. The step of the preceding edge points straight
        // out of the body, which is how the tip is found: for edge 0 it is step 3, (-7, 0).
        constexpr std::array<DWPoint, 4> alongEdge = {
            {{0, -arrowLength}, {arrowLength, 0}, {0, arrowLength}, {-arrowLength, 0}}};

        const int first = static_cast<int>(edge);
        // The stretch where the middle of the arrow may lie with its whole base clear of the
        // rounded corners. On an edge 20 long with radius 3 it shrinks to the midpoint.
        const DWRect reach =
            isSide(edge) ? body.insetBy(0, radius + arrowLength) : body.insetBy(radius + arrowLength, 0);
        const DWPoint foot = isSide(edge) ? DWPoint{corners[first].x, PNClamp(aim.y, reach.minY(), reach.maxY())}
                                          : DWPoint{PNClamp(aim.x, reach.minX(), reach.maxX()), corners[first].y};
        DWPath path;
        // Start of the base, tip, end of the base. The loop then rounds the corners from the far
        // end of this edge onwards, with corner `first` last, and closing the path leads back to
        // the start of the base.
        path.moveTo(foot - alongEdge[first]).lineTo(foot + alongEdge[(first + 3) % 4]).lineTo(foot + alongEdge[first]);
        for (int turn = 1; turn <= 4; ++turn)
            path.addArcToPoint(corners[(first + turn) % 4], corners[(first + turn + 1) % 4], radius);
        return path.close();
    }

    std::shared_ptr<PNView> _content;
    std::shared_ptr<PNView> _body = PNMake<PNView>();
    std::pair<PNRectEdge, DWPoint> _arrow;
};

PNPopover::PNPopover() = default;

PNPopover::~PNPopover() {
    // Not close(), which would retain an object already being destroyed and call the delegate with
    // it.
    closeWindow();
}

void PNPopover::setContentViewController(std::shared_ptr<PNViewController> controller) {
    _contentViewController = std::move(controller);
}

// Showing and closing

void PNPopover::showRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge) {
    const auto self = PNRetain(this);
    const auto anchor = PNRetain(&view);
    const auto canShow = [&] { return _contentViewController && view.window() && view.window()->isVisible(); };
    // The parent window and the observations belong to the old view, so moving to another view
    // takes a new window. This happens even if the new view turns out to be unable to show the
    // popover.
    if (isShown() && _positioningView.lock() != anchor)
        close();
    if (!canShow())
        return;
    _positioningView = anchor;
    _positioningRect = rect;
    _preferredEdge = preferredEdge;
    if (isShown())
        return place();

    if (const auto delegate = _delegate.lock())
        delegate->popoverWillShow(*this);
    // Asked again because the delegate may have removed the content, closed the window or shown
    // the popover itself.
    if (canShow() && !isShown())
        openWindow(view);
}

// Needs a view in a window and a content controller, which the caller has just checked. The window
// starts with an empty frame, so place() must come before it is attached. Watching comes last,
// because from then on a change of "visible" closes the popover.
void PNPopover::openWindow(PNView& view) {
    PNWindow& parent = *view.window();
    _bubble = PNMake<BubbleView>(_contentViewController->view());
    _window = PNMake<PNWindow>(DWRect(), PNWindowStyleMask::Borderless, parent.screen());
    // Lets what lies behind show through beside the arrow and outside the rounded corners.
    _window->setOpaque(false);
    _window->setBackgroundColor(PNColor::clearColor());
    _window->setAppearance(_appearance.value_or(view.effectiveAppearance()));
    if (_behavior == PNPopoverBehavior::Transient)
        _window->setLevel(PNWindowLevel::PopUpMenu);
    _window->setContentView(_bubble);
    place();
    parent.addChildWindow(_window);
    watchSurroundings(view);
}

void PNPopover::watchSurroundings(PNView& view) {
    // The guard matters most for the queued placing below, which may run after the popover is
    // gone. If it is merely closed by then, place() returns early.
    const auto closeNow = ifAlive([this] { close(); });
    // Frames change in the middle of layout, which is no time to resize a window.
    const auto placeSoon = [this] { PNQueue::main().async(ifAlive([this] { place(); })); };
    _observations += observe(view, "window", closeNow);
    _observations += observe(*_window, "visible", closeNow);
    _observations += observe(view, "frame", placeSoon);
    _observations += observe(*view.window(), "frame", placeSoon);
    _observations += observe(*_contentViewController->view(), "frame", placeSoon);
    if (_behavior != PNPopoverBehavior::Transient)
        return;

    using enum PNEventMask;
    _observations += PNApplication::shared().monitorEvents(
        AnyMouseDown | KeyDown | KeyUp, [this](const PNEvent& event) { return handleTransientEvent(event); });
    _observations += PNNotificationCenter::defaultCenter().observe(PNApplicationDidResignActiveNotification, nullptr,
                                                                   ifAlive([this](const PNNotification&) { close(); }));
}

// Answers whether the event is used up. The popover and its window are held because both closing
// and sending an event can run code that lets go of them.
bool PNPopover::handleTransientEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    const auto window = _window;
    // A menu that was opened from the popover comes first.
    if (!window->childWindows().empty())
        return false;
    if (event.matches(PNEventMask::AnyMouseDown)) {
        if (window->frame().contains(event.locationOnScreen()))
            return false;
        // The click is used up, or one on the button that shows the popover would show it again.
        close();
    } else if (event.type == PNEventType::KeyDown && event.keyCharacter() == PNEscapeCharacter) {
        close();
    } else {
        // Other keys, and releases of keys, go straight to the popover's window and are then used
        // up, so that no other window gets them too.
        window->sendEvent(event);
    }
    return true;
}

void PNPopover::close() {
    if (!isShown())
        return;
    const auto self = PNRetain(this);
    // Comes before the delegate's call, so that the delegate finds the popover closed and may show
    // it again.
    closeWindow();
    if (const auto delegate = _delegate.lock())
        delegate->popoverDidClose(*this);
}

void PNPopover::closeWindow() {
    // Must come first: detaching the window can change its "visible", and an observer still in
    // place would call close() in the middle of this. Without a window, as for a popover that
    // never showed, the rest does nothing.
    _observations.clear();
    _bubble.reset();
    const auto window = std::exchange(_window, nullptr);
    if (PNWindow* parent = window ? window->parentWindow() : nullptr)
        parent->removeChildWindow(*window);
}

// Placing

void PNPopover::setPositioningRect(const DWRect& rect) {
    _positioningRect = rect;
    place();
}

void PNPopover::place() {
    const auto view = _positioningView.lock();
    // A queued call may arrive after closing, and setPositioningRect() may be called before any
    // showing; the stored rectangle then simply waits.
    if (!isShown() || !view || !view->window())
        return;
    const bool isUsable = !_positioningRect.isEmpty() && _positioningRect.isFinite();
    const DWRect anchor = view->convertRectToScreen(isUsable ? _positioningRect : view->bounds());
    const DWRect screen = view->window()->screen()->visibleFrame().insetBy(screenMargin, screenMargin);
    const DWSize size = _bubble->contentSize();

    // In a flipped view y grows downwards but on the screen upwards, so the view's MaxY is the
    // screen's MinY. Left and right stay as they are.
    PNRectEdge edge = view->isFlipped() && !isSide(_preferredEdge) ? opposite(_preferredEdge) : _preferredEdge;
    const auto fitsBeyond = [&](PNRectEdge side) { return hasRoom(bodyBeyond(side, anchor, size), side, screen); };
    // Changes sides only if the other one has room. With room on neither, the preferred edge stays
    // and the body is pushed onto the screen, where it may cover the anchor.
    if (!fitsBeyond(edge) && fitsBeyond(opposite(edge)))
        edge = opposite(edge);

    const DWRect body = movedInto(bodyBeyond(edge, anchor, size), screen);
    // The arrow sits on the edge that faces the anchor: a body beyond MaxY has it on MinY. The
    // frame must be set before the arrow, which is worked out from the bubble's new bounds and the
    // window's new position.
    _window->setFrame(body.insetBy(arrowInsets(opposite(edge), -arrowLength)));
    _bubble->setArrow(opposite(edge), _window->convertPointFromScreen(anchor.center()));
}
