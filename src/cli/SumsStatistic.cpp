#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kSumsStatistic{&kSumsCounting, N_("how often each sum of a draw's numbers occurred"), TableResult};
