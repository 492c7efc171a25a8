#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/graphics/PNFont.h"
#include "platform/toolkit/PNAppearance.h"
#include "platform/toolkit/controls/PNMenuItem.h"

class PNMenuPanel;
class PNWindow;
enum class PNUserInterfaceLayoutDirection;

/// Posted by a menu that was popped up, once it has closed and the chosen item's action has been sent.
inline constexpr std::string_view PNMenuDidCompleteInteractionNotification = "PNMenuDidCompleteInteractionNotification";

class PNMenuDelegate {
public:
    /// The last chance to change the items before they are validated and shown.
    virtual void menuNeedsUpdate(PNMenu&) {}
    virtual void menuWillOpen(PNMenu&) {}
    /// Comes before the chosen item's action.
    virtual void menuDidClose(PNMenu&) {}

protected:
    ~PNMenuDelegate() = default;
};

/// A list of items to choose from, which pops up in a window of its own and scrolls when the screen is too low.
///
/// The user chooses by clicking, by dragging from the press that opened the menu, or with the arrow keys, initial
/// letters and Return; Escape or a click elsewhere cancels. Items may come and go while the menu is open, and inside
/// their own action. Main thread.
class PNMenu : public PNObject, public PNCoding {
    PN_OBJECT(PNMenu, PNObject);

public:
    using Items = std::vector<std::shared_ptr<PNMenuItem>>;

    static constexpr bool isDestroyedOnMainThread = true;

    explicit PNMenu(std::string title = {});
    ~PNMenu() override;

    /// Names the menu to screen readers. Without one, a menu that pops up at a view takes the view's name.
    const std::string& title() const { return _title; }
    std::shared_ptr<PNMenuDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<PNMenuDelegate> delegate) { _delegate = std::move(delegate); }
    const PNFont& font() const { return _font; }
    void setFont(PNFont font) { _font = std::move(font); }
    /// Without one, the menu takes that of the view at which it pops up.
    std::optional<PNAppearance> appearance() const { return _appearance; }
    void setAppearance(std::optional<PNAppearance> appearance) { _appearance = appearance; }

    // Items

    const Items& items() const { return _items; }
    std::size_t numberOfItems() const { return _items.size(); }
    /// The first one, or null.
    std::shared_ptr<PNMenuItem> itemWithTitle(std::string_view title) const;
    /// Takes the item from the menu that it was in.
    void addItem(const std::shared_ptr<PNMenuItem>& item);
    std::shared_ptr<PNMenuItem> addItemWithTitle(std::string title, std::string action = {},
                                                 PNObject* target = nullptr);
    void removeItem(PNMenuItem& item);
    void removeAllItems();

    /// While true, as at first, an item is enabled on opening when it has a submenu, or when somebody takes its
    /// action and does not object through `PNUserInterfaceValidations`.
    void setAutoenablesItems(bool autoenables) { _autoenablesItems = autoenables; }

    // Showing

    /// Opens the menu with the top leading corner of `item`, or of the menu for null, at a point of `view`; for a
    /// null view, of the screen. Runs the run loop in the tracking mode until the menu closes, sends the chosen
    /// item's action, and answers whether there was one. Does nothing while a menu is open.
    bool popUpMenuPositioningItem(PNMenuItem* item, DWPoint location, PNView* view);
    /// The same for a menu that hangs from a rectangle of the screen, or stands on it where there is no room below.
    bool popUpMenuBelowScreenRect(const DWRect& rect, PNUserInterfaceLayoutDirection direction);
    /// Closes the menu at once, and those it was opened from, with nothing chosen. Does nothing unless it is open.
    void cancelTrackingWithoutAnimation();
    /// The window in which the menu shows, or null when it is closed.
    PNWindow* window() const;
    /// The menu that has been popped up and is open now, or null.
    static PNMenu* openMenu();

    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

private:
    friend class PNMenuItem;
    friend class PNMenuPanel;

    void validateItems(PNView* origin);
    bool completeInteraction(const std::shared_ptr<PNMenuItem>& chosen, PNView* origin);
    void itemsDidChange();

    std::string _title;
    Items _items;
    std::weak_ptr<PNMenuDelegate> _delegate;
    PNFont _font;
    std::optional<PNAppearance> _appearance;
    bool _autoenablesItems = true;
    /// Set while the menu is open.
    PNMenuPanel* _panel = nullptr;
};
