#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "support/TempAssets.h"

namespace navigator_test {

// An asset root of its own in a temp directory, for unit templates.
class TempAssets : public testing_support::TempAssets {
public:
    TempAssets() : testing_support::TempAssets("nav") {}

    // A bot unit template: root with the unit, a world marker and a screen view with its pivot.
    void WriteUnit(const std::string& id) {
        Write("Navigator/NavigatorUnit_" + id + ".json", R"({"objects": [
  {"id": 1, "name": "NavigatorUnit_)" + id + R"(", "components": [
    {"id": 2, "type": "Ostrel::Common::Navigator::NavigatorUnit_FakePlayer",
     "fields": {"_navigatorType": ")" + id + R"(", "_arrow": {"ref": 11}, "_view": {"ref": 21}}}]},
  {"id": 11, "name": "WorldArrow", "parent": 1,
   "components": [{"id": 12, "type": "Ostrel::Common::Navigator::WorldArrow"}]},
  {"id": 21, "name": "View", "parent": 1, "transform": {"id": 23, "type": "engine::RectTransform"},
   "components": [{"id": 22, "type": "Ostrel::Common::Navigator::NavigatorView",
                   "fields": {"_viewportRTF": {"ref": 21}, "_arrowPivotRTF": {"ref": 31}}}]},
  {"id": 31, "name": "Pivot", "parent": 21, "transform": {"id": 33, "type": "engine::RectTransform"}}
]})");
    }
};

}  // namespace navigator_test
