/*
 * Ends the run when the scan meets a card it cannot go on with. Each function fills its page from
 * two integers and then calls stopRun, which must not return because the functions are declared
 * noreturn.
 */
#include "wfdist/scan_error_pages.h"

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/request.h"

namespace wfdist {
namespace {

constexpr recio::Format kStationMismatchPage{
    "('1','STATION NUMBERS DO NOT MATCH',/,"
    "1X,'REQUESTED STATION NUMBER = ',I5,/,"
    "1X,'STATION NUMBER ON MET FILE = ',I5)"};
constexpr recio::Format kYearMismatchPage{
    "('1','YEAR DOES NOT MATCH',/,"
    "1X,'REQUESTED YEAR = ',I2,/,"
    "1X,'YEAR ON MET FILE = ',I2)"};
constexpr recio::Format kDirectionSpeedPage{
    "('1',5X,'SPEED = ',I3,5X,'DIRECTION = ',I3,/,"
    "1X,'BOTH DIRECTION AND SPEED MUST BE ZERO IF EITHER ARE',/,"
    "1X,'CHECK DATA')"};

}  // namespace

void stopStationMismatch(recio::Runtime& runtime, std::int32_t requestedStation,
                         std::int32_t cardStation) {
  // Values fill the I5 fields in argument order, so the requested number has to come first.
  runtime.formattedWrite(kConsoleOut, kStationMismatchPage, requestedStation, cardStation);
  runtime.stopRun();
}

void stopYearMismatch(recio::Runtime& runtime, std::int32_t requestedYear, std::int32_t cardYear) {
  runtime.formattedWrite(kConsoleOut, kYearMismatchPage, requestedYear, cardYear);
  runtime.stopRun();
}

// Speed comes before direction, as on the page; both are int32_t, so a swapped call would still
// compile.
void stopDirectionSpeed(recio::Runtime& runtime, std::int32_t windSpeed,
                        std::int32_t windDirection) {
  runtime.formattedWrite(kConsoleOut, kDirectionSpeedPage, windSpeed, windDirection);
  runtime.stopRun();
}

}  // namespace wfdist
