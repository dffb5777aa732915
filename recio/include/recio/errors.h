// Error codes of the record layer, their messages, and the way a run ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace recio {

// Every failure of the record layer is one of these codes; the number is the
// code shown after the letter F in an error report.
enum class ErrorCode : std::uint16_t {
  None = 0,
  IntegerOverflow = 6100,       // F6100
  InvalidInteger = 6101,        // F6101
  RealIndefinite = 6102,        // F6102
  InvalidReal = 6103,           // F6103
  RealOverflow = 6104,          // F6104
  TextFieldExpected = 6205,     // F6205
  RealFieldExpected = 6206,     // F6206
  IntegerFieldExpected = 6207,  // F6207
  MultipleRadix = 6302,         // F6302
  IllegalRadix = 6303,          // F6303
  BeyondEndOfFile = 6405,       // F6405
  TerminalOverflow = 6407,      // F6407
  AlreadyConnected = 6413,      // F6413
  AccessNotAllowed = 6414,      // F6414
  FileNotFound = 6416,          // F6416
  TooManyOpenFiles = 6417,      // F6417
  TooManyUnits = 6418,          // F6418
  ReadOnlyFile = 6421,          // F6421
  NoSpace = 6422,               // F6422
  NotOpenForReading = 6500,     // F6500
  EndOfFile = 6501,             // F6501
  LiteralOnInput = 6509,        // F6509
  InternalOverflow = 6600,      // F6600
};

// The statement named in an error report: "READ(", "WRITE(", "OPEN(" or "CLOSE(".
enum class Statement : std::uint8_t { Read, Write, Open, Close };

std::string_view statementText(Statement s);

// The message shown under the code. A real value met by a field of the wrong
// kind reads "E, F, D or G ..." when written and "E, F, D, or G ..." when read,
// so that message depends on the statement.
std::string_view errorMessage(ErrorCode code, Statement s = Statement::Read);

// Thrown once a run has ended (stop, normal end or error report): the output is
// complete and the units are closed; only the exit status is left to deliver.
struct RunEnded {
  int status;
};

}  // namespace recio
