#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kRepeatsStatistic{&kRepeatsCounting, N_("draws by how many of their numbers the previous draw held"),
                                  TableResult};
