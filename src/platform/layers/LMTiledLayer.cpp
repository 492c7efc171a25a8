/*
 * Draws all tiles of a layer into one shared bitmap on the global queue, and swaps the finished
 * sheet in on the main thread. `drawInContext` shows the last finished sheet and starts another if
 * that one is stale or was made for other conditions. At most one sheet is pending, and its end
 * asks for a redraw, which takes up what was requested meanwhile.
 */
#include "platform/layers/LMTiledLayer.h"

#include "platform/graphics/DWBitmap.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"

/// The pixels of all tiles. Each worker writes only those of its own tile.
struct LMTiledLayer::Sheet {
    DWBitmap bitmap;
    DWAffineTransform transform;
    DWRect bounds;
    DWColorScheme scheme;
    bool isFlipped;
    /// These two belong to the main thread, which drops the drawer after the last tile.
    std::function<void(DWContext&)> drawer;
    int unfinishedTileCount = 0;
};

bool LMTiledLayer::display() {
    // Tiles are started only in `drawInContext`, where the transform and the colour scheme are
    // known.
    _isStale = true;
    return false;
}

void LMTiledLayer::drawInContext(DWContext& context) {
    if (_shownSheet)
        context.drawPixels(_shownSheet->bitmap.pixels(), bounds());
    const bool fits = _shownSheet && _shownSheet->transform == context.pixelTransform() &&
                      _shownSheet->bounds == bounds() && _shownSheet->scheme == context.colorScheme();
    if ((_isStale || !fits) && !_pendingSheet)
        startDrawingTiles(context);
}

void LMTiledLayer::startDrawingTiles(const DWContext& context) {
    const auto owner = delegate();
    auto drawer = owner ? owner->tileDrawerForLayer(*this) : nullptr;
    const DWPixelRect area = DWPixelRect::nearest(context.pixelTransform().apply(bounds()));
    DWBitmap bitmap(area.width, area.height);
    // Cleared before the tiles start, so that a `display` during their drawing marks the layer
    // again.
    _isStale = false;
    if (!drawer || bitmap.isEmpty()) {
        // Without a sheet, every drawing comes through here again, so a redraw is asked for only
        // if there was one to drop. Otherwise the redraws would never end.
        if (std::exchange(_shownSheet, nullptr))
            setNeedsRedraw();
        return;
    }

    const auto sheet = std::make_shared<Sheet>(Sheet{std::move(bitmap), context.pixelTransform(), bounds(),
                                                     context.colorScheme(), context.isFlipped(), std::move(drawer)});
    _pendingSheet = sheet;
    const auto finish = [sheet, notify = ifAlive([this] { sheetDidFinish(); })]() mutable {
        if (--sheet->unfinishedTileCount > 0)
            return;
        sheet->drawer = nullptr;
        notify();
    };
    // At scale 2 a side is 512 pixels, and an area 1200 wide has tiles at 0, 512 and 1024. The
    // minimum of 1 keeps both loops moving.
    const int side = std::max(1, PNSaturate<int>(tileSize().width * context.scale()));
    for (int y = 0; y < area.height; y += side) {
        for (int x = 0; x < area.width; x += side) {
            // The count cannot reach 0 early: `finish` runs on the main queue, which waits for
            // this loop to end.
            ++sheet->unfinishedTileCount;
            PNQueue::global().async([sheet, finish, tile = area.intersection({x, y, side, side})] {
                {
                    DWContext tileContext(sheet->bitmap.pixels().part(tile),
                                          sheet->transform.then(DWAffineTransform::translation(-tile.x, -tile.y)),
                                          sheet->isFlipped);
                    tileContext.setColorScheme(sheet->scheme);
                    sheet->drawer(tileContext);
                }
                PNQueue::main().async(finish);
            });
        }
    }
}

void LMTiledLayer::sheetDidFinish() {
    _shownSheet = std::exchange(_pendingSheet, nullptr);
    setNeedsRedraw();
}
