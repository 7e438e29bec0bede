/*
 * Checks how FromJson turns JSON text into records: the whole value on success, nullopt when some
 * part of the text does not fit. Many cases map BaseInfoSerialize, whose list holds BaseInfoData
 * entries; Tuning adds flag, floating-point, 8-bit, string-list and nested-record fields. Absent
 * and null members keep defaults and unknown names are skipped, whereas a wrong type or malformed
 * text refuses everything. The tests assert the optional before they dereference it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <lumora/scenes/base_info.h>
#include <lumora/toolkit/json_mapper.h>

namespace game {

// A record of the game's own, in its own namespace, with the other field kinds.
struct Tuning {
  // The defaults of Enabled, Scale, Level and Tags are not the zero values of their types, so a
  // field left alone can be told from one that was cleared.
  bool Enabled = true;
  double Scale = 1.5;
  // Eight bits make the range check visible: 255 maps, 256 and -1 are refused rather than wrapped.
  std::uint8_t Level = 7;
  std::vector<std::string> Tags{"default"};
  BaseInfoData Main;
};
LUMORA_TOOLKIT_RECORD(Tuning, Enabled, Scale, Level, Tags, Main)

}  // namespace game

namespace {

using Toolkit::FromJson;

// The second entry has NowId 3 at index 1, so an id taken from the position in the list would
// show.
constexpr const char* kSample = R"({
  "BaseInfoList": [
    {"NowId": 1, "ReporterTid": "tid-one", "ProductName": "星空消除", "IconPath": "Icons/one.png",
     "ApplicationIdentifier": "com.example.one"},
    {"NowId": 3, "ReporterTid": "tid-three", "ProductName": "Puzzle：全角！",
     "IconPath": "Icons/three.png", "ApplicationIdentifier": "com.example.three"}
  ],
  "BuildId": 3
})";

TEST(JsonMapper, MapsAFullSample) {
  auto info = FromJson<BaseInfoSerialize>(kSample);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->BuildId, 3);
  // Fatal on a wrong size, because the indexing below would otherwise read past the end.
  ASSERT_EQ(info->BaseInfoList.size(), 2u);
  const BaseInfoData& first = info->BaseInfoList[0];
  EXPECT_EQ(first.NowId, 1);
  EXPECT_EQ(first.ReporterTid, "tid-one");
  EXPECT_EQ(first.ProductName, "星空消除");
  EXPECT_EQ(first.IconPath, "Icons/one.png");
  EXPECT_EQ(first.ApplicationIdentifier, "com.example.one");
  const BaseInfoData& second = info->BaseInfoList[1];
  EXPECT_EQ(second.NowId, 3);
  EXPECT_EQ(second.ReporterTid, "tid-three");
  EXPECT_EQ(second.ProductName, "Puzzle：全角！");
}

TEST(JsonMapper, ChineseTextsArriveAsUtf8WhetherRawOrEscaped) {
  auto raw = FromJson<BaseInfoData>(R"({"ProductName": "测试游戏（正式版）"})");
  auto escaped = FromJson<BaseInfoData>(
      R"({"ProductName": "\u6d4b\u8bd5\u6e38\u620f\uff08\u6b63\u5f0f\u7248\uff09"})");
  ASSERT_TRUE(raw && escaped);
  EXPECT_EQ(raw->ProductName, "测试游戏（正式版）");
  EXPECT_EQ(escaped->ProductName, "测试游戏（正式版）");
  // A character outside the basic plane, as a surrogate pair.
  auto pair = FromJson<BaseInfoData>(R"({"ReporterTid": "\ud83c\udfae"})");
  ASSERT_TRUE(pair);
  // U+1F3AE in four bytes: 0x10000 + 0x3C * 0x400 + 0x3AE from the two halves of the pair.
  EXPECT_EQ(pair->ReporterTid, "\xF0\x9F\x8E\xAE");
}

TEST(JsonMapper, MissingAndNullMembersKeepTheDefaults) {
  struct Case {
    const char* text;
    std::int32_t buildId;
    std::size_t entries;
  };
  // An empty object in the list still counts as an entry, so the last row gives two entries with
  // default fields.
  const Case cases[] = {
      {"{}", 0, 0},
      {R"({"BuildId": 9})", 9, 0},
      {R"({"BaseInfoList": null, "BuildId": null})", 0, 0},
      {R"({"BaseInfoList": [], "BuildId": 2})", 2, 0},
      {R"({"BaseInfoList": [{}, {"NowId": null}]})", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto info = FromJson<BaseInfoSerialize>(c.text);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->BuildId, c.buildId);
    ASSERT_EQ(info->BaseInfoList.size(), c.entries);
    for (const auto& entry : info->BaseInfoList) {
      EXPECT_EQ(entry.NowId, 0);
      EXPECT_EQ(entry.ReporterTid, "");
    }
  }
  auto tuning = FromJson<game::Tuning>(R"({"Scale": null})");
  ASSERT_TRUE(tuning);
  EXPECT_TRUE(tuning->Enabled);
  EXPECT_EQ(tuning->Scale, 1.5);
  EXPECT_EQ(tuning->Level, 7);
  EXPECT_EQ(tuning->Tags, std::vector<std::string>{"default"});
}

TEST(JsonMapper, IgnoresExtraMembersAndComparesNamesExactly) {
  // Ten thousand nested arrays under an unknown name: the member must be skipped whatever its
  // depth, and the members after it must still be read.
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  auto info = FromJson<BaseInfoSerialize>(R"({"buildId": 5, "BUILDID": 6, "Build Id": 7,
      "Comment": "扩展字段", "Nested": {"BuildId": 8}, "Deep": )" +
                                          deep + R"(,
      "BaseInfoList": [{"NowId": 4, "nowid": 5, "reportertid": "x", "Extra": [1, {"a": null}]}]})");
  ASSERT_TRUE(info);
  // Neither the differently spelled names nor the BuildId inside "Nested" reach the field, so it
  // stays 0.
  EXPECT_EQ(info->BuildId, 0);
  ASSERT_EQ(info->BaseInfoList.size(), 1u);
  EXPECT_EQ(info->BaseInfoList[0].NowId, 4);
  EXPECT_EQ(info->BaseInfoList[0].ReporterTid, "");
}

TEST(JsonMapper, WrongTypesYieldNothing) {
  // For integers the spelling counts, not the value: 3.0 and 3e0 are refused although they equal
  // 3. A null list element is refused too, unlike a null member, and one bad entry voids the whole
  // result.
  const char* cases[] = {
      R"({"BuildId": "3"})",
      R"({"BuildId": 3.5})",
      R"({"BuildId": 3.0})",
      R"({"BuildId": 3e0})",
      R"({"BuildId": true})",
      R"({"BuildId": []})",
      R"({"BaseInfoList": {}})",
      R"({"BaseInfoList": "entries"})",
      R"({"BaseInfoList": [{"NowId": 1}, 2]})",
      R"({"BaseInfoList": [null]})",
      R"({"BaseInfoList": [{"ReporterTid": 12345}]})",
      R"({"BaseInfoList": [{"ProductName": ["a"]}]})",
      R"({"BaseInfoList": [{"IconPath": false}]})",
      R"({"BaseInfoList": [{"NowId": "1"}]})",
  };
  for (const char* text : cases) EXPECT_EQ(FromJson<BaseInfoSerialize>(text), std::nullopt) << text;

  const char* tuningCases[] = {
      R"({"Enabled": 1})",   R"({"Enabled": "true"})",
      R"({"Scale": "1.5"})", R"({"Level": 256})",
      R"({"Level": -1})",    R"({"Tags": ["a", 1]})",
      R"({"Main": []})",     R"({"Main": {"NowId": 1.25}})",
  };
  for (const char* text : tuningCases)
    EXPECT_EQ(FromJson<game::Tuning>(text), std::nullopt) << text;
}

TEST(JsonMapper, IntegersOutsideThirtyTwoBitsYieldNothing) {
  struct Case {
    // Kept as text, since some of these numbers fit no built-in integer type.
    const char* nowId;
    std::optional<std::int32_t> mapped;
  };
  // The minimum is written as a difference because 2147483648 is not a 32-bit int. The rows also
  // step past 64 bits, where a parser may switch to another number representation.
  const Case cases[] = {
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967297", std::nullopt},  // would wrap to 1
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowId);
    auto info = FromJson<BaseInfoSerialize>(std::string(R"({"BaseInfoList": [{"NowId": )") +
                                            c.nowId + "}]}");
    if (!c.mapped) {
      EXPECT_EQ(info, std::nullopt);
      continue;
    }
    ASSERT_TRUE(info);
    EXPECT_EQ(info->BaseInfoList.at(0).NowId, *c.mapped);
  }
}

TEST(JsonMapper, MalformedOrNonObjectTextYieldsNothing) {
  // Strings with a length, not C strings, because two rows contain a NUL. The object takes 14
  // bytes, so 15 includes the NUL and 29 a second object behind it; a reader stopping at the NUL
  // would wrongly accept both.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      R"({"BuildId": 1,})",
      R"({"BuildId": 1} {})",
      R"({"BuildId": 1} trailing)",
      R"({'BuildId': 1})",
      R"({BuildId: 1})",
      "{\"BuildId\": 1 // note\n}",
      "{\"ReporterTid\": \"\xC3\x28\"}",      // not UTF-8
      R"({"ReporterTid": "\ud800"})",         // a lone surrogate
      "{\"ReporterTid\": \"tab\tinside\"}",   // a raw control character
      std::string("{\"BuildId\": 1}\0", 15),  // raw NUL bytes
      std::string("{\"BuildId\": 1}\0{\"BuildId\": 2}", 29),
      "null",
      "[]",
      "[{\"BuildId\": 1}]",
      "3",
      "\"{\\\"BuildId\\\": 3}\"",
      "true",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(FromJson<BaseInfoSerialize>(text), std::nullopt) << text;
  }
}

TEST(JsonMapper, AnEscapedNulIsText) {
  auto info = FromJson<BaseInfoData>(R"({"IconPath": "a\u0000b"})");
  ASSERT_TRUE(info);
  // The explicit length 3 is needed: without it the constructor would stop at the NUL and give
  // "a".
  EXPECT_EQ(info->IconPath, std::string("a\0b", 3));
}

TEST(JsonMapper, SkipsAByteOrderMark) {
  auto info = FromJson<BaseInfoSerialize>("\xEF\xBB\xBF{\"BuildId\": 4}");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->BuildId, 4);
}

TEST(JsonMapper, MapsListsOfRecordsFromATopLevelArray) {
  // The target type decides which top level is accepted: an array maps to a vector here, while the
  // same kind of text is refused for a record.
  auto list =
      FromJson<std::vector<BaseInfoData>>(R"([{"NowId": 1}, {"NowId": 2, "IconPath": "p"}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].NowId, 2);
  EXPECT_EQ((*list)[1].IconPath, "p");
}

TEST(JsonMapper, MapsNestedRecordsAndOtherFieldKinds) {
  // An integer is accepted for a double, 255 is the highest Level, and an empty array replaces the
  // default tag instead of keeping it.
  auto tuning = FromJson<game::Tuning>(
      R"({"Enabled": false, "Scale": 2, "Level": 255, "Tags": [], "Main": {"NowId": -5, "ReporterTid": "主"}})");
  ASSERT_TRUE(tuning);
  EXPECT_FALSE(tuning->Enabled);
  EXPECT_EQ(tuning->Scale, 2.0);
  EXPECT_EQ(tuning->Level, 255);
  EXPECT_TRUE(tuning->Tags.empty());
  EXPECT_EQ(tuning->Main.NowId, -5);
  EXPECT_EQ(tuning->Main.ReporterTid, "主");
}

}  // namespace
