/*
 * Reloads a movie from a repeating main-queue timer, whose callback shares ownership of the movie.
 */
#include "platform/media/assets/TLFragmentedMovie.h"

#include "platform/runtime/PNQueue.h"

TLFragmentedMovieMinder::TLFragmentedMovieMinder(std::shared_ptr<TLFragmentedMovie> movie, double mindingInterval)
    : _timer(PNTimer::every(mindingInterval, PNQueue::main(), [movie = std::move(movie)] { movie->reload(); })) {}
