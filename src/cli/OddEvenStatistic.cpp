#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kOddEvenStatistic{&kOddEvenCounting, N_("draws by how many of their numbers are odd"), TableResult};
