#pragma once

#include "platform/runtime/PNCoder.h"

class PNError;

inline constexpr std::string_view PNCoderErrorDomain = "PNCoderErrorDomain";

/// Turns an object, and everything that it encodes, into bytes. Runs on the thread that the objects belong to.
class PNKeyedArchiver {
public:
    /// Raises `PNInvalidArgumentException` for an object that does not adopt `PNCoding` or a value that has no
    /// archived form.
    static PNData archivedData(const std::shared_ptr<PNObject>& root);
};

/// Reads back what `PNKeyedArchiver` wrote.
class PNKeyedUnarchiver {
public:
    /// Null, with an error, for data that is cut short or garbled, or that names a class which is not registered.
    /// `Others` are the further classes that the archive may hold: `unarchiveObject<PNView, TLPlayerView>(data)`.
    template <class Root, class... Others>
    static std::shared_ptr<Root> unarchiveObject(const PNData& data, std::shared_ptr<PNError>* error = nullptr) {
        PNRegisterArchivedClasses<Others...>();
        std::shared_ptr<Root> root;
        const auto decodeRoot = [&](PNCoder& coder, std::string_view key) { root = coder.decodeObject<Root>(key); };
        return read(data, decodeRoot, error) ? root : nullptr;
    }

private:
    static bool read(const PNData& data, const std::function<void(PNCoder&, std::string_view key)>& decodeRoot,
                     std::shared_ptr<PNError>* error);
};
