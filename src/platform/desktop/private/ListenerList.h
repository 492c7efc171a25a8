#pragma once

#include <map>
#include <utility>

/// Listeners numbered as they come, to be taken away again by their number. A listener may take listeners away while
/// it is called, its own among them, and one that has been taken away is not called again. It has no lock of its
/// own: its owner's guards it.
template <class Listener>
class ListenerList {
public:
    unsigned add(Listener listener) {
        _listeners.emplace(_added, std::move(listener));
        return _added++;
    }
    void remove(unsigned number) { _listeners.erase(number); }

    /// Gives each listener that is still there to `visit`, in the order in which they came.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& [number, listener] : std::map(_listeners))
            if (_listeners.contains(number))
                visit(listener);
    }

    template <class... Arguments>
    void call(const Arguments&... arguments) const {
        forEach([&](const Listener& listener) { listener(arguments...); });
    }

private:
    std::map<unsigned, Listener> _listeners;
    unsigned _added = 0;
};
