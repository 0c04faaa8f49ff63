// Random keys across every menu and command, with the store checked after
// every command. TIZO_SOAK_KEYS sets how many keys are typed (default 20000;
// the long run is 1000000) and TIZO_SOAK_SEED the seed.

#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/Tizo.h"
#include "console/Keys.h"
#include "core/Store.h"
#include "draws/DrawFiles.h"
#include "support/TizoTest.h"

namespace {

class SoakTest : public TizoTest {
 protected:
  static int64_t EnvironmentNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoll(text, nullptr, 10) : fallback;
  }

  // The settings file's lines, as the program would read them.
  static std::vector<std::string> SettingsLines() {
    std::vector<std::string> lines;
    std::string content = ReadFile("tizo.ini");
    size_t start = 0;
    for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(content.substr(start, end - start));
    }
    return lines;
  }

  // Empty when the store is sound, else what is wrong with it.
  std::string StoreFault() {
    std::vector<std::string> settings = SettingsLines();
    if (settings.size() != 3 || settings[0].size() > 31 || settings[1].size() > 3 || settings[2].size() > 20) {
      return "tizo.ini: " + testing::PrintToString(ReadFile("tizo.ini"));
    }
    for (const GameRules* rules : {&Game645, &Game739}) {
      CounterReading counter = Store().ReadCounter(*rules);
      if (counter.status != CounterStatus::Valid) return std::string(rules->CounterFileName) + " is not valid";
      for (int16_t n = 1; n <= counter.count; ++n) {
        std::string bytes = ReadFile(DrawFileName(*rules, n));
        std::string expected;
        ReadDrawFile(state, *rules, n);
        const int16_t* numbers = state.DrawNumbers.For(*rules);
        for (int p = 1; p <= rules->NumbersPerDraw; ++p) {
          if (numbers[p] < 1 || numbers[p] > rules->HighestNumber || (p > 1 && numbers[p] <= numbers[p - 1])) {
            return DrawFileName(*rules, n) + " is not a sound draw";
          }
          expected += std::to_string(numbers[p]) + "\r\n";
        }
        if (bytes != expected) return DrawFileName(*rules, n) + " has stray bytes";
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      if (entry.path().extension() == ".new") return "a temporary file was left: " + entry.path().string();
    }
    return "";
  }

  void TypeRandomKeys(std::mt19937& random, int count) {
    static const uint8_t kScans[] = {kScanUp,   kScanDown, kScanLeft, kScanRight, kScanF1,  kScanPgUp,
                                     kScanPgDn, kScanHome, kScanEnd,  kScanIns,   kScanDel, kScanF10};
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < count; ++i) {
      int roll = percent(random);
      if (roll < 30) {
        terminal.PressExtended(kScans[random() % std::size(kScans)]);
      } else if (roll < 60) {
        terminal.Press(static_cast<uint8_t>('0' + random() % 10));
      } else if (roll < 78) {
        terminal.Press(kKeyEnter);
      } else if (roll < 80) {
        terminal.Press(kKeyEsc);
      } else if (roll < 84) {
        terminal.Press(kKeyBackspace);
      } else {
        terminal.Press(static_cast<uint8_t>(random() % 256));
      }
    }
  }
};

TEST_F(SoakTest, RandomKeysNeverDamageTheStore) {
  const int64_t keys = EnvironmentNumber("TIZO_SOAK_KEYS", 20000);
  const auto seed = static_cast<std::mt19937::result_type>(EnvironmentNumber("TIZO_SOAK_SEED", 2026));
  std::mt19937 random(seed);
  WriteFreshInstallation();
  terminal.childProgram = [](const std::string&) { return 0; };

  int64_t typed = 0, commands = 0, runs = 0;
  size_t tonesSeen = 0;
  std::string fault;
  terminal.onEveryKeyRead = [&] {
    // A command has run since the last look when the Enter tone sounded.
    bool commandRan = false;
    for (; tonesSeen < terminal.tones.size(); ++tonesSeen) commandRan |= terminal.tones[tonesSeen].hertz == 100;
    if (!commandRan || !fault.empty()) return;
    ++commands;
    fault = StoreFault();
  };
  while (typed < keys && fault.empty()) {
    std::vector<std::string> settings = SettingsLines();
    if (settings.size() >= 3 && settings[1] == "on") terminal.Type(settings[2] + "\r");
    const int chunk = static_cast<int>(std::min<int64_t>(1000, keys - typed));
    TypeRandomKeys(random, chunk);
    const size_t scripted = terminal.KeysLeft();
    ++runs;
    try {
      RunTizo(state);
    } catch (const ProgramEnded& ended) {
      EXPECT_TRUE(ended.code == 0 || ended.code == 1) << "exit code " << ended.code;
    } catch (const KeyScriptExhausted&) {
    }
    const int64_t used = static_cast<int64_t>(scripted - terminal.KeysLeft());
    typed += used;
    terminal.DropKeys();  // what an early exit left
    if (fault.empty()) fault = StoreFault();
    if (fault.empty() && used == 0) {
      fault = "the program ended before it read a key:";
      for (int row = 1; row <= kScreenRows; ++row) fault += "\n" + RowText(row);
    }
  }
  EXPECT_EQ(fault, "") << "seed " << seed;
  std::printf("soak: seed %lu, %lld keys, %lld program runs, %lld commands, %s\n", static_cast<unsigned long>(seed),
              static_cast<long long>(typed), static_cast<long long>(runs), static_cast<long long>(commands),
              fault.empty() ? "0 failures" : "1 failure");
}

}  // namespace
