#pragma once

#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/controls/PNMenu.h"

/// The view in which an open menu shows the item of that title, as a screen reader would find it. Null when the menu
/// is closed or the item is out of sight. Inside a `TestWindow::script`:
///
///     window.click(*menuRow(*PNMenu::openMenu(), "English"));
inline PNView* menuRow(const PNMenu& menu, std::string_view title) {
    if (menu.window())
        for (const auto& row : PNAccessibilityUnignoredChildren(*menu.window()->contentView()))
            if (row->accessibilityLabel() == title)
                return dynamic_cast<PNView*>(row.get());
    return nullptr;
}
