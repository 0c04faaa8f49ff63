#include "app/Commands.h"

// Not built yet.
void ListDraws(const GameRules&) {}
