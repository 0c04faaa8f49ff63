#include "app/Commands.h"

// Not built yet.
void DeleteAllDraws(const GameRules&) {}
