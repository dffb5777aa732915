// The layout of obsimport --help: each option's name and value on the left,
// its description on the right, and under the description, a line each,
// what the option's value must be, its default, and the options it needs
// or excludes.
#pragma once

#include <CLI/CLI.hpp>
#include <map>
#include <string>

namespace obsimport {

class HelpFormatter : public CLI::Formatter {
 public:
  // The values an option takes ("0 to 99999", "one of: C, F"), shown on a
  // line of their own.
  void allowed(const CLI::Option* option, std::string text) { allowed_[option] = std::move(text); }

  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_desc(const CLI::Option* option) const override;

 private:
  std::map<const CLI::Option*, std::string> allowed_;
};

}  // namespace obsimport
