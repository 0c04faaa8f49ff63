#include "app/Commands.h"

// Not built yet.
void RunSpanStatistic(const GameRules&) {}
