/*
 * Records each binding made through it, so that the destructor or an explicit call can end them
 * together, and links the controls into a closed Tab loop when the window's order is to be
 * replaced.
 */
#include "telbrin/controls/container/TLControlsViewController.h"

#include "telbrin/utilities/TLLogging.h"

TLControlsViewController::~TLControlsViewController() {
    unbindAllObjects();
    TLAuditedLogProem(this);
}

void TLControlsViewController::bindObject(const std::shared_ptr<PNObject>& control, std::string_view binding,
                                          PNObject& object, std::string_view keyPath, const PNBindingOptions& options) {
    control->bind(binding, object, keyPath, options);
    _bindings.push_back({control, std::string(binding)});
}

void TLControlsViewController::bindObject(const std::shared_ptr<PNObject>& control, std::string_view binding,
                                          std::string_view keyPath, const PNBindingOptions& options) {
    bindObject(control, binding, *this, keyPath, options);
}

void TLControlsViewController::unbindAllObjects() {
    // The list is emptied first, so a second call finds nothing to unbind.
    for (const auto& [object, binding] : std::exchange(_bindings, {}))
        object->unbind(binding);
}

void TLControlsViewController::setKeyViewLoop(std::initializer_list<PNView::Views> groups) {
    _keyViewLoop.clear();
    for (const PNView::Views& group : groups)
        _keyViewLoop.insert(_keyViewLoop.end(), group.begin(), group.end());
}

void TLControlsViewController::setupNextKeyView() {
    // The remainder closes the ring: of three views, index 2 leads to 0. A single view leads to
    // itself, and an empty list is left alone.
    for (std::size_t index = 0; index < _keyViewLoop.size(); ++index)
        _keyViewLoop[index]->setNextKeyView(_keyViewLoop[(index + 1) % _keyViewLoop.size()].get());
}

DWSize TLControlsViewController::intrinsicControlsContentViewSize() const {
    return {PNViewNoInstrinsicMetric, PNViewNoInstrinsicMetric};
}
