/*
 * Supplies the fixed wording of error reports: the statement's opening words and the message for a
 * code. Both functions are plain lookups without state, and the views they return refer to string
 * literals, so they stay valid for the whole run.
 */
#include "recio/errors.h"

namespace recio {

std::string_view statementText(Statement s) {
  // There is no default label, so a compiler that checks enum switches can point out a new
  // Statement left without a text.
  switch (s) {
    case Statement::Read:
      return "READ(";
    case Statement::Write:
      return "WRITE(";
    case Statement::Open:
      return "OPEN(";
    case Statement::Close:
      return "CLOSE(";
  }
  // Reached only by a value that is none of the enumerators.
  return "READ(";
}

// The statement matters for RealFieldExpected alone; every other code has one message whatever the
// statement.
std::string_view errorMessage(ErrorCode code, Statement s) {
  switch (code) {
    case ErrorCode::None:
      return "";
    case ErrorCode::IntegerOverflow:
      return "INTEGER overflow on input";
    case ErrorCode::InvalidInteger:
      return "invalid INTEGER";
    case ErrorCode::RealIndefinite:
      return "REAL indefinite ( uninitialized or previous error )";
    case ErrorCode::InvalidReal:
      return "invalid REAL";
    case ErrorCode::RealOverflow:
      return "REAL math overflow";
    case ErrorCode::TextFieldExpected:
      return "A edit descriptor expected for CHARACTER";
    case ErrorCode::RealFieldExpected:
      // The two wordings differ only in the comma after D, which the write message lacks, so they
      // cannot be merged without changing the report.
      return s == Statement::Write ? "E, F, D or G edit descriptor expected for REAL"
                                   : "E, F, D, or G edit descriptor expected for REAL";
    case ErrorCode::IntegerFieldExpected:
      return "I edit descriptor expected for INTEGER";
    case ErrorCode::MultipleRadix:
      return "multiple radix specifiers";
    case ErrorCode::IllegalRadix:
      return "illegal radix specifier";
    case ErrorCode::BeyondEndOfFile:
      return "external I/O illegal beyond end of file";
    case ErrorCode::TerminalOverflow:
      return "terminal buffer overflow";
    case ErrorCode::AlreadyConnected:
      return "file already connected to a different unit";
    case ErrorCode::AccessNotAllowed:
      return "access not allowed";
    case ErrorCode::FileNotFound:
      return "file not found";
    case ErrorCode::TooManyOpenFiles:
      return "too many open files";
    case ErrorCode::TooManyUnits:
      return "too many units connected";
    case ErrorCode::ReadOnlyFile:
      return "file read-only or locked against writing";
    case ErrorCode::NoSpace:
      return "no space left on device";
    case ErrorCode::NotOpenForReading:
      return "file not open for reading or file locked";
    case ErrorCode::EndOfFile:
      return "end of file encountered";
    case ErrorCode::LiteralOnInput:
      return "H or apostrophe edit descriptor illegal on input";
    case ErrorCode::InternalOverflow:
      return "internal file overflow";
  }
  // A code without a case yields an empty message, and the report then shows its number with
  // nothing after the dash.
  return "";
}

}  // namespace recio
