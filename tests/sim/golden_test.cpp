// Recorded actions on an in-memory course, traced call by call and compared with the
// trace saved in golden/. Set WK_UPDATE_GOLDEN=1 to rewrite the saved traces (then
// read the differences by hand before committing them).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scene.h"
#include "sim/trace.h"
#include "support/scratch.h"

using simtest::Scene;

namespace {

const std::string kGoldenDir = std::string(WK_SOURCE_DIR) + "/tests/sim/golden/";

// Two entrances (falls of 59 and 69 pixels), steps, a wall with an exit behind it
// and a trap at the far left.
void buildCourse(Scene& s) {
  level::Level& l = s.level;
  l.startCountdown = 42;
  l.releaseCountdown = 20;
  l.releaseRate = l.minReleaseRate = 80;  // one every 13 ticks
  l.totalCreatures = l.toRelease = 6;
  l.toSave = 3;
  l.timeLimitSeconds = 60;
  l.timeLeftTicks = 450;
  l.skillCounts = {2, 1, 0, 1, 0, 0, 0, 0};
  l.entranceX = {120, 130, 120, 130};
  l.entranceY = {40, 30, 40, 30};

  s.type(1, 10, -1);    // entrance
  s.type(3, 6, 0, 11);  // trap, rests on frame 0, plays slicer
  s.type(4, 4, -1);     // decoration
  s.object(0, 1);
  s.object(3, 3);
  s.object(9, 4, 2);

  s.floor(40, 440, 100);
  s.fill(40, 40, 50, 100);    // wall at the far left
  s.fill(200, 98, 440, 100);  // two-pixel step
  s.fill(240, 93, 440, 98);   // five-pixel step
  s.fill(300, 50, 310, 93);   // wall 43 high
  s.cells(90, 23, 92, 24, level::Exit);           // x 360..367 behind the wall
  s.fill(420, 60, 430, 93);                       // and a wall behind the exit
  s.cells(20, 25, 21, 26, level::TrapBit | 3);    // x 80..83
}

std::vector<sim::PlayAction> courseActions() {
  using A = sim::PlayAction;
  std::vector<A> a;
  auto add = [&](uint32_t tick, A::Op op, int32_t x = 0, int32_t y = 0, int32_t skill = 0) {
    A act;
    act.tick = tick;
    act.op = op;
    act.x = x;
    act.y = y;
    act.skill = skill;
    a.push_back(act);
  };
  add(45, A::Assign, 300, 300, sim::Climber);    // far from everyone: refused
  add(60, A::Assign, 125, 90, sim::SelectOnly);  // select the first Wumpkin
  add(61, A::AssignSelected, 0, 0, sim::Climber);
  add(62, A::AssignSelected, 0, 0, sim::Climber);  // has it already
  A rate;
  rate.tick = 70;
  rate.op = A::Rate;
  rate.delta = 19;
  a.push_back(rate);
  A hold;
  hold.tick = 84;
  hold.op = A::Hold;
  hold.down = true;  // Select L: right-facing Wumpkins are not chosen
  a.push_back(hold);
  add(84, A::Assign, 130, 45, sim::Floater);  // refused while Select L is held
  hold.down = false;
  hold.tick = 85;
  a.push_back(hold);
  add(85, A::Assign, 130, 45, sim::Floater);  // saves the faller from the high entrance
  add(86, A::Assign, 130, 45, sim::Floater);  // stock empty
  add(145, A::Assign, 180, 94, sim::Blocker);
  add(146, A::Assign, 180, 94, sim::Blocker);  // stock empty
  return a;
}

std::vector<std::string> runCourse() {
  Scene s;
  buildCourse(s);
  std::vector<std::string> lines;
  sim::PlayRun run;
  run.maxTicks = 900;
  run.crc = [](std::span<const uint8_t> b) {
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), b.data(), uInt(b.size())));
  };
  run.line = [&](const std::string& line) { lines.push_back(line); };
  sim::playLevel(s.level, courseActions(), run);
  return lines;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::trunc);
  for (const auto& l : lines) out << l << '\n';
}

// The first key whose value differs between two trace lines, for the message.
std::string firstDifferingField(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t key = a.rfind(",\"", i);
  const size_t start = key == std::string::npos ? 0 : key + 1;
  return a.substr(start, std::min<size_t>(40, a.size() - start)) + " | expected " +
         b.substr(start, std::min<size_t>(40, b.size() - start));
}

void compareWithGolden(const std::string& name, const std::vector<std::string>& actual) {
  const std::string expectedPath = kGoldenDir + name + ".jsonl";
  if (std::getenv("WK_UPDATE_GOLDEN")) {
    writeLines(expectedPath, actual);
    GTEST_SKIP() << "rewrote " << expectedPath;
  }
  const auto expected = readLines(expectedPath);
  ASSERT_FALSE(expected.empty()) << "no saved trace at " << expectedPath;
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    if (i < actual.size() && i < expected.size() && actual[i] == expected[i]) continue;
    // Left for reading after the run, in a directory no other run writes to.
    const std::string actualPath = (scratch::makeDir("golden") / (name + ".actual.jsonl")).string();
    writeLines(actualPath, actual);
    if (i >= actual.size() || i >= expected.size()) {
      FAIL() << name << ": " << actual.size() << " lines, saved " << expected.size()
             << "; actual written to " << actualPath;
    }
    FAIL() << name << ": first difference at line " << i + 1 << ": "
           << firstDifferingField(actual[i], expected[i]) << "\n actual:   " << actual[i]
           << "\n expected: " << expected[i] << "\nactual trace written to " << actualPath;
  }
}

TEST(GoldenTrace, Course) { compareWithGolden("course", runCourse()); }

}  // namespace
