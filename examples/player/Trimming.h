#pragma once

class PNURL;
class PNWindow;
class TLPlaybackView;

/// Runs the run loop while the media loads. Says so on the standard error stream when it cannot be trimmed.
bool waitUntilTrimmable(const TLPlaybackView& view, const PNWindow& window);

/// Lets the user choose a selection, prints its start and end in seconds, and exports it. False when the user cancels
/// or the export fails.
bool trim(TLPlaybackView& view, PNWindow& window, const PNURL& output);

/// Whether the thumbnails or the waveform are all there. True outside a trim.
bool hasFilledTrack(const TLPlaybackView& view);
