// The values a write takes and the targets a read fills.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace recio {

// One value of a write, or an array of them (an array contributes its
// elements in order; an empty array contributes nothing).
struct Value {
  enum class Kind : std::uint8_t { Integer, Real, Text, IntegerArray, RealArray };
  Kind kind;
  std::int32_t integer = 0;
  float real = 0.0f;
  std::string_view text;
  const std::int32_t* integers = nullptr;
  const float* reals = nullptr;
  std::size_t count = 0;

  Value(std::int32_t v) : kind(Kind::Integer), integer(v) {}
  Value(float v) : kind(Kind::Real), real(v) {}
  Value(std::string_view v) : kind(Kind::Text), text(v) {}
  template <std::size_t N>
  Value(const std::array<char, N>& v) : kind(Kind::Text), text(v.data(), N) {}
  Value(std::span<const std::int32_t> v)
      : kind(Kind::IntegerArray), integers(v.data()), count(v.size()) {}
  Value(std::span<const float> v) : kind(Kind::RealArray), reals(v.data()), count(v.size()) {}
  template <std::size_t N>
  Value(const std::array<std::int32_t, N>& v)
      : kind(Kind::IntegerArray), integers(v.data()), count(N) {}
  template <std::size_t N>
  Value(const std::array<float, N>& v) : kind(Kind::RealArray), reals(v.data()), count(N) {}
  // Texts are string views or fixed character arrays; a bare literal would
  // bring its terminating NUL, so it is not a value.
  Value(const char*) = delete;
};

// One target of a read: an integer, a real or a text of fixed length, or an
// array of integers or reals (filled element by element).
struct Target {
  enum class Kind : std::uint8_t { Integer, Real, Text };
  Kind kind;
  void* data;
  std::size_t count;  // elements for integers and reals, characters for a text

  Target(std::int32_t& v) : kind(Kind::Integer), data(&v), count(1) {}
  Target(float& v) : kind(Kind::Real), data(&v), count(1) {}
  Target(std::span<char> text) : kind(Kind::Text), data(text.data()), count(text.size()) {}
  template <std::size_t N>
  Target(std::array<char, N>& text) : kind(Kind::Text), data(text.data()), count(N) {}
  Target(std::span<std::int32_t> v) : kind(Kind::Integer), data(v.data()), count(v.size()) {}
  Target(std::span<float> v) : kind(Kind::Real), data(v.data()), count(v.size()) {}
  template <std::size_t N>
  Target(std::array<std::int32_t, N>& v) : kind(Kind::Integer), data(v.data()), count(N) {}
  template <std::size_t N>
  Target(std::array<float, N>& v) : kind(Kind::Real), data(v.data()), count(N) {}
};

// Number of single targets a Target stands for, and the i-th of them. A text
// target is one target whatever its length.
inline std::size_t elementCount(const Target& t) {
  return t.kind == Target::Kind::Text ? 1 : t.count;
}

}  // namespace recio
