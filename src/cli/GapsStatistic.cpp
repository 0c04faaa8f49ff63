#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kGapsStatistic{&kGapsCounting, N_("how often each gap between neighbouring numbers occurred"),
                               TableWithPercent};
