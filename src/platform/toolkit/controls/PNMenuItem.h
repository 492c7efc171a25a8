#pragma once

#include "platform/runtime/PNCoder.h"
#include "platform/toolkit/controls/PNControlStateValue.h"
#include "platform/toolkit/controls/PNUserInterfaceValidations.h"

class PNImage;
class PNMenu;
class PNView;

/// One line of a `PNMenu`. It owns its submenu, its view and what it represents, and holds its target weakly.
/// Changes show at once in a menu that is open.
///
/// Keys: "title", "enabled", "hidden", "state". Main thread.
class PNMenuItem : public PNObject, public PNValidatedUserInterfaceItem, public PNCoding {
    PN_OBJECT(PNMenuItem, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    explicit PNMenuItem(std::string title = {}, std::string action = {}, PNObject* target = nullptr);
    ~PNMenuItem() override;
    static std::shared_ptr<PNMenuItem> separatorItem();

    /// The item that an open menu shows a view in, however deep the view lies in it. Null when there is none.
    static PNMenuItem* enclosing(const PNView& view);

    PNMenu* menu() const { return _menu; }
    bool isSeparatorItem() const { return _separator; }
    /// Whether the pointer or the keyboard is on it. Its view and all in it draw again when this changes.
    bool isHighlighted() const { return _highlighted; }

    // What it does

    const std::string& action() const override { return _action; }
    void setAction(std::string action) { _action = std::move(action); }
    std::shared_ptr<PNObject> target() const { return _target.lock(); }
    void setTarget(PNObject* target) { _target = PNWeak(target); }
    const PNValue& representedObject() const { return _representedObject; }
    void setRepresentedObject(PNValue object) { _representedObject = std::move(object); }
    std::int64_t tag() const { return _tag; }
    void setTag(std::int64_t tag) { _tag = tag; }
    /// Overruled by a menu that enables its items itself (see `PNMenu::setAutoenablesItems`).
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    const std::shared_ptr<PNMenu>& submenu() const { return _submenu; }
    void setSubmenu(std::shared_ptr<PNMenu> submenu);

    // How it looks

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    PNControlStateValue state() const { return _state; }
    void setState(PNControlStateValue state);
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    const std::shared_ptr<PNImage>& image() const { return _image; }
    void setImage(std::shared_ptr<PNImage> image);
    int indentationLevel() const { return _indentationLevel; }
    void setIndentationLevel(int level);
    /// Shows in place of the mark, image and title: as high as its constraints or its frame make it, as wide as the
    /// menu. It gets no events, so that a click chooses the item.
    const std::shared_ptr<PNView>& view() const { return _view; }
    void setView(std::shared_ptr<PNView> view);

    /// The image, the view and what the item represents are not archived.
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

private:
    friend class PNMenu;
    friend class PNMenuRowView;

    static void declareKeys(PNKeys<Self>& keys);
    void lookDidChange();

    PNMenu* _menu = nullptr;
    std::string _title;
    std::string _action;
    std::weak_ptr<PNObject> _target;
    PNValue _representedObject;
    std::int64_t _tag = 0;
    std::shared_ptr<PNMenu> _submenu;
    std::shared_ptr<PNImage> _image;
    std::shared_ptr<PNView> _view;
    PNControlStateValue _state = PNControlStateValue::Off;
    int _indentationLevel = 0;
    bool _enabled = true;
    bool _hidden = false;
    bool _separator = false;
    bool _highlighted = false;
};
