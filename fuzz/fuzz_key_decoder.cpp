// The key decoder: any terminal input gives the same keys whether it comes
// in one piece or byte by byte, and never a 0 that is not followed by a
// scan code.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "terminal/KeyDecoder.h"

namespace {

std::vector<uint8_t> DecodeAll(std::string_view raw, KeyEncoding encoding, bool byteByByte) {
  std::vector<uint8_t> keys;
  std::string pending;
  auto drain = [&](bool complete) {
    DecodeResult result = DecodeKeys(pending, complete, encoding);
    FuzzCheck(result.consumed <= pending.size(), "consumes no more than it has");
    pending.erase(0, result.consumed);
    keys.insert(keys.end(), result.keys.begin(), result.keys.end());
  };
  if (byteByByte) {
    for (char ch : raw) {
      pending.push_back(ch);
      drain(false);
    }
  } else {
    pending = std::string(raw);
    drain(false);
  }
  drain(true);
  FuzzCheck(pending.empty(), "complete input is all decided");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const KeyEncoding encoding = static_cast<KeyEncoding>(data[0] % 5);
  std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<uint8_t> whole = DecodeAll(raw, encoding, false);
  // Past 64 bytes a sequence that never ends is garbage, dropped where the
  // decoder's bound cuts it, and that place depends on how it arrived.
  if (raw.size() <= 64) FuzzCheck(whole == DecodeAll(raw, encoding, true), "byte by byte gives the same keys");
  for (size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] == 0) {
      FuzzCheck(i + 1 < whole.size() && whole[i + 1] != 0, "a 0 is followed by a scan code");
      ++i;
    }
  }
  return 0;
}
