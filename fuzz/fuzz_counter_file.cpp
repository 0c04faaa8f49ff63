// The counter-file reader: any bytes give a valid count from 0 to 32767
// only when the file's first word is exactly such a number.
#include <string>

#include "FuzzSupport.h"
#include "core/Store.h"
#include "draws/DrawFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTerminal();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteScratchFile("max6.col", bytes);
  CounterReading reading = Store().ReadCounter(Game645);
  FuzzCheck(reading.status != CounterStatus::Missing, "the counter file opens");
  FuzzCheck(reading.count >= 0 && reading.count <= kMostDraws, "the count is in range");
  if (reading.status == CounterStatus::Invalid) FuzzCheck(reading.count == 0, "an invalid count reads as 0");
  if (reading.status == CounterStatus::Valid && reading.count > 0) {
    FuzzCheck(bytes.find(std::to_string(reading.count)) != std::string::npos, "the count stands in the file");
  }
  return 0;
}
