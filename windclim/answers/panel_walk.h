// The walk over a table's panels that the answers drawn from its winds
// share: the winds taken from the sample when every panel has one, else
// from the class midpoints (windsFromOf), once for the whole table; then,
// panel by panel, its winds as points, its key, usable eighths and calm
// hours copied into the answer's panel, and the answer's own rows filled in
// by the caller.
#pragma once

#include <cstddef>
#include <utility>

#include "windclim/answers/answer_panel.h"
#include "windclim/answers/wind_points.h"

namespace windclim {

// What an answer's rows of one panel are made from.
struct WalkedPanel {
  const WindTable& table;
  const PanelCounts& counts;
  const PanelWinds& winds;
  const SectorLayout& layout;  // the table's sectors, for their names
  WindsFrom from;
};

// An answer of one panel per panel of the table: Answer has `from` and
// `panels`, each panel an AnswerPanel; fill(panel, walked) adds the rest of
// each panel.
template <class Answer, class Fill>
Answer walkPanels(const WindTable& table, Fill fill) {
  using Panel = typename decltype(Answer::panels)::value_type;
  Answer answer;
  answer.from = windsFromOf(table);
  const SectorLayout layout(table.shape.sectors, table.shape.split);
  for (std::size_t p = 0; p < table.panels.size(); ++p) {
    const PanelCounts& counts = table.panels[p];
    const PanelWinds winds = panelWinds(table, p, answer.from);
    Panel panel;
    panel.key = counts.key;
    panel.usableEighths = counts.usableEighths();
    panel.calm = counts.calm;
    fill(panel, WalkedPanel{table, counts, winds, layout, answer.from});
    answer.panels.push_back(std::move(panel));
  }
  return answer;
}

}  // namespace windclim
