#include "telbrin/utilities/TLKeyValueObservationController.h"

#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/utilities/TLLogging.h"

#include <set>

/// The observations behind one token.
class TLKeyValueObservationController::Registration : public std::enable_shared_from_this<Registration> {
public:
    Registration(const std::shared_ptr<PNObject>& owner, const std::shared_ptr<PNObject>& object, Handler handler)
        : _owner(owner), _object(object), _handler(std::move(handler)),
          _running(Running{object == owner ? nullptr : object}) {}

    const std::string& token() const { return _token; }

    void observe(PNObject& object, const std::string& keyPath, PNObserve options) {
        PNObservation observation =
            object.observe(keyPath, options, [weakSelf = weak_from_this(), keyPath](const PNChange& change) {
                const auto deliver = [weakSelf, keyPath, change] {
                    if (const auto self = weakSelf.lock())
                        self->deliver(keyPath, change);
                };
                PNIsMainThread() ? deliver() : PNQueue::main().async(deliver);
            });
        // The handler may have stopped everything in its initial call.
        const std::lock_guard lock(_mutex);
        if (_running)
            _running->observations += std::move(observation);
    }

    void stop() {
        std::optional<Running> stopped;
        const std::lock_guard lock(_mutex);
        stopped.swap(_running);
    }

private:
    struct Running {
        std::shared_ptr<PNObject> retainedObject;
        PNObservations observations;
    };

    bool isRunning() {
        const std::lock_guard lock(_mutex);
        return _running.has_value();
    }

    void deliver(const std::string& keyPath, const PNChange& change) {
        const auto owner = _owner.lock();
        const auto object = _object.lock();
        if (!owner)
            return stop();
        const bool isSameValue = change.oldValue && change.oldValue->isIdenticalTo(change.newValue);
        if (object && !isSameValue && isRunning())
            _handler(*owner, *object, TLKeyValueChange(change, keyPath, _token));
    }

    const std::string _token = PNProcessInfo::globallyUniqueString();
    const std::weak_ptr<PNObject> _owner;
    const std::weak_ptr<PNObject> _object;
    const Handler _handler;
    /// Guards `_running`, which is never destroyed under it.
    std::mutex _mutex;
    std::optional<Running> _running;
};

TLKeyValueObservationController::TLKeyValueObservationController(std::weak_ptr<PNObject> owner)
    : _owner(std::move(owner)) {
    TLAuditedLogProem(this);
}

TLKeyValueObservationController::~TLKeyValueObservationController() {
    if (!_registrations.empty()) {
        TLLog(PNLogType::Error,
              "You must call -[TLKeyValueObservationController stopAllObservation] before destroying it, perhaps in "
              "its owner's dealloc. %@",
              TLLogMethodProem(this));
        stopAllObservation();
    }
    TLAuditedLogProem(this);
}

std::string TLKeyValueObservationController::startObservingKeyPaths(const std::shared_ptr<PNObject>& object,
                                                                    const std::vector<std::string>& keyPaths,
                                                                    bool includeInitialValue, Handler handler) {
    const auto owner = _owner.lock();
    if (!object || !owner)
        return {};

    const auto registration = std::make_shared<Registration>(owner, object, std::move(handler));
    {
        const std::lock_guard lock(_mutex);
        _registrations.emplace(registration->token(), registration);
    }
    const PNObserve initial = includeInitialValue ? PNObserve::Initial : PNObserve::Changes;
    for (const std::string& keyPath : std::set(keyPaths.begin(), keyPaths.end()))
        registration->observe(*object, keyPath, PNObserve::New | PNObserve::Old | initial);
    return registration->token();
}

std::string TLKeyValueObservationController::startObserving(const std::shared_ptr<PNObject>& object,
                                                            std::string_view keyPath, bool includeInitialValue,
                                                            Handler handler) {
    return startObservingKeyPaths(object, {std::string(keyPath)}, includeInitialValue, std::move(handler));
}

void TLKeyValueObservationController::stopObserving(const std::string& token) {
    std::unique_lock lock(_mutex);
    const auto entry = _registrations.extract(token);
    lock.unlock();
    if (entry)
        entry.mapped()->stop();
}

void TLKeyValueObservationController::stopAllObservation() {
    std::unique_lock lock(_mutex);
    const Registrations registrations = std::exchange(_registrations, {});
    lock.unlock();
    for (const auto& [token, registration] : registrations)
        registration->stop();
}
