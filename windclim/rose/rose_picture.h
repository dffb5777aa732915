// The wind rose of a table: an SVG picture drawn by windrose's drawing unit
// (windrose/rose_panel.h), one rose for the whole selection or one panel
// per year, month, season or band of hours, each on its own scale or all
// on one.
//
// A petal is a direction sector (360/n degrees centred on its bearing,
// north up and clockwise), stacked by speed class from the centre out; its
// counts are the table's exact eighths of an hour. Every frequency is of the
// usable hours (directional, calm and variable), as in the table; the calm
// and variable shares stand in each rose's centre. The heading names the
// stations and the period in four-digit years; the legend gives the speed
// classes, the sectors and how ten-degree codes went into them, and every
// count of the five-way accounting (directional, calm, variable, missing,
// inconsistent) of the whole table; each panel's counts line gives its
// hours, missing and inconsistent. A panel without usable hours is a frame
// saying so.
#pragma once

#include <cstddef>
#include <string>

#include "windclim/tally/wind_table.h"
#include "windrose/legend.h"

namespace windclim {

// The most speed classes a rose can tell apart by colour.
std::size_t maxRoseClasses();

// The picture: an SVG document, plain ASCII text with LF line ends. The
// table has at most maxRoseClasses() classes.
std::string roseSvg(const WindTable& table, windrose::PanelScale scale);

}  // namespace windclim
