#pragma once

#include "telbrin/playback/TLChapter.h"

class PNMenu;
class PNMenuItem;

/// Fills a menu with one item for each chapter, and reports the one that the user picks. Main thread.
class TLChapterMenuController final : public PNObject {
    PN_OBJECT(TLChapterMenuController, PNObject);

public:
    using SelectionHandler = std::function<void(const std::shared_ptr<TLChapter>&)>;

    TLChapterMenuController(std::shared_ptr<PNMenu> menu, SelectionHandler selectionHandler)
        : _menu(std::move(menu)), _selectionHandler(std::move(selectionHandler)) {}

    const std::shared_ptr<PNMenu>& menu() const { return _menu; }
    /// The item of the chapter that is playing; null when the index is not that of a chapter.
    PNMenuItem* selectedMenuItem() const { return _selectedMenuItem.get(); }

    /// Builds all items anew.
    void setChapters(const TLChapter::List& chapters, std::size_t selectedIndex);

private:
    static void declareKeys(PNKeys<Self>& keys);

    void selection(PNObject* sender);

    std::shared_ptr<PNMenu> _menu;
    SelectionHandler _selectionHandler;
    std::shared_ptr<PNMenuItem> _selectedMenuItem;
};
