// The command-line runs of symbols in and out: --import, --export and
// --stats, without a screen.
#include "exchange/exchange.h"

bool IsExchangeRun(const ExchangeRun& run) {
  return !run.import_file.empty() || !run.export_format.empty() || !run.stats.empty();
}
