/*
 * Paints a layer tree into a bitmap in memory, so that a test can read back the colours of a
 * frame.
 */
#include "support/layers/TestScreen.h"

TestScreen::TestScreen(int width, int height, int scale) : _scale(scale), _bitmap(width * scale, height * scale) {
    compositor.setRootLayer(PNMake<LMLayer>());
    compositor.setVisible(true);
    root().setFrame(DWRect(0, 0, width, height));
}

LMCompositor::Frame TestScreen::showFrame() {
    const auto frame = compositor.prepareFrame(_bitmap.width(), _bitmap.height(), _scale);
    compositor.paint(pixels());
    return frame;
}

PNColor TestScreen::colorAt(double x, double y) {
    showFrame();
    // Rows count from the opposite edge to y: with 200 rows at scale 2, y = 10 reads row 179.
    const DWPixelRect pixel{static_cast<int>(x * _scale), _bitmap.height() - 1 - static_cast<int>(y * _scale), 1, 1};
    return DWImage::imageWithBitmap(DWBitmap::copyOf(pixels().part(pixel)))->colorAt(0, 0);
}
