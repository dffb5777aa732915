// Tables added cell by cell. The tables must agree on sectors, split,
// units, classes and panels; a table of several disjoint inputs equals the
// merge of their tables exactly.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "windclim/tally/wind_table.h"

namespace windclim {

// The merged table, or a message naming the first difference (with the
// index of the table that differs from the first).
std::variant<WindTable, std::string> mergeTables(const std::vector<WindTable>& tables);

// Adds `more` into `into` (same shape), panels matched by key; by year the
// panels are every year from the earliest to the latest of either.
void addTable(WindTable& into, const WindTable& more);

// The first difference of shape between two tables, or empty.
std::string shapeDifference(const TableShape& a, const TableShape& b);

}  // namespace windclim
