#include "app/Commands.h"

// Not built yet.
void RunMutualGaps(const GameRules&) {}
