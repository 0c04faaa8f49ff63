#include "app/Commands.h"

// Not built yet.
void EnterNewDraw(const GameRules&) {}
