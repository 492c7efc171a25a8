// Saving and restoring the state of a window's views and controllers.

#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/PNWindow.h"

namespace {

/// Changes that follow each other closely are saved together.
constexpr double saveDelay = 1;

/// Saved state holds plain values only, and a field that is not as expected merely keeps its fallback.
class PlainArchive final : public PNCoder::Archive {
    std::int64_t numberForObject(const std::shared_ptr<PNObject>&, bool) override { return 0; }
    std::shared_ptr<PNObject> objectForNumber(std::int64_t, bool) override { return nullptr; }
    void fail(std::string) override {}
};

PNDictionary encodeState(PNResponder& responder) {
    PlainArchive archive;
    PNDictionary fields;
    PNCoder coder(archive, fields);
    // Other kinds of value are left out here. What the responder encodes itself goes into the same
    // dictionary, so its keys must differ from these key paths.
    for (const std::string& keyPath : responder.restorableStateKeyPaths())
        if (const PNValue value = responder.valueForKeyPath(keyPath); value.isNumber() || value.isString())
            coder.encode(keyPath, value);
    responder.encodeRestorableStateWithCoder(coder);
    return fields;
}

void restoreState(PNResponder& responder, PNDictionary fields) {
    for (const std::string& keyPath : responder.restorableStateKeyPaths()) {
        const PNValue saved = PNValueForKey(fields, keyPath);
        const PNValue current = responder.valueForKeyPath(keyPath);
        // A saved value is used only if the property still holds the same kind: a string saved for
        // what is now a number is skipped, and the property keeps its value.
        if ((saved.isNumber() && current.isNumber()) || (saved.isString() && current.isString()))
            responder.setValueForKeyPath(saved, keyPath);
    }
    PlainArchive archive;
    PNCoder coder(archive, fields);
    responder.restoreStateWithCoder(coder);
}

std::string defaultsKey(const std::string& restorationName) {
    return "PNWindowState " + restorationName;
}

} // namespace

// Restores at once, so the views whose state is wanted must be in the window before it gets its
// name. If nothing is saved under that name, all stays as it is.
void PNWindow::setRestorationName(std::string name) {
    _restorationName = std::move(name);
    const PNValue saved = PNUserDefaults::standardUserDefaults().valueForKey(defaultsKey(_restorationName));
    if (const auto* fields = saved.boxed<PNDictionary>())
        restoreState(*this, *fields);
}

void PNWindow::invalidateRestorableState() {
    // A running timer is not restarted. The save thus comes one second after the first of a run of
    // changes, and steady changes cannot put it off for good.
    if (!_restorationName.empty() && !_saveTimer.isValid())
        _saveTimer = PNTimer::after(saveDelay, ifAlive([this] { saveRestorableState(); }));
}

void PNWindow::saveRestorableState() {
    // This save covers whatever the pending one was for.
    _saveTimer.invalidate();
    if (!_restorationName.empty())
        PNUserDefaults::standardUserDefaults().setValueForKey(encodeState(*this), defaultsKey(_restorationName));
}

// Called from `encodeState` for the window, and calls it again for each controller and view, whose
// fields are nested under their own names. Responders with nothing to save get no entry.
void PNWindow::encodeRestorableStateWithCoder(PNCoder& coder) {
    visitRestorableResponders([&](PNResponder& responder, const std::string& path) {
        if (PNDictionary fields = encodeState(responder); !fields.empty())
            coder.encode(path, std::move(fields));
    });
}

// Finds the entries by the names that `encodeRestorableStateWithCoder` gave them, so both must
// visit the tree in the same way. A responder without an entry is left alone.
void PNWindow::restoreStateWithCoder(PNCoder& coder) {
    visitRestorableResponders([&](PNResponder& responder, const std::string& path) {
        if (coder.containsValueForKey(path))
            restoreState(responder, coder.decode<PNDictionary>(path));
    });
}

/// Names each by its identifier, or else as the nth of its class, which does not change when other views come and go.
void PNWindow::visitRestorableResponders(const std::function<void(PNResponder&, const std::string&)>& visit) {
    std::map<std::string, int> counts;
    const auto visitAs = [&](PNResponder& responder, std::string_view identifier) {
        const std::string name(identifier.empty() ? responder.className() : identifier);
        // Counting starts at 1 for each name: two views of a class `Knob` without identifiers
        // become "Knob 1" and "Knob 2". The number also keeps apart views that share an
        // identifier.
        visit(responder, name + " " + std::to_string(++counts[name]));
    };
    if (const auto content = _contentView) {
        content->visitSubtree([&](PNView& view) {
            // A controller comes just before its view and is named by its class alone.
            if (view.viewController())
                visitAs(*view.viewController(), {});
            visitAs(view, view.identifier());
        });
    }
}
