/*
 * Holds the data of one menu line and reports changes of it to the menu that lists it. The setters
 * here store a value and then call lookDidChange(), through which an open menu reloads; those with
 * a declared key do so only if the value differs. Decoding writes nearly all fields directly
 * instead.
 */
#include "platform/toolkit/controls/PNMenuItem.h"

#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/controls/private/PNMenuRowView.h"

#include <algorithm>

PNMenuItem::PNMenuItem(std::string title, std::string action, PNObject* target)
    : _title(std::move(title)), _action(std::move(action)), _target(PNWeak(target)) {}

PNMenuItem::~PNMenuItem() = default;

std::shared_ptr<PNMenuItem> PNMenuItem::separatorItem() {
    auto item = PNMake<PNMenuItem>();
    item->_separator = true;
    item->_enabled = false;
    return item;
}

// The names must match those that the setters pass to assignIfChanged().
void PNMenuItem::declareKeys(PNKeys<Self>& keys) {
    keys.add("title", &Self::title, &Self::setTitle);
    keys.add("enabled", &Self::isEnabled, &Self::setEnabled);
    keys.add("hidden", &Self::isHidden, &Self::setHidden);
    keys.add("state", &Self::state, &Self::setState);
}

PNMenuItem* PNMenuItem::enclosing(const PNView& view) {
    // Starts with the view itself, so a row view finds its own item, and the nearest row wins.
    for (const PNView* ancestor = &view; ancestor; ancestor = ancestor->superview())
        if (const auto* row = dynamic_cast<const PNMenuRowView*>(ancestor))
            return row->item().get();
    return nullptr;
}

void PNMenuItem::lookDidChange() {
    if (_menu)
        _menu->itemsDidChange();
}

// validateItems() calls this for each item of a menu that enables its items itself; those whose
// state stays the same cause no reload.
void PNMenuItem::setEnabled(bool enabled) {
    if (assignIfChanged("enabled", _enabled, enabled))
        lookDidChange();
}

void PNMenuItem::setTitle(std::string title) {
    if (assignIfChanged("title", _title, std::move(title)))
        lookDidChange();
}

void PNMenuItem::setState(PNControlStateValue state) {
    if (assignIfChanged("state", _state, state))
        lookDidChange();
}

void PNMenuItem::setHidden(bool hidden) {
    if (assignIfChanged("hidden", _hidden, hidden))
        lookDidChange();
}

// Does not compare with the old submenu, so setting the same one again also asks for a reload.
void PNMenuItem::setSubmenu(std::shared_ptr<PNMenu> submenu) {
    _submenu = std::move(submenu);
    lookDidChange();
}

void PNMenuItem::setImage(std::shared_ptr<PNImage> image) {
    _image = std::move(image);
    lookDidChange();
}

void PNMenuItem::setIndentationLevel(int level) {
    // Levels out of range are pulled in, not refused: 20 becomes 15 and -3 becomes 0.
    _indentationLevel = std::clamp(level, 0, 15);
    lookDidChange();
}

void PNMenuItem::setView(std::shared_ptr<PNView> view) {
    _view = std::move(view);
    lookDidChange();
}

void PNMenuItem::encodeWithCoder(PNCoder& coder) {
    coder.encode("PNTitle", _title);
    coder.encode("PNAction", _action);
    coder.encode("PNTag", _tag);
    coder.encode("PNState", _state);
    coder.encode("PNIndentationLevel", _indentationLevel);
    coder.encode("PNEnabled", _enabled);
    coder.encode("PNHidden", _hidden);
    coder.encode("PNSeparator", _separator);
    coder.encodeObject("PNSubmenu", _submenu);
    coder.encodeConditionalObject("PNTarget", target());
}

void PNMenuItem::decodeWithCoder(PNCoder& coder) {
    _title = coder.decode<std::string>("PNTitle");
    _action = coder.decode<std::string>("PNAction");
    _tag = coder.decode<std::int64_t>("PNTag");
    _state = PNControlStateFromBool(coder.decode<bool>("PNState"));
    // The only field that goes through its setter, for the sake of the clamp: an archived 40 comes
    // back as 15.
    setIndentationLevel(coder.decode<int>("PNIndentationLevel"));
    _enabled = coder.decode("PNEnabled", true);
    _hidden = coder.decode<bool>("PNHidden");
    _separator = coder.decode<bool>("PNSeparator");
    _submenu = coder.decodeObject<PNMenu>("PNSubmenu");
    _target = coder.decodeConditionalObject<PNObject>("PNTarget");
}
