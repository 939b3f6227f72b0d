// The structured dump that ad-event log lines use.
#include "engine/table_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(TablePrinter, NestsObjectsAndArraysOneEntryALine) {
  nlohmann::json v = {
      {"phase", "loaded"}, {"isError", false}, {"list", {1, "two"}}, {"empty", nlohmann::json::object()}};
  EXPECT_EQ(eng::printTable(v),
            "{\n"
            "  [empty] => {}\n"
            "  [isError] => false\n"
            "  [list] => {\n"
            "    [1] => 1\n"
            "    [2] => \"two\"\n"
            "  }\n"
            "  [phase] => \"loaded\"\n"
            "}");
  EXPECT_EQ(eng::printTable(3.5), "3.5");
  EXPECT_EQ(eng::printTable("x"), "\"x\"");
}

}  // namespace
