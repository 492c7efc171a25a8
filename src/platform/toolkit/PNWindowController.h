#pragma once

#include "platform/toolkit/PNWindow.h"

/// Makes and owns a window, and follows it in the responder chain. Main thread.
class PNWindowController : public PNResponder {
    PN_OBJECT(PNWindowController, PNResponder);

public:
    explicit PNWindowController(std::shared_ptr<PNWindow> window = nullptr);
    ~PNWindowController() override;

    /// Calls `loadWindow` and `windowDidLoad` when there is none yet.
    const std::shared_ptr<PNWindow>& window();
    void setWindow(std::shared_ptr<PNWindow> window);
    bool isWindowLoaded() const { return _window != nullptr; }

    /// The host's object for what the window shows, which makes it a document's window: what concerns only that
    /// document then comes as a sheet, and leaves the other windows free. Held weakly.
    std::shared_ptr<PNObject> document() const { return _document.lock(); }
    void setDocument(std::weak_ptr<PNObject> document) { _document = std::move(document); }

    void showWindow();
    virtual void close();

protected:
    /// Ends in `setWindow`.
    virtual void loadWindow() {}
    virtual void windowDidLoad() {}

private:
    std::shared_ptr<PNWindow> _window;
    std::weak_ptr<PNObject> _document;
};
