/*
 * Keeps a window and its controller pointing at each other, and makes the window when it is first
 * asked for. Each change of window goes through `setWindow`, also at destruction, so no window is
 * left pointing at a dead controller.
 */
#include "platform/toolkit/PNWindowController.h"

PNWindowController::PNWindowController(std::shared_ptr<PNWindow> window) {
    setWindow(std::move(window));
}

PNWindowController::~PNWindowController() {
    setWindow(nullptr);
}

const std::shared_ptr<PNWindow>& PNWindowController::window() {
    if (!_window) {
        loadWindow();
        if (_window)
            windowDidLoad();
    }
    return _window;
}

void PNWindowController::setWindow(std::shared_ptr<PNWindow> window) {
    // A window that another controller has since taken over keeps that link.
    if (_window && _window->_windowController == this)
        _window->_windowController = nullptr;
    _window = std::move(window);
    if (_window)
        _window->_windowController = this;
}

void PNWindowController::showWindow() {
    if (window())
        _window->makeKeyAndOrderFront();
}

void PNWindowController::close() {
    if (_window)
        _window->close();
}
