#include "app/Commands.h"

// Not built yet.
void RunCombinationTest(const GameRules&) {}
