/*
 * Writes the banner and the prompt to the console, reads a one-digit answer and hands the run to
 * either the expansion or the completeness edit. The prompt must go out before the read, since the
 * answer depends on it. All steps share the caller's Runtime, and no state is kept here between
 * calls.
 */
#include "sfobex/flow.h"

#include "recio/format.h"
#include "sfobex/completeness_edit.h"
#include "sfobex/expansion.h"
#include "sfobex/units.h"

namespace sfobex {
namespace {

// The options are typed as 0 and 1 although the text calls them (1) and (2).
constexpr recio::Format kBannerFormat{
    "(3X,'This program reads the VORAN BBS compressed meteorological surface',/,"
    "3X,'data file.  The program will (1) edit the file for completeness or',/,"
    "3X,'(2) convert the file to National Weather Service CD144 format.  For  ',/,"
    "3X,'option (1), a report will be produced on the screen and for option',/,"
    "3X,'(2) a file will be created that contains the expanded file.  Also ',/,"
    "3X,'for option (2), missing ocurrences of \"opaque cloud cover\" will be ',/,"
    "3X,'filled where possible.  For a detailed description of the functions',/,"
    "3X,'of this program read the text file SFOBEX.RME accompanying this',/,"
    "3X,'program.')"};

constexpr recio::Format kPromptFormat{
    "(/,3X,'     * * * TYPE 0 FOR EDIT OPTION        ',/,"
    "3X,'           TYPE 1 FOR EXPANSION OPTION:  ')"};

// One column wide, so a typed 12 reads as 1 and picks the expansion.
constexpr recio::Format kOptionFormat{"(I1)"};

// This is the prompt's number, not the banner's (2): a typed 2 does not match it and runs the
// edit.
constexpr std::int32_t kExpansionOption = 1;

}  // namespace

void writeBanner(recio::Runtime& runtime) {
  runtime.formattedWrite(kConsoleOutput, kBannerFormat);
}

void writePrompt(recio::Runtime& runtime) {
  runtime.formattedWrite(kConsoleOutput, kPromptFormat);
}

std::int32_t readOption(recio::Runtime& runtime) {
  std::int32_t option = 0;
  runtime.formattedRead(kConsoleInput, kOptionFormat, false, option);
  return option;
}

void runSfobex(recio::Runtime& runtime) {
  writeBanner(runtime);
  writePrompt(runtime);
  // No range check and no second prompt: anything but 1 is the edit.
  if (readOption(runtime) == kExpansionOption) {
    // If the first read yields no record, this returns with no progress line and no card written.
    runExpansion(runtime);
  } else {
    runCompletenessEdit(runtime);
  }
}

}  // namespace sfobex
