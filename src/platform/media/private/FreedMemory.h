#pragma once

/// Hands back to the system the memory that the engine's jobs have freed. The C library keeps what each thread frees
/// in an arena of that thread, so that a process which has run many exports or decoders side by side otherwise stays
/// as large as it was at its busiest. For the end of a large job, on its own thread: it takes some milliseconds.
/// Any thread; a call while another is at work returns at once.
void releaseFreedMemory();
