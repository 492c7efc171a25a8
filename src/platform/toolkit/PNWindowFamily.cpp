// Child windows and sheets.

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNApplication.h"

#include <algorithm>

// `child` is held by value: the caller's pointer may be one that the former parent lets go of.
void PNWindow::addChildWindow(std::shared_ptr<PNWindow> child) {
    // Checked before anything changes, so a refused call leaves both windows as they were. A cycle
    // would make walks up the parents, like this one, endless.
    for (const PNWindow* ancestor = this; ancestor; ancestor = ancestor->_parentWindow)
        if (ancestor == child.get())
            throw PNInvalidArgumentException("A window cannot become a child of itself or of one of its children.");
    // A window that is a child already is not listed twice, only brought to the front.
    if (child->_parentWindow != this) {
        if (child->_parentWindow)
            child->_parentWindow->removeChildWindow(*child);
        child->_parentWindow = this;
        _childWindows.push_back(child);
    }
    if (_visible)
        child->orderFront();
}

void PNWindow::removeChildWindow(PNWindow& window) {
    // The list may hold the last reference, and the child is still needed after it is erased
    // there.
    const auto child = PNRetain(&window);
    if (!child || child->_parentWindow != this)
        return;
    std::erase(_childWindows, child);
    // It is still a child while it leaves, so that the keyboard comes back here.
    child->orderOut();
    child->_parentWindow = nullptr;
}

// Sheets queue up, and the front one is the one attached. The rest wait for `endSheet` to reach
// them.
PNWindow* PNWindow::attachedSheet() const {
    return _sheets.empty() ? nullptr : _sheets.front().window.get();
}

void PNWindow::beginSheet(const std::shared_ptr<PNWindow>& sheet, std::function<void(PNModalResponse)> completion) {
    _sheets.push_back({sheet, std::move(completion)});
    if (_sheets.size() == 1)
        showFirstSheet();
}

void PNWindow::showFirstSheet() {
    const auto self = PNRetain(this);
    const auto sheet = _sheets.front().window;
    PNNotificationCenter::defaultCenter().post(PNWindowWillBeginSheetNotification, this);
    // An observer may have ended this sheet during the notification, in which case it must not be
    // shown any more.
    if (attachedSheet() != sheet.get())
        return;
    sheet->layoutIfNeeded();
    // Centers the sheet: with the parent's center at (500, 400), a sheet of 300 by 200 gets its
    // origin at (350, 300).
    sheet->setFrameOrigin(_frame.center() - DWPoint{sheet->_frame.width() / 2, sheet->_frame.height() / 2});
    addChildWindow(sheet);
    if (_visible)
        sheet->makeKeyAndOrderFront();
}

void PNWindow::endSheet(PNWindow& window, PNModalResponse response) {
    const auto found =
        std::find_if(_sheets.begin(), _sheets.end(), [&](const Sheet& sheet) { return sheet.window.get() == &window; });
    if (found == _sheets.end())
        return;
    const auto self = PNRetain(this);
    const bool wasAttached = found == _sheets.begin();
    // Taken out of the queue before any callback runs, so that they see it without this sheet. The
    // local copy keeps `window` alive to the end.
    const Sheet sheet = std::move(*found);
    _sheets.erase(found);

    if (wasAttached) {
        // Noted before observers run. If none was waiting, a sheet that an observer begins is
        // shown by `beginSheet` itself, and must not be shown a second time here.
        const bool hasNext = !_sheets.empty();
        removeChildWindow(window);
        if (self)
            PNNotificationCenter::defaultCenter().post(PNWindowDidEndSheetNotification, this);
        if (hasNext && !_sheets.empty())
            showFirstSheet();
    }
    // Runs last, when the next sheet has had its turn to appear.
    if (sheet.completion)
        sheet.completion(response);
}

void PNWindow::removeAllSheets() {
    // From the back, so that none that waits gets its turn.
    while (!_sheets.empty())
        endSheet(*_sheets.back().window, PNModalResponse::Abort);
}

bool PNWindow::isModalPanel() const {
    return PNApplication::shared().modalWindow() == this;
}
