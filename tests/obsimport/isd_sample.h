// A full-format line of the tests, and its columns changed one at a time.
#pragma once

#include <cstddef>
#include <string>

namespace obsimport {

// 2020-01-01 00:53, FM-15, wind 190 degrees 7.1 m/s, ceiling missing,
// -3.7 C, and an additional section with cover groups.
inline const std::string kLine =
    "0108720999098762020010100534+40167-105167FM-15+1541KXYZ "
    "V0201901N007119999919N016093199-00371-00331"
    "102051ADDGF10699199199999999999999999GA1031+00900199GA2061+"
    "01800199MA1101301099001REMMET069METAR";

// The line with the text put at 1-based column `column`.
inline std::string with(std::string line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
  return line;
}

}  // namespace obsimport
