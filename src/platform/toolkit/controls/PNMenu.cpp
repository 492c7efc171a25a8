/*
 * Keeps a menu's items and takes a popped-up menu from opening to the sending of its action. Both
 * pop-up methods refuse to start while a session exists, run a `PNMenuSession` until it yields a
 * chosen item or null, and then finish through the same method. A change to the list, or one that
 * an item reports, asks the open panel to reload. The list owns the items while each item points
 * back with a plain pointer, so the two must change together.
 */
#include "platform/toolkit/controls/PNMenu.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/private/PNMenuSession.h"

#include <algorithm>

namespace {

/// An item without a target of its own looks along the responder chain of the view that its menu came from.
std::shared_ptr<PNObject> takerOfAction(const PNMenuItem& item, PNView* origin) {
    return PNApplication::shared().targetForAction(item.action(), item.target().get(), origin);
}

bool isValid(const PNMenuItem& item, PNView* origin) {
    if (item.submenu())
        return true;
    const auto taker = takerOfAction(item, origin);
    auto* validator = dynamic_cast<PNUserInterfaceValidations*>(taker.get());
    return validator ? validator->validateUserInterfaceItem(item) : taker != nullptr;
}

} // namespace

PNMenu::PNMenu(std::string title) : _title(std::move(title)) {}

PNMenu::~PNMenu() {
    // Items are shared and may outlive the menu, so their plain back pointers must be cleared
    // here.
    removeAllItems();
}

// Items

std::shared_ptr<PNMenuItem> PNMenu::itemWithTitle(std::string_view title) const {
    const auto found = std::find_if(_items.begin(), _items.end(), [&](const auto& i) { return i->title() == title; });
    return found == _items.end() ? nullptr : *found;
}

void PNMenu::addItem(const std::shared_ptr<PNMenuItem>& item) {
    if (!PNParameterAssert(item != nullptr, "item != nullptr"))
        return;
    // `item` may refer into the list that it is about to leave.
    auto added = item;
    // This may be the same menu, and then the item moves to the end: adding A to A, B gives B, A.
    if (added->_menu)
        added->_menu->removeItem(*added);
    added->_menu = this;
    _items.push_back(std::move(added));
    itemsDidChange();
}

std::shared_ptr<PNMenuItem> PNMenu::addItemWithTitle(std::string title, std::string action, PNObject* target) {
    auto item = PNMake<PNMenuItem>(std::move(title), std::move(action), target);
    addItem(item);
    return item;
}

void PNMenu::removeItem(PNMenuItem& item) {
    if (item._menu != this)
        return;
    const auto removed = PNRetain(&item);
    item._menu = nullptr;
    std::erase(_items, removed);
    itemsDidChange();
}

void PNMenu::removeAllItems() {
    // The list is already empty when the loop starts, so code that runs as an item is released
    // finds no half-cleared menu.
    for (const auto& item : std::exchange(_items, {}))
        item->_menu = nullptr;
    itemsDidChange();
}

void PNMenu::itemsDidChange() {
    if (_panel)
        _panel->setNeedsReload();
}

void PNMenu::validateItems(PNView* origin) {
    // Goes through a copy, since a validator may add or remove items and so invalidate iterators
    // into the list.
    if (_autoenablesItems)
        for (const auto& item : Items(_items))
            item->setEnabled(isValid(*item, origin));
}

// Showing

bool PNMenu::popUpMenuPositioningItem(PNMenuItem* item, DWPoint location, PNView* view) {
    if (PNMenuSession::current() || (view && !view->window()))
        return false;
    const auto self = PNRetain(this);
    const auto origin = PNRetain(view);
    // The session is a temporary, destroyed at the end of this statement and so before the action
    // is sent.
    const auto chosen = PNMenuSession(self, origin).run(PNRetain(item), location);
    return completeInteraction(chosen, view);
}

bool PNMenu::popUpMenuBelowScreenRect(const DWRect& rect, PNUserInterfaceLayoutDirection direction) {
    if (PNMenuSession::current())
        return false;
    const auto self = PNRetain(this);
    const auto chosen = PNMenuSession(self, nullptr).runBelow(rect, direction);
    return completeInteraction(chosen, nullptr);
}

// The taker is looked up only now, after the session has ended. The notification goes out even
// with nothing chosen, and a chosen item that nobody takes still gives true.
bool PNMenu::completeInteraction(const std::shared_ptr<PNMenuItem>& chosen, PNView* origin) {
    if (const auto taker = chosen ? takerOfAction(*chosen, origin) : nullptr)
        taker->performAction(std::string(chosen->action()), chosen.get());
    PNNotificationCenter::defaultCenter().post(PNMenuDidCompleteInteractionNotification, this);
    return chosen != nullptr;
}

void PNMenu::cancelTrackingWithoutAnimation() {
    if (_panel || openMenu() == this)
        PNMenuSession::current()->end(nullptr);
}

PNWindow* PNMenu::window() const {
    return _panel ? _panel->window() : nullptr;
}

PNMenu* PNMenu::openMenu() {
    const PNMenuSession* session = PNMenuSession::current();
    return session && !session->hasEnded() ? session->rootMenu().get() : nullptr;
}

// Archiving

void PNMenu::encodeWithCoder(PNCoder& coder) {
    coder.encode("PNTitle", _title);
    coder.encode("PNAutoenablesItems", _autoenablesItems);
    coder.encodeObjects("PNItems", _items);
}

void PNMenu::decodeWithCoder(PNCoder& coder) {
    _title = coder.decode<std::string>("PNTitle");
    _autoenablesItems = coder.decode("PNAutoenablesItems", true);
    // Goes through addItem() so that each item gets its back pointer.
    for (const auto& item : coder.decodeObjects<PNMenuItem>("PNItems"))
        addItem(item);
}
