#pragma once
// One full-screen program per data directory: two would each save their
// own stale copy of the settings and of the counters over the other's.
// The claim is held until the process ends, however it ends, and leaves no
// file behind.

#include <string>

// Claims the current directory; false when another process holds it.
bool ClaimDataDirectory();
