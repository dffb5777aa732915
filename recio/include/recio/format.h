// The fixed-column format notation, parsed once into a small program of items.
//
//   constexpr recio::Format kCard{"(I5.5,4I2.2,A3,22X,A2,2A1,4X,A1,A2,6X,A1,22X,A1)"};
//
// A format declared constexpr is parsed at compile time and a malformed one
// does not compile. Items: 'text', nX, /, r( ... ), rIw, rIw.m, rFw.d, rAw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "recio/bytes.h"

namespace recio {

enum class ItemKind : std::uint8_t {
  Literal,     // 'text': its characters as they stand
  Skip,        // nX: n columns to the right
  RecordEnd,   // /
  GroupStart,  // r( : `repeat` uses, `link` is the index of its GroupEnd
  GroupEnd,    // )  : `link` is the index of its GroupStart
  Integer,     // Iw.m: `width` w, `digits` m (1 when not given)
  Real,        // Fw.d: `width` w, `digits` d
  Text,        // Aw: `width` w
};

struct Item {
  ItemKind kind = ItemKind::Literal;
  std::uint16_t repeat = 1;  // data fields and groups
  std::uint16_t width = 0;   // data fields; n of nX
  std::uint16_t digits = 0;  // m of Iw.m, d of Fw.d
  std::uint16_t link = 0;    // groups: index of the matching bracket
  std::string_view text;     // literals

  constexpr bool isField() const {
    return kind == ItemKind::Integer || kind == ItemKind::Real || kind == ItemKind::Text;
  }
};

class Format {
 public:
  static constexpr std::size_t kMaxItems = 48;
  static constexpr std::size_t kMaxDepth = 4;

  // Parses the notation; a malformed format throws std::invalid_argument,
  // which in a constant expression is a compile-time error.
  constexpr explicit Format(std::string_view notation) {
    parse(notation);
    planColumns();
  }

  constexpr std::size_t size() const { return count_; }
  constexpr const Item& operator[](std::size_t i) const { return items_[i]; }
  // Where the walk goes on when values remain after the last item: the start
  // of the last top-level group (its repeat count included), else the start.
  constexpr std::size_t reversionPoint() const { return reversion_; }
  constexpr bool hasFields() const { return hasFields_; }

  // A format of data fields and skips alone (no literal, no /, no group)
  // puts each field at fixed columns, as long as no comma in a numeric input
  // field moves the ones after it: the columns of its fields, in order, so
  // that plain records are written and read in one pass.
  static constexpr std::size_t kMaxColumnFields = 24;
  struct Column {
    ItemKind kind = ItemKind::Integer;
    std::uint16_t offset = 0;
    std::uint16_t width = 0;
    std::uint16_t digits = 0;
  };
  constexpr std::size_t columnFieldCount() const { return columnFields_; }
  constexpr const Column& column(std::size_t i) const { return columns_[i]; }

 private:
  std::array<Item, kMaxItems> items_{};
  std::size_t count_ = 0;
  std::size_t reversion_ = 0;
  bool hasFields_ = false;
  std::array<Column, kMaxColumnFields> columns_{};
  std::size_t columnFields_ = 0;  // 0: not a format of fixed integer columns

  constexpr void planColumns() {
    std::size_t n = 0;
    unsigned offset = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      const Item& it = items_[i];
      if (it.kind == ItemKind::Skip) {
        offset += it.width;
      } else if (it.isField()) {
        for (unsigned r = 0; r < it.repeat; ++r) {
          if (n == kMaxColumnFields || offset + it.width > 60000) return;
          columns_[n++] = Column{it.kind, std::uint16_t(offset), it.width, it.digits};
          offset += it.width;
        }
      } else {
        return;
      }
    }
    columnFields_ = n;
  }

  static constexpr bool isDigit(char c) { return bytes::isDigit(c); }
  static constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

  static constexpr Item item(ItemKind kind) {
    Item it;
    it.kind = kind;
    return it;
  }

  constexpr void add(const Item& it) {
    if (count_ == kMaxItems) throw std::invalid_argument("format has too many items");
    items_[count_++] = it;
  }

  constexpr void parse(std::string_view s) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
      while (i < s.size() && s[i] == ' ') ++i;
    };
    auto number = [&](bool& present) -> std::uint16_t {
      unsigned v = 0;
      present = false;
      while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + unsigned(s[i] - '0');
        if (v > 65535) throw std::invalid_argument("number too large in format");
        present = true;
        ++i;
      }
      return std::uint16_t(v);
    };
    std::array<std::size_t, kMaxDepth + 1> open{};
    std::size_t depth = 0;
    skipBlanks();
    if (i == s.size() || s[i] != '(') throw std::invalid_argument("format must start with (");
    ++i;
    bool closed = false;
    bool expectItem = true;  // after "(" or ","
    while (i < s.size()) {
      skipBlanks();
      if (i == s.size()) break;
      char c = s[i];
      if (c == ',') {
        if (expectItem) throw std::invalid_argument("empty item in format");
        expectItem = true;
        ++i;
        continue;
      }
      if (c == '/') {  // a slash separates items by itself
        add(item(ItemKind::RecordEnd));
        expectItem = false;
        ++i;
        // "/" may stand directly before another item, as in "/,/" or "(/)".
        skipBlanks();
        if (i < s.size() && s[i] != ',' && s[i] != ')') expectItem = true;
        continue;
      }
      if (c == ')') {
        if (expectItem && count_ > 0 && items_[count_ - 1].kind != ItemKind::RecordEnd &&
            items_[count_ - 1].kind != ItemKind::GroupStart)
          throw std::invalid_argument("empty item in format");
        ++i;
        if (depth == 0) {
          closed = true;
          break;
        }
        std::size_t start = open[--depth];
        Item end = item(ItemKind::GroupEnd);
        end.link = std::uint16_t(start);
        items_[start].link = std::uint16_t(count_);
        add(end);
        if (depth == 0) reversion_ = start;
        expectItem = false;
        continue;
      }
      if (!expectItem) throw std::invalid_argument("missing comma in format");
      if (c == '\'') {
        std::size_t from = ++i;
        while (i < s.size() && s[i] != '\'') ++i;
        if (i == s.size()) throw std::invalid_argument("unterminated literal in format");
        Item lit = item(ItemKind::Literal);
        lit.text = s.substr(from, i - from);
        add(lit);
        ++i;
        expectItem = false;
        continue;
      }
      bool hasCount = false;
      std::uint16_t count = number(hasCount);
      skipBlanks();
      if (i == s.size()) throw std::invalid_argument("format ends inside an item");
      char k = upper(s[i]);
      if (k == '(') {
        if (depth == kMaxDepth) throw std::invalid_argument("groups nested too deeply");
        Item g = item(ItemKind::GroupStart);
        g.repeat = hasCount ? count : 1;
        if (g.repeat == 0) throw std::invalid_argument("group repeat count of zero");
        open[depth++] = count_;
        add(g);
        ++i;
        expectItem = true;
        continue;
      }
      if (k == 'X') {
        if (!hasCount || count == 0) throw std::invalid_argument("X needs a count of at least 1");
        Item x = item(ItemKind::Skip);
        x.width = count;
        add(x);
        ++i;
        expectItem = false;
        continue;
      }
      if (k == 'I' || k == 'F' || k == 'A') {
        ++i;
        Item f = item(k == 'I' ? ItemKind::Integer : k == 'F' ? ItemKind::Real : ItemKind::Text);
        f.repeat = hasCount ? count : 1;
        if (f.repeat == 0) throw std::invalid_argument("repeat count of zero");
        bool hasWidth = false;
        f.width = number(hasWidth);
        if (!hasWidth || f.width == 0) throw std::invalid_argument("field needs a width");
        if (i < s.size() && s[i] == '.') {
          if (k == 'A') throw std::invalid_argument("A field takes no decimals");
          ++i;
          bool hasDigits = false;
          f.digits = number(hasDigits);
          if (!hasDigits) throw std::invalid_argument("missing digits after the point");
        } else if (k == 'F') {
          throw std::invalid_argument("F field needs its decimals");
        } else if (k == 'I') {
          f.digits = 1;
        }
        add(f);
        hasFields_ = true;
        expectItem = false;
        continue;
      }
      throw std::invalid_argument("unknown item in format");
    }
    if (!closed) throw std::invalid_argument("format must end with )");
    skipBlanks();
    if (i != s.size()) throw std::invalid_argument("text after the end of the format");
  }
};

}  // namespace recio
