#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kDecadesStatistic{&kDecadesCounting, N_("how many drawn numbers fell in 1-9, 10-19, 20-29, ..."),
                                  TableResult};
