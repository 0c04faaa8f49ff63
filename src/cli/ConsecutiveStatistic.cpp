#include "cli/StatisticColumns.h"
#include "core/Translation.h"

const Statistic kConsecutiveStatistic{&kConsecutiveCounting, N_("draws by how many neighbouring numbers differ by 1"),
                                      TableResult};
