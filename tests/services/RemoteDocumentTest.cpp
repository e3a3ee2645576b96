/*
 * Checks how JSON text becomes a document and how its values are read as int, float or string.
 * Parse accepts or refuses a text as a whole and explains a refusal through its error argument.
 * The number getters convert what they can and otherwise return the caller's default, logging an
 * unusable value but not an absent key. The conversion tests wrap one value under "v" and open the
 * log capture after parsing, so the lines counted come from the read.
 */
#include "services/RemoteDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace {

using svc::RemoteDocument;

RemoteDocument MustParse(const std::string& text) {
  std::string error;
  std::optional<RemoteDocument> document = RemoteDocument::Parse(text, error);
  EXPECT_TRUE(document.has_value()) << text << ": " << error;
  // EXPECT_TRUE doesn't leave the function, so a failed parse still gets here and must not
  // dereference the empty optional.
  return document ? *document : RemoteDocument();
}

// A document holding one value under "v".
RemoteDocument WithValue(const std::string& json) { return MustParse("{\"v\": " + json + "}"); }

struct DocumentCase {
  std::string text;
  std::string error;  // empty: accepted
};

TEST(RemoteDocumentParse, AcceptsObjectsOfSupportedValuesAndRejectsTheRestWhole) {
  // Array elements must fit a 32-bit int: 2147483647 and -2147483648 pass, while 2147483648 is
  // refused with the same message as 2.5. One bad key rejects everything, so the valid "ok" next
  // to a null doesn't rescue its document.
  const DocumentCase cases[] = {
      {"{}", ""},
      {R"({"i": 1, "f": 2.5, "s": "x", "b": true, "a": [1, -2], "t": "[1,2]", "e": []})", ""},
      {R"({"big": [2147483647, -2147483648]})", ""},
      {"", "not valid JSON"},
      {R"({"a": 1)", "not valid JSON"},
      {"{'a': 1}", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"("text")", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"ok": 1, "a": null})", "key 'a' is null"},
      {R"({"a": {"b": 1}})", "key 'a' holds an object"},
      {R"({"a": [1, 2.5]})", "key 'a' holds an array of other than integers"},
      {R"({"a": [1, "2"]})", "key 'a' holds an array of other than integers"},
      {R"({"a": [[1]]})", "key 'a' holds an array of other than integers"},
      {R"({"a": [2147483648]})", "key 'a' holds an array of other than integers"},
  };
  for (const DocumentCase& c : cases) {
    std::string error;
    const std::optional<RemoteDocument> document = RemoteDocument::Parse(c.text, error);
    EXPECT_EQ(document.has_value(), c.error.empty()) << c.text;
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

template <typename T>
struct ReadCase {
  std::string json;
  T expected;
  bool logged;  // the value was unusable and the default came back
};

TEST(RemoteDocumentRead, GetIntConvertsWhatItCanAndDefaultsTheRest) {
  // Numbers are cut toward zero, so 3.7 gives 3 and -3.7 gives -3. Text is stricter: after
  // trimming spaces it must be an integer to its end, so "3.5" and "12abc" give 99. Values beyond
  // the int range, such as 3000000000, give the default instead of wrapping.
  const ReadCase<int> cases[] = {
      {"7", 7, false},          {"-7", -7, false},         {"3.7", 3, false},
      {"-3.7", -3, false},      {"true", 1, false},        {"false", 0, false},
      {R"("12")", 12, false},   {R"(" -12 ")", -12, false}, {R"("12abc")", 99, true},
      {R"("3.5")", 99, true},   {R"("")", 99, true},       {"[1, 2]", 99, true},
      {"1e20", 99, true},       {"3000000000", 99, true},  {"-3000000000", 99, true},
  };
  for (const ReadCase<int>& c : cases) {
    const RemoteDocument document = WithValue(c.json);
    eng::LogCapture log;
    EXPECT_EQ(document.GetInt("v", 99), c.expected) << c.json;
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.json;
  }
}

TEST(RemoteDocumentRead, GetFloatConvertsWhatItCanAndDefaultsTheRest) {
  // Text may have spaces around it and an exponent, but "nan" and "inf" are refused although they
  // name float values. 1e300 is a valid JSON number too large for a float, so it also gives 9.5.
  // The expected values are exact in binary, which lets the check use plain equality.
  const ReadCase<float> cases[] = {
      {"2.5", 2.5f, false},     {"8", 8.0f, false},         {"-1", -1.0f, false},
      {"true", 1.0f, false},    {R"("0.25")", 0.25f, false}, {R"(" 1e3 ")", 1000.0f, false},
      {R"("abc")", 9.5f, true}, {R"("nan")", 9.5f, true},    {R"("inf")", 9.5f, true},
      {"1e300", 9.5f, true},    {"[1]", 9.5f, true},
  };
  for (const ReadCase<float>& c : cases) {
    const RemoteDocument document = WithValue(c.json);
    eng::LogCapture log;
    EXPECT_EQ(document.GetFloat("v", 9.5f), c.expected) << c.json;
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.json;
  }
}

TEST(RemoteDocumentRead, GetStringGivesTextForEveryKind) {
  // An array is written out again without spaces, so [1, -2] reads as "[1,-2]", while text that
  // merely looks like an array keeps its space.
  const ReadCase<std::string> cases[] = {
      {R"("x y")", "x y", false},       {"12", "12", false},   {"2.5", "2.5", false},
      {"true", "true", false},          {"[1, -2]", "[1,-2]", false},
      {R"("[1, 2]")", "[1, 2]", false}, {"[]", "[]", false},
  };
  for (const ReadCase<std::string>& c : cases) {
    const RemoteDocument document = WithValue(c.json);
    EXPECT_EQ(document.GetString("v", "default"), c.expected) << c.json;
  }
}

TEST(RemoteDocumentRead, AbsentKeysGiveTheDefaultQuietly) {
  const RemoteDocument document = MustParse(R"({"present": 1})");
  eng::LogCapture log;
  EXPECT_TRUE(document.HasKey("present"));
  EXPECT_FALSE(document.HasKey("absent"));
  EXPECT_EQ(document.GetInt("absent", 4), 4);
  EXPECT_EQ(document.GetFloat("absent", 0.5f), 0.5f);
  EXPECT_EQ(document.GetString("absent", "d"), "d");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(RemoteDocument().HasKey("present"));
}

TEST(RemoteDocumentRead, AnUnusableValueIsReportedOncePerKeyPerDocument) {
  const std::string text = R"({"a": "abc", "b": [1]})";
  const RemoteDocument document = MustParse(text);
  eng::LogCapture log;

  // Three reads of "a" through two getters leave one line and "b" adds the second, so reports are
  // tracked by key and not by requested type.
  document.GetInt("a", 1);
  document.GetFloat("a", 1.0f);
  document.GetInt("a", 1);
  document.GetInt("b", 1);
  ASSERT_EQ(log.Lines().size(), 2u);
  // The first failing getter sets the wording: GetInt came before GetFloat, hence "not an
  // integer".
  EXPECT_EQ(log.Lines()[0].text,
            "remote values: 'a' holds \"abc\", not an integer; using the default");
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);

  // A newly parsed document has reported nothing yet, so the same text logs again and the count
  // goes from 2 to 3.
  MustParse(text).GetInt("a", 1);
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
