#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kLowHighStatistic{
    &kLowHighCounting, N_("draws by how many of their numbers are low (1 to half the highest)"), TableResult};
