#include "model/shading.h"

namespace word::model {

const char* ShadingPattern(int texture) {
  struct Entry {
    int texture;
    const char* pattern;
  };
  static constexpr Entry kTable[] = {
      {0, "clear"},    {50, "pct5"},   {100, "pct10"}, {125, "pct12"}, {150, "pct15"},
      {200, "pct20"},  {250, "pct25"}, {300, "pct30"}, {350, "pct35"}, {375, "pct37"},
      {400, "pct40"},  {450, "pct45"}, {500, "pct50"}, {550, "pct55"}, {600, "pct60"},
      {625, "pct62"},  {650, "pct65"}, {700, "pct70"}, {750, "pct75"}, {800, "pct80"},
      {850, "pct85"},  {875, "pct87"}, {900, "pct90"}, {950, "pct95"}, {1000, "solid"},
  };
  for (const Entry& e : kTable)
    if (e.texture == texture) return e.pattern;
  return nullptr;
}

}  // namespace word::model
