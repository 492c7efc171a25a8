#pragma once

#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNTimer.h"

/// A movie file that may still be growing.
class TLFragmentedMovie : public TLURLAsset {
    PN_OBJECT(TLFragmentedMovie, TLURLAsset);

public:
    using TLURLAsset::TLURLAsset;

private:
    friend class TLFragmentedMovieMinder;
};

/// While it exists, looks at a movie at an interval, so that the movie's "duration" follows the file.
class TLFragmentedMovieMinder : public PNObject {
    PN_OBJECT(TLFragmentedMovieMinder, PNObject);

public:
    TLFragmentedMovieMinder(std::shared_ptr<TLFragmentedMovie> movie, double mindingInterval);

private:
    PNTimer _timer;
};
