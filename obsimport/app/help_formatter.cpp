/*
 * Keeps the left column of the help down to the value's type: CLI11 calls the two overrides for an
 * option, and the one for the description gathers the allowed values, default and constraints, a
 * line each.
 */
#include "obsimport/app/help_formatter.h"

#include <set>

namespace obsimport {

namespace {

std::string namesOf(const std::set<CLI::Option*>& options) {
  std::string out;
  // The set is ordered by pointer, so the names need not come in the order of declaration.
  for (const CLI::Option* o : options) {
    if (!out.empty()) out += ", ";
    out += o->get_name();
  }
  return out;
}

}  // namespace

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  std::string out;
  // A flag has type size 0 and takes no value, so nothing follows its name.
  if (option->get_type_size() == 0) return out;
  if (!option->get_type_name().empty()) out += " " + option->get_type_name();
  if (option->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
  return out;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
  std::string out = option->get_description();
  const auto line = [&out](const std::string& text) { out += "\n" + text; };
  if (const auto it = allowed_.find(option); it != allowed_.end()) line(it->second);
  if (!option->get_default_str().empty()) line("default: " + option->get_default_str());
  if (option->get_required()) line("required");
  if (!option->get_needs().empty()) line("needs " + namesOf(option->get_needs()));
  if (!option->get_excludes().empty()) line("not with " + namesOf(option->get_excludes()));
  return out;
}

}  // namespace obsimport
