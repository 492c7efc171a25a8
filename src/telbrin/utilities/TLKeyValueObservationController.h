#pragma once

#include "platform/runtime/PNObject.h"

#include <mutex>

/// One change, as a `TLKeyValueObservationController` delivers it.
class TLKeyValueChange {
public:
    TLKeyValueChange(PNChange change, std::string keyPath, std::string observationToken)
        : _change(std::move(change)), _keyPath(std::move(keyPath)), _observationToken(std::move(observationToken)) {}

    const PNValue& value() const { return _change.newValue; }
    PNValue oldValue() const { return _change.oldValue.value_or(PNValue()); }
    /// There is no old value at all, not even null.
    bool isInitialValue() const { return !_change.oldValue; }
    const std::string& keyPath() const { return _keyPath; }
    const std::string& observationToken() const { return _observationToken; }

private:
    PNChange _change;
    std::string _keyPath;
    std::string _observationToken;
};

/// Observes key paths on behalf of an owner, which it holds weakly and hands to each handler. Handlers run on the
/// main thread, and not for a change to the very same value. Observations start and stop on any thread; one keeps
/// its object alive, unless that is the owner. The owner calls `stopAllObservation` before it lets go.
class TLKeyValueObservationController : public PNObject {
    PN_OBJECT(TLKeyValueObservationController, PNObject);

public:
    using Handler = std::function<void(PNObject& owner, PNObject& observed, const TLKeyValueChange& change)>;

    explicit TLKeyValueObservationController(std::weak_ptr<PNObject> owner);
    ~TLKeyValueObservationController() override;

    /// Answers the observation's token; an empty one when the object is null or the owner has gone.
    std::string startObservingKeyPaths(const std::shared_ptr<PNObject>& object,
                                       const std::vector<std::string>& keyPaths, bool includeInitialValue,
                                       Handler handler);
    std::string startObserving(const std::shared_ptr<PNObject>& object, std::string_view keyPath,
                               bool includeInitialValue, Handler handler);
    void stopObserving(const std::string& token);
    void stopAllObservation();

private:
    class Registration;
    using Registrations = std::map<std::string, std::shared_ptr<Registration>>;

    const std::weak_ptr<PNObject> _owner;
    /// Guards `_registrations`. Nothing is stopped or released under it.
    std::mutex _mutex;
    Registrations _registrations;
};
