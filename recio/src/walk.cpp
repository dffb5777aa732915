#include "walk.h"

#include <cstring>

#include "recio/bytes.h"
#include "recio/edit.h"
#include "recio/field.h"

namespace recio::detail {

void WriteWalk::putInteger(std::int32_t v) {
  const Item& f = layout_.nextField();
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
  const Item& f = layout_.nextField();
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
  const Item& f = layout_.nextField();
  if (f.kind != ItemKind::Text) throw Failure{ErrorCode::TextFieldExpected};
  editText({fieldSpace(f.width), f.width}, v);
}

void WriteWalk::put(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Integer:
      putInteger(v.integer);
      break;
    case Value::Kind::Real:
      putReal(v.real);
      break;
    case Value::Kind::Text:
      putText(v.text);
      break;
    case Value::Kind::IntegerArray:
      for (std::size_t i = 0; i < v.count; ++i) putInteger(v.integers[i]);
      break;
    case Value::Kind::RealArray:
      for (std::size_t i = 0; i < v.count; ++i) putReal(v.reals[i]);
      break;
  }
}

void WriteWalk::finish() {
  layout_.finish();
  layout_.recordEnd();
}

namespace {

// The sink of a read: nX moves the record position, / goes to a new record,
// a literal cannot be read.
class ReadSink {
 public:
  explicit ReadSink(RecordSource& in) : in_(in) {}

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
  std::string_view rest() const { return {record_.data() + pos_, record_.size() - pos_}; }
  void advance(std::size_t n) { pos_ += n; }

 private:
  RecordSource& in_;
  std::string_view record_;
  std::size_t pos_ = 0;
  bool fetched_ = false;
  bool everFetched_ = false;
  bool ended_ = false;
};

// The common integer field: its columns (at most nine, so it cannot
// overflow) hold digits and blanks alone. Anything else (a sign, a comma, a
// letter) is left to the full rules, which give the same value or the error.
bool plainInteger(std::string_view columns, std::int32_t& dest) {
  std::int32_t value = 0;
  for (const char c : columns) {
    const unsigned digit = bytes::digitValue(c);
    if (digit < 10)
      value = value * 10 + std::int32_t(digit);
    else if (!bytes::isBlank(c))
      return false;
  }
  dest = value;
  return true;
}

bool readPlainInteger(ReadSink& sink, int width, std::int32_t& dest) {
  if (width > 9) return false;
  const std::string_view columns = sink.rest().substr(0, std::size_t(width));
  if (!plainInteger(columns, dest)) return false;
  sink.advance(columns.size());
  return true;
}

void readInto4Bytes(ReadSink& sink, int width, void* dest) {
  char bytes[4];
  sink.advance(readTextField(sink.rest(), width, bytes));
  std::memcpy(dest, bytes, sizeof bytes);
}

// Reads one element into an integer, real or text target.
void readElement(const Item& f, ReadSink& sink, Target::Kind kind, void* dest,
                 std::size_t textLen) {
  switch (kind) {
    case Target::Kind::Integer:
      if (f.kind == ItemKind::Integer) {
        if (readPlainInteger(sink, f.width, *static_cast<std::int32_t*>(dest))) return;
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

namespace {

// One integer field of plain digits and blanks at its fixed columns; past
// the end of the record it is empty, and reads as zero.
bool plainIntegerAt(std::string_view record, const Format::Column& c, std::int32_t& dest) {
  const std::string_view columns =
      c.offset < record.size() ? record.substr(c.offset, c.width) : std::string_view();
  return plainInteger(columns, dest);
}

// The record already taken by a read that went on by the full walk.
class TakenRecord final : public RecordSource {
 public:
  TakenRecord(std::string_view record, RecordSource& rest) : record_(record), rest_(rest) {}
  bool nextRecord(std::string_view& record) override {
    if (taken_) return rest_.nextRecord(record);
    taken_ = true;
    record = record_;
    return true;
  }

 private:
  std::string_view record_;
  RecordSource& rest_;
  bool taken_ = false;
};

bool fullWalk(const Format& f, RecordSource& in, std::span<Target> targets);

}  // namespace

// Whether each target pairs plainly with its column: an integer with an I
// field of at most nine columns, a text with an A field.
static bool plainColumnTargets(const Format& f, std::span<Target> targets) {
  if (f.columnFieldCount() == 0 || f.columnFieldCount() != targets.size()) return false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Format::Column& c = f.column(i);
    const Target& t = targets[i];
    const bool plain = t.kind == Target::Kind::Integer
                           ? (t.count == 1 && c.kind == ItemKind::Integer && c.width <= 9)
                           : (t.kind == Target::Kind::Text && c.kind == ItemKind::Text);
    if (!plain) return false;
  }
  return true;
}

bool readWalk(const Format& f, RecordSource& in, std::span<Target> targets) {
  // Targets that pair plainly with a format of fixed columns: a record whose
  // integer fields hold digits and blanks alone reads in one pass. Any other
  // record takes the full walk, which gives the same values.
  if (!plainColumnTargets(f, targets)) return fullWalk(f, in, targets);
  std::string_view record;
  if (!in.nextRecord(record)) return false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Format::Column& c = f.column(i);
    const Target& t = targets[i];
    if (t.kind == Target::Kind::Text) {
      const std::string_view rest =
          c.offset < record.size() ? record.substr(c.offset) : std::string_view();
      readTextField(rest, c.width, {static_cast<char*>(t.data), t.count});
    } else if (!plainIntegerAt(record, c, *static_cast<std::int32_t*>(t.data))) {
      TakenRecord again(record, in);
      return fullWalk(f, again, targets);
    }
  }
  return true;
}

bool writeColumns(const Format& f, std::span<const Value> values, RecordSink& out,
                  std::string& record) {
  const std::size_t n = f.columnFieldCount();
  if (n == 0 || n != values.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const ItemKind k = f.column(i).kind;
    const Value::Kind v = values[i].kind;
    const bool plain = (v == Value::Kind::Integer && k == ItemKind::Integer) ||
                       (v == Value::Kind::Real && k == ItemKind::Real) ||
                       (v == Value::Kind::Text && k == ItemKind::Text);
    if (!plain) return false;
  }
  const Format::Column& last = f.column(n - 1);
  record.assign(std::size_t(last.offset) + last.width, ' ');
  for (std::size_t i = 0; i < n; ++i) {
    const Format::Column& c = f.column(i);
    const std::span<char> field(record.data() + c.offset, c.width);
    const Value& v = values[i];
    switch (v.kind) {
      case Value::Kind::Integer:
        editInteger(field, v.integer, c.digits);
        break;
      case Value::Kind::Real:
        editReal(field, v.real, c.digits);
        break;
      default:
        editText(field, v.text);
        break;
    }
  }
  out.deliverRecord(record);
  return true;
}

namespace {

bool fullWalk(const Format& f, RecordSource& in, std::span<Target> targets) {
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
      void* dest = t.kind == Target::Kind::Integer
                       ? static_cast<void*>(static_cast<std::int32_t*>(t.data) + i)
                   : t.kind == Target::Kind::Real
                       ? static_cast<void*>(static_cast<float*>(t.data) + i)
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

}  // namespace

}  // namespace recio::detail
