#pragma once

#include <memory>

class PNError;

/// Hears of one export, on the main thread. Exactly one of the last three ends it.
class TLExportSessionHelperDelegate {
public:
    virtual void exportSessionDidStart() {}
    /// Once a second. Despite the name, the progress runs from 0 to 1.
    virtual void exportSessionDidReachPercentProgress(float) {}
    virtual void exportSessionDidSucceed() {}
    virtual void exportSessionDidCancel() {}
    /// The error is null when there was no asset, or no place to write to.
    virtual void exportSessionDidFailWithError(const std::shared_ptr<PNError>&) {}

protected:
    ~TLExportSessionHelperDelegate() = default;
};

/// An export that is under way from the moment it is made.
class TLExportSessionHelper {
public:
    virtual void cancel() = 0;

protected:
    ~TLExportSessionHelper() = default;
};
