#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kSpanStatistic{&kSpanCounting, N_("how often each span (highest minus lowest number) occurred"),
                               TableWithPercent};
