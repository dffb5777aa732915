// The console's carriage control: column 1 of a record is not shown but
// moves the line, and a shown line is ended only when the next record, a
// console read, the stop message or the end of the run arrives. Every byte
// for the screen (records, prompt text, line ends, the end of the run) goes
// through a Console.
#pragma once

#include <cstddef>
#include <string_view>

#include "byte_output.h"
#include "records.h"

namespace recio::detail {

// An output of console kind: standard output, standard error or a device.
class Console {
 public:
  // EachRecord: every record reaches the descriptor as it ends. Collected:
  // records wait in the buffer until it fills or the console is sent, which
  // only an output nobody watches as it grows (a regular file, the null
  // device) allows.
  enum class Delivery { EachRecord, Collected };

  Console(int fd, std::size_t capacity, Delivery delivery);

  // A record under carriage control.
  void deliverRecord(std::string_view record);
  // Records of `length` bytes each, one after another, as deliverRecord
  // has each of them.
  void deliverRecords(std::string_view records, std::size_t length);
  // A record whole, ended by CR LF, on a line of its own: the records of a
  // file that is this console's own output under another name.
  void deliverLine(std::string_view record);
  // Text after the open line is ended (a prompt, the stop message). The
  // line stays open, as it was.
  void showText(std::string_view text);
  // Before a read of the console: everything shown goes out, and when the
  // typed input is echoed on the same screen the open line is ended first.
  void beforeRead(bool echoed);
  // A typed line was read: its own line end closed the open line.
  void typedLineRead() { lineOpen_ = false; }
  // Writes what is collected.
  void send() { out_.flush(); }
  // The end of the run: an open line gets its CR LF and everything goes out.
  // Nothing is tried after a failure.
  void close();
  // After a failure in close(): whether the only bytes that failed were the
  // closing CR LF.
  bool failedInClosingBytes() const { return out_.failedAt() >= closingFrom_; }

 private:
  void endOpenLine() {
    if (lineOpen_) out_.append("\r\n");
  }
  void recordEnded() {
    lineOpen_ = true;
    if (delivery_ == Delivery::EachRecord) out_.flush();
  }

  ByteOutput out_;
  Delivery delivery_;
  // Whether the last thing done was the delivery of a record, so that the
  // cursor stands at the end of a shown line that has not been ended.
  bool lineOpen_ = false;
  std::uint64_t closingFrom_ = 0;
};

// The records of a write to a console, delivered by one of its two ways;
// kInRuns when the console takes a run of such records at once. (A flag
// rather than a comparison of the two member pointers, which not every
// build can make in a constant expression.)
template <void (Console::*Deliver)(std::string_view), bool kInRuns>
class ConsoleSink final : public RecordSink {
 public:
  explicit ConsoleSink(Console& c) : c_(c) {}
  void deliverRecord(std::string_view r) override { (c_.*Deliver)(r); }
  void deliverRecords(std::string_view records, std::size_t length) override {
    if constexpr (kInRuns)
      c_.deliverRecords(records, length);
    else
      RecordSink::deliverRecords(records, length);
  }

 private:
  Console& c_;
};

// Under carriage control.
using ConsoleRecords = ConsoleSink<&Console::deliverRecord, true>;
// Whole, ended by CR LF, each on a line of its own after the console's own
// output: the records of a file that is the console output under another
// name (such as the path of the run's own standard output), never cut off.
using ConsoleLineRecords = ConsoleSink<&Console::deliverLine, false>;

}  // namespace recio::detail
