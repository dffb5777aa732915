#include "walk.h"

#include <cstring>

#include "recio/edit.h"
#include "recio/field.h"

namespace recio::detail {

char* WriteWalk::fieldSpace(std::size_t width) {
  flushPending();
  const std::size_t at = record_.size();
  record_.resize(at + width);
  return record_.data() + at;
}

void WriteWalk::putInteger(std::int32_t v) {
  const Item& f = cursor_.nextField(*this);
  if (f.kind == ItemKind::Integer) {
    editInteger({fieldSpace(f.width), f.width}, v, f.digits);
  } else if (f.kind == ItemKind::Text) {
    char bytes[sizeof v];  // the integer's storage, byte for byte
    std::memcpy(bytes, &v, sizeof v);
    editText({fieldSpace(f.width), f.width}, {bytes, sizeof bytes});
  } else {
    throw Failure{ErrorCode::IntegerFieldExpected};
  }
}

void WriteWalk::putReal(float v) {
  const Item& f = cursor_.nextField(*this);
  if (f.kind == ItemKind::Real) {
    editReal({fieldSpace(f.width), f.width}, v, f.digits);
  } else if (f.kind == ItemKind::Text) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    editText({fieldSpace(f.width), f.width}, {bytes, sizeof bytes});
  } else {
    throw Failure{ErrorCode::RealFieldExpected};
  }
}

void WriteWalk::putText(std::string_view v) {
  const Item& f = cursor_.nextField(*this);
  if (f.kind != ItemKind::Text) throw Failure{ErrorCode::TextFieldExpected};
  editText({fieldSpace(f.width), f.width}, v);
}

void WriteWalk::put(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Integer: putInteger(v.integer); break;
    case Value::Kind::Real: putReal(v.real); break;
    case Value::Kind::Text: putText(v.text); break;
    case Value::Kind::IntegerArray:
      for (std::size_t i = 0; i < v.count; ++i) putInteger(v.integers[i]);
      break;
    case Value::Kind::RealArray:
      for (std::size_t i = 0; i < v.count; ++i) putReal(v.reals[i]);
      break;
  }
}

void WriteWalk::finish() {
  cursor_.finish(*this);
  recordEnd();
}

namespace {

// The sink of a read: nX moves the record position, / goes to a new record,
// a literal cannot be read.
class ReadSink {
 public:
  explicit ReadSink(RecordInput& in) : in_(in) {}

  void literal(std::string_view) { throw Failure{ErrorCode::LiteralOnInput}; }
  void skip(int n) {
    if (!ensureRecord()) return;
    pos_ = std::min(record_.size(), pos_ + std::size_t(n));
  }
  void recordEnd() {
    if (!fetched_ && !ensureRecord()) return;
    fetched_ = false;  // the next field starts a new record
  }

  // Fetches the record when a field first needs it; false at the end.
  bool ensureRecord() {
    if (fetched_) return true;
    if (ended_) return false;
    if (!in_.nextRecord(record_)) {
      ended_ = true;
      return false;
    }
    fetched_ = true;
    everFetched_ = true;
    pos_ = 0;
    return true;
  }
  bool ended() const { return ended_; }
  bool everFetched() const { return everFetched_; }
  std::string_view rest() const { return record_.substr(pos_); }
  void advance(std::size_t n) { pos_ += n; }

 private:
  RecordInput& in_;
  std::string_view record_;
  std::size_t pos_ = 0;
  bool fetched_ = false;
  bool everFetched_ = false;
  bool ended_ = false;
};

void readInto4Bytes(ReadSink& sink, int width, void* dest) {
  char bytes[4];
  sink.advance(readTextField(sink.rest(), width, bytes));
  std::memcpy(dest, bytes, sizeof bytes);
}

// Reads one element into an integer, real or text target.
void readElement(const Item& f, ReadSink& sink, Target::Kind kind, void* dest, std::size_t textLen) {
  switch (kind) {
    case Target::Kind::Integer:
      if (f.kind == ItemKind::Integer) {
        TakenField t = takeNumericField(sink.rest(), f.width);
        sink.advance(t.consumed);
        IntegerResult r = parseIntegerField(t.text);
        if (r.error != ErrorCode::None) throw Failure{r.error};
        *static_cast<std::int32_t*>(dest) = r.value;
      } else {
        readInto4Bytes(sink, f.width, dest);
      }
      return;
    case Target::Kind::Real:
      if (f.kind == ItemKind::Real) {
        TakenField t = takeNumericField(sink.rest(), f.width);
        sink.advance(t.consumed);
        RealResult r = parseRealField(t.text, f.digits);
        if (r.error != ErrorCode::None) throw Failure{r.error};
        *static_cast<float*>(dest) = r.value;
      } else {
        readInto4Bytes(sink, f.width, dest);
      }
      return;
    case Target::Kind::Text:
      sink.advance(readTextField(sink.rest(), f.width, {static_cast<char*>(dest), textLen}));
      return;
  }
}

ErrorCode pairingError(Target::Kind kind, ItemKind field) {
  switch (kind) {
    case Target::Kind::Integer:
      return field == ItemKind::Real ? ErrorCode::IntegerFieldExpected : ErrorCode::None;
    case Target::Kind::Real:
      return field == ItemKind::Integer ? ErrorCode::RealFieldExpected : ErrorCode::None;
    case Target::Kind::Text:
      return field == ItemKind::Text ? ErrorCode::None : ErrorCode::TextFieldExpected;
  }
  return ErrorCode::None;
}

}  // namespace

bool readWalk(const Format& f, RecordInput& in, std::span<Target> targets) {
  FormatCursor cursor(f);
  ReadSink sink(in);
  for (Target& t : targets) {
    const std::size_t n = elementCount(t);
    for (std::size_t i = 0; i < n; ++i) {
      const Item& field = cursor.nextField(sink);
      if (sink.ended()) return false;
      ErrorCode e = pairingError(t.kind, field.kind);
      if (e != ErrorCode::None) throw Failure{e};
      if (!sink.ensureRecord()) return false;
      void* dest = t.kind == Target::Kind::Integer ? static_cast<void*>(static_cast<std::int32_t*>(t.data) + i)
                   : t.kind == Target::Kind::Real ? static_cast<void*>(static_cast<float*>(t.data) + i)
                                                  : t.data;
      readElement(field, sink, t.kind, dest, t.count);
    }
  }
  cursor.finish(sink);
  if (sink.ended()) return false;
  // A read with nothing to fill still takes its record.
  if (!sink.everFetched() && !sink.ensureRecord()) return false;
  return true;
}

}  // namespace recio::detail
