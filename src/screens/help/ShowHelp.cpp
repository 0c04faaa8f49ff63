#include "app/Desktop.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "console/System.h"
#include "console/Window.h"
#include "help/Credits.h"
#include "help/Help.h"

namespace {

constexpr int kPages = 4;
constexpr int kFirstRow = 6;
constexpr int kRowsPerPage = 12;
constexpr uint8_t kTextColumn = 7;
constexpr size_t kLineWidth = 67;
// Row 16's path starts at column 31 and the window's interior ends at 74.
constexpr size_t kDirectoryRoom = 44;
// Row 8's name starts at column 17; what would pass the frame is not shown.
constexpr size_t kUserNameRoom = 58;

// A page line: its text filled up to its width, so that it covers what the
// previous page left on its row.
struct HelpLine {
  const char* text;
  char fill;
  size_t width;
};

constexpr HelpLine Line(const char* text, size_t width = kLineWidth) { return {text, ' ', width}; }
constexpr HelpLine Stars(const char* text) { return {text, '*', kLineWidth}; }
constexpr HelpLine kBlank = Line("");

// Page 1's rows 15 to 17 are blank here and filled with the live facts.
constexpr HelpLine kPageLines[kPages][kRowsPerPage] = {
    {
        Line("Program: Tizo"),
        Line("Verzija programa: 2.0"),
        Line("Korisnik:"),
        Line(kCreditLines[0]),
        Line(kCreditLines[1]),
        Line(kCreditLines[2]),
        kBlank,
        Stars("* Konfiguracija: "),
        Line(" Procesor:"),
        kBlank,
        kBlank,
        kBlank,
    },
    {
        Stars("* Rad u programu: "),
        Line(" Svi djelovi programa pokretaju se iz glavnog menija u kojem se"),
        Line("po startu.Po meniju se krece sa strelicma (lijevo,desno,gore i"),
        Line("dolje) ,a ENTER-om pokrecete zeljeni dio programa."),
        kBlank,
        Stars("* Dijelovi programa: "),
        Stars("* \xF0 meni: "),
        Line(" DosShell - Odlazak u Dos - Za vracanje upisite EXIT"),
        Line(" O programu - Kratki opis programa"),
        Line(" Izlaz - Izlaz iz programa (isto vrijedi naredba Esc"),
        kBlank,
        kBlank,
    },
    {
        Stars("* Tizo 6/45 meni: "),
        Line(" Unos novih kola - Unosenje novih kola Tiza 6/45"),
        Line(" Razmaci 6-1 - Pravi statistiku razmaka izmedu zadnjeg i prvog"),
        Line("               broja"),
        Line(" Medusobni razmaci - Pravi statisiku razmaka izmedu brojeva"),
        Line(" Testiranje brojeva - Testira kombinaciju koliko bi imala trica,"),
        Line("                      cetvrtica, petica i sestica u prijasnjim"),
        Line("                      unesenim kolima"),
        Line(" Lista kola - Ispisuje listu unesenih kola"),
        Line(" Brisanje kola - Brise dosadsnja unesena kola"),
        kBlank,
        kBlank,
    },
    {
        // Rows 10 and 11 are one character short: column 73 keeps what
        // page 3 left there, a blank.
        Stars("* Tizo 7/45 meni: "),
        Line(" Svi djelovi isti kao kod menija 6/45 samo se vrse za Tizo 7/39"),
        kBlank,
        Stars("* Konfiguracija meni: "),
        Line(" Korisnik - Omogucava unosenje imena korisnika programa", 66),
        Line(" Sifra - Omogucava postavljanje/uklanjanje sifre na startu", 66),
        Line("         programa"),
        kBlank,
        Stars("* Pomoc meni: "),
        Line(" Pomoc - Pomoc o programu (trenutno je citate)"),
        Line(" O programu - kratki opis programa"),
        kBlank,
    },
};

const char* ProcessorName(int processorClass) {
  switch (processorClass) {
    case 0: return "8086";
    case 1: return "80286";
    default: return "80386 ili bolji";
  }
}

void WriteHelpLine(int row, const HelpLine& line) {
  std::string text(line.text);
  if (text.size() < line.width) text.append(line.width - text.size(), line.fill);
  WriteAt(kTextColumn, static_cast<uint8_t>(row), text);
}

// A fact row starts blank so nothing of a longer earlier text survives.
void WriteFactRow(int row, const std::string& text) {
  WriteAt(kTextColumn, static_cast<uint8_t>(row), std::string(kLineWidth, ' '));
  WriteAt(kTextColumn, static_cast<uint8_t>(row), text);
}

void WriteLiveFacts(const ProgramState& state) {
  WriteAt(17, 8, state.UserName.substr(0, kUserNameRoom));
  WriteAt(18, 14, ProcessorName(ProcessorClass()));
  const int directory = state.DataStore.Directory().Descriptor();
  WriteFactRow(15, " Velicina diska: " + std::to_string(HelpKilobytes(TotalBytes(directory))) +
                       " kB ; Slobodnost diska: " + std::to_string(HelpKilobytes(FreeBytes(directory))) + " kB");
  WriteFactRow(16, " Trenutacni direktorij: " + FittedDirectory(ShownDataDirectory(state.DataStore), kDirectoryRoom));
  const SystemVersionNumber version = SystemVersion();
  WriteFactRow(17, " Verzija DOSa: " + std::to_string(version.major) + "." + std::to_string(version.minor));
}

void DrawPage(const ProgramState& state, int page) {
  SetTextColour(18);  // green, blinking
  SetBackground(1);
  WriteAt(34, 18, "Stranica " + std::to_string(page) + "/4");
  SetTextColour(14);
  SetBackground(1);
  for (int i = 0; i < kRowsPerPage; ++i) WriteHelpLine(kFirstRow + i, kPageLines[page - 1][i]);
  if (page == 1) WriteLiveFacts(state);
}

}  // namespace

int64_t HelpKilobytes(int64_t bytes) { return bytes / 1028; }

std::string FittedDirectory(std::string_view directory, size_t room) {
  if (directory.size() <= room) return std::string(directory);
  return "..." + std::string(directory.substr(directory.size() - (room - 3)));
}

// Keys are compared by their code alone, so "Q" and "I" page like PgDn and
// PgUp; every key redraws the page, changed or not.
void ShowHelp(ProgramState& state) {
  DrawWindow(5, 5, 70, 15, 14, 1, "Pomoc");
  WriteAt(6, 19, "   <PgUp - stranica gore>  <PgDn - stranica dolje>  <Esc - izlaz>");
  int16_t page = 1;
  for (;;) {
    DrawPage(state, page);
    state.LastKey = ReadKey();
    if (state.LastKey == kScanPgDn && page < kPages) ++page;
    if (state.LastKey == kScanPgUp && page > 1) --page;
    if (state.LastKey == kKeyEsc) return;
  }
}
