#include "core/BreakRequest.h"

volatile std::sig_atomic_t gBreakRequested = 0;
