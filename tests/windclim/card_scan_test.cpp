// The count of plain cards in bulk against the read of one line at a time:
// random card files, with damaged cards among them, under every choice of
// shape and selection, must give the same table or the same error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scratch.h"
#include "windclim/inputs/input_reader.h"
#include "windclim/output/table_json.h"

namespace windclim {
namespace {

// A card of 79 columns of station `station` at the time given, wind in
// columns 39-42.
std::string card(std::int32_t station, std::int32_t year, std::int32_t month, std::int32_t day,
                 std::int32_t hour, std::int32_t code, std::int32_t knots) {
  char head[64];
  std::snprintf(head, sizeof head, "%05d%02d%02d%02d%02d", station, year % 100, month, day, hour);
  std::string line(79, ' ');
  line.replace(0, 13, head);
  char wind[32];
  std::snprintf(wind, sizeof wind, "%02d%02d", code, knots);
  line.replace(38, 4, wind);
  line.replace(45, 3, " 72");
  line[78] = '3';
  return line;
}

// What may go wrong with a card: a byte changed where the read looks or
// anywhere else, a line end in its middle, a short or long line, a blank
// line, an LF alone, an overpunched speed, a date out of range.
std::string damaged(std::string line, std::mt19937& random) {
  const std::string bytes = "0123456789 }JR-+x\r\n\t\x1a,";
  switch (random() % 9) {
    case 0:
      line[random() % 13] = bytes[random() % bytes.size()];
      break;
    case 1:
      line[38 + random() % 4] = bytes[random() % bytes.size()];
      break;
    case 2:
      line[random() % line.size()] = bytes[random() % bytes.size()];
      break;
    case 3:
      line.resize(random() % line.size());
      break;
    case 4:
      line += std::string(random() % 3 + 1, 'x');
      break;
    case 5:
      return random() % 2 ? "" : "   \x1a";
    case 6:
      line[40] = "}JR"[random() % 3];
      break;
    case 7:
      line.replace(7, 2, random() % 2 ? "13" : "00");
      break;
    case 8:
      line.replace(11, 2, random() % 2 ? "25" : "24");
      break;
  }
  return line;
}

struct Files {
  std::string text;
  std::size_t cards = 0;
};

// Cards of a few stations hour by hour over years, with damaged cards now
// and then (none when `rate` is 0), mostly CR LF, some LF alone.
Files cardFile(std::mt19937& random, std::size_t cards, int rate) {
  Files f;
  std::int32_t station = 23050, year = 1987 + std::int32_t(random() % 20), month = 1, day = 1,
               hour = 0;
  for (std::size_t i = 0; i < cards; ++i) {
    if (random() % 5000 == 0) station = 23050 + std::int32_t(random() % 3);
    const std::int32_t code = random() % 10 == 0 ? 0 : std::int32_t(random() % 40);
    const std::int32_t knots = code == 0 && random() % 2 ? 0 : std::int32_t(random() % 100);
    std::string line = card(station, year, month, day, hour, code, knots);
    if (rate > 0 && random() % unsigned(rate) == 0) line = damaged(line, random);
    f.text += line;
    f.text += random() % 200 == 0 ? "\n" : "\r\n";
    if (++hour == 24 || random() % 7 == 0) {
      hour = 0;
      if (++day > 28) {
        day = 1;
        if (++month > 12) month = 1, ++year;
      }
    }
  }
  f.cards = cards;
  return f;
}

// A shape and a selection of every option, at random.
std::pair<TableShape, TableSelection> randomChoice(std::mt19937& random) {
  TableShape shape;
  const std::int32_t sectors[] = {4, 8, 12, 16, 36};
  shape.sectors = sectors[random() % 5];
  shape.split = random() % 2 ? Split::Proportional : Split::None;
  shape.units = SpeedUnit(random() % 4);
  const char* limits[] = {"", "1,2,3", "0.5,7.5,20", "12", "3,6,9,12,15,18,21,24,27,30"};
  const std::string text(random() % 3 ? defaultClassLimits(shape.units)
                                      : std::string_view(limits[random() % 5]));
  shape.classes = text.empty() ? SpeedClasses{{}} : *parseClassLimits(text, shape.units).classes;
  shape.by = PanelBy(random() % 5);
  TableSelection selection;
  if (random() % 3 == 0) selection.hours.years = Window{1990, 1990 + std::int32_t(random() % 10)};
  if (random() % 3 == 0) {
    selection.hours.months =
        Window{std::int32_t(random() % 12 + 1), std::int32_t(random() % 12 + 1)};
  }
  if (random() % 3 == 0) {
    selection.hours.hours = Window{std::int32_t(random() % 24), std::int32_t(random() % 24)};
  }
  const char* calms[] = {"0.5", "3", "7.2", "40"};
  if (random() % 3 == 0) selection.calmBelow = parseSpeed(calms[random() % 4], shape.units);
  if (random() % 4 == 0) selection.station = 23050 + std::int32_t(random() % 3);
  return {shape, selection};
}

struct Outcome {
  std::string json, error;
  // The panels' samples, one wind a line; every panel's hours in them are
  // its directional and variable hours.
  std::string sample;
  bool sampleAddsUp = true;
};

std::string sampleText(const WindTable& table, bool& addsUp) {
  std::string text;
  for (std::size_t p = 0; p < table.samples.size(); ++p) {
    std::int64_t hours = 0;
    for (const SampleWind& w : table.samples[p].winds) {
      text += std::to_string(p) + " " + std::to_string(w.degrees) + " " + decimalText(w.speed) +
              " " + std::string(nameOf(w.speed.unit)) + " " + std::to_string(w.hours) + "\n";
      hours += w.hours;
    }
    const PanelCounts& c = table.panels[p];
    addsUp = addsUp && hours * kEighths == c.usableEighths() - c.calm * kEighths;
  }
  return text;
}

Outcome countOf(const std::string& path, const TableShape& shape, const TableSelection& selection,
                std::optional<std::int32_t> century, bool fastPaths, bool keepSample = false) {
  Tally tally(shape, selection, keepSample);
  RecordChoices choices;
  choices.century = century;
  choices.currentYear = 2026;
  choices.fastPaths = fastPaths;
  const InputResult r = readInput(path, choices, [&]() -> Tally& { return tally; });
  Outcome outcome;
  outcome.error = r.error;
  if (!r.error.empty()) return outcome;
  const WindTable table = tally.finish();
  outcome.json = tableJson(table);
  outcome.sample = sampleText(table, outcome.sampleAddsUp);
  return outcome;
}

TEST(CardsInBulk, CountAsTheReadOfOneLineAtATime) {
  testing_support::ScratchDir dir;
  const std::string path = dir / "cards.crd";
  std::mt19937 random(81);
  std::size_t withErrors = 0;
  for (int trial = 0; trial < 300; ++trial) {
    // Some files past the 1 MiB read buffer, so that cards stand across it.
    const std::size_t cards = trial % 25 == 0 ? 20000 : random() % 3000;
    const int rate = trial % 3 == 0 ? 0 : int(random() % 400) + 2;
    const Files f = cardFile(random, cards, rate);
    testing_support::writeFile(path, f.text);
    const auto [shape, selection] = randomChoice(random);
    const std::optional<std::int32_t> century =
        random() % 3 == 0 ? std::optional<std::int32_t>(19) : std::nullopt;
    const Outcome fast = countOf(path, shape, selection, century, true);
    const Outcome general = countOf(path, shape, selection, century, false);
    ASSERT_EQ(fast.error, general.error) << "trial " << trial;
    ASSERT_EQ(fast.json, general.json) << "trial " << trial;
    // Keeping the sample changes nothing of the table, on either path.
    if (trial % 3 == 0) {
      const Outcome sampled = countOf(path, shape, selection, century, true, true);
      const Outcome sampledGeneral = countOf(path, shape, selection, century, false, true);
      ASSERT_EQ(sampled.json, general.json) << "trial " << trial;
      ASSERT_EQ(sampledGeneral.json, general.json) << "trial " << trial;
      ASSERT_EQ(sampled.sample, sampledGeneral.sample) << "trial " << trial;
      ASSERT_TRUE(sampled.sampleAddsUp) << "trial " << trial;
    }
    withErrors += !general.error.empty();
  }
  EXPECT_GT(withErrors, 20u);
  EXPECT_LT(withErrors, 200u);
}

}  // namespace
}  // namespace windclim
