#pragma once

#include "platform/runtime/PNObject.h"

/// The base of the objects that stand between a bar and a host's own model. It holds that model weakly: once it has
/// gone, every answer is false, zero or empty. Main thread.
class TLStripAdapter : public PNObject {
    PN_OBJECT(TLStripAdapter, PNObject);

protected:
    template <class Host>
    std::shared_ptr<Host> hostModel() const {
        return std::dynamic_pointer_cast<Host>(_hostModel.lock());
    }

    /// `key` is the subclass's key for it.
    template <class Host>
    void setHostModel(std::string_view key, const std::shared_ptr<Host>& model) {
        if (model != hostModel<Host>())
            assign(key, _hostModel, std::dynamic_pointer_cast<PNObject>(model));
    }

    /// Calls a method of the host's object, if that is still there.
    template <class Method, class Host, class... Arguments>
    auto ask(Method Host::*method, Arguments&&... arguments) const
        -> std::invoke_result_t<decltype(method), Host&, Arguments...> {
        using Result = std::invoke_result_t<decltype(method), Host&, Arguments...>;
        const auto host = hostModel<Host>();
        return host ? std::invoke(method, *host, std::forward<Arguments>(arguments)...) : Result();
    }

private:
    std::weak_ptr<PNObject> _hostModel;
};
