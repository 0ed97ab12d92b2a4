// JSON helpers over the ordered document model, with the rules of the
// engine's JSON layer (member lookup and type texts, numbers through double,
// object-only documents, duplicate members refused, the compact 8-bit
// writer).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BadInputs.h"
#include "EngDebug.h"
#include "EngJson.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Runs the engine's JSON helpers on small documents and checks both what they return and what they
// log. Text goes through Parse into a json::Object, the getters, readers or writer work on that
// object, and Write turns it back into text for comparison. Most helpers return 1 for success and
// 0 for failure, or null where they return a pointer, and put the reason in the debug log. That
// log is shared by all calls within a test, so a test clears it before a call whose messages must
// be told apart from earlier ones.
class JsonTest : public ::testing::Test {
 protected:
  // Resets the debug state before naming the log file, so that message counts start from zero in
  // every test and the log lies in this test's own folder.
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
  }
  // Records a failed read without ending the test, since an ASSERT can't be used in a function
  // that returns a value. The text is passed as a C string and so ends at its first zero byte.
  json::Object Parse(const std::string& text) {
    json::Object object;
    EXPECT_EQ(1, EngJsonReadObjectFromString(&object, text.c_str())) << text << "\n" << LogText();
    return object;
  }
  // The writer returns a buffer that the caller must release with EngFree, so the text is copied
  // out before that.
  std::string Write(const json::Object& object) {
    char* text = EngJsonWriteObjectToString(object);
    EXPECT_NE(text, nullptr);
    std::string out = text ? text : "";
    EngFree(text, 0, "Test");
    return out;
  }

  testsupport::TempDir dir_;
};

// ---- Numbers -----------------------------------------------------------------------------

enum Getter { kChar, kUChar, kInt8, kUInt8, kInt16, kUInt16, kInt, kUInt, kFloat };

// Reads member "v" with the getter; the result as a double.
char GetNumber(const json::Object& object, Getter getter, double* value, char report = 1) {
  char ok = 0;
  switch (getter) {
// Each case declares an output of the getter's own type, preset to 99, so a getter that leaves it
// alone is told apart from one that clears it to 0. The result is widened to double, which holds
// every value of these types exactly.
#define ENG_JSON_TEST_GET(kind, type, func) \
  case kind: {                              \
    type out = static_cast<type>(99);       \
    ok = func(object, "v", &out, report);   \
    *value = out;                           \
    break;                                  \
  }
    ENG_JSON_TEST_GET(kChar, char, EngJsonGetCharFromObjectElement)
    ENG_JSON_TEST_GET(kUChar, unsigned char, EngJsonGetUnsignedCharFromObjectElement)
    ENG_JSON_TEST_GET(kInt8, eint8, EngJsonGetEInt8FromObjectElement)
    ENG_JSON_TEST_GET(kUInt8, euint8, EngJsonGetEUInt8FromObjectElement)
    ENG_JSON_TEST_GET(kInt16, EngInt16, EngJsonGetEInt16FromObjectElement)
    ENG_JSON_TEST_GET(kUInt16, euint16, EngJsonGetEUInt16FromObjectElement)
    ENG_JSON_TEST_GET(kInt, eint, EngJsonGetEIntFromObjectElement)
    ENG_JSON_TEST_GET(kUInt, euint, EngJsonGetEUIntFromObjectElement)
    ENG_JSON_TEST_GET(kFloat, float, EngJsonGetFloatFromObjectElement)
#undef ENG_JSON_TEST_GET
  }
  return ok;
}

// Truncated toward zero, then the low bits of the width.
TEST_F(JsonTest, IntegerGettersTruncateAndWrap) {
  // Out of range numbers succeed and wrap: 300 is 256 + 44 and gives 44 as a char, 70000 - 65536
  // gives 4464 in 16 bits, and 200 read as a signed 8-bit value gives 200 - 256 = -56.
  struct Case {
    const char* number;
    Getter getter;
    double expected;
  };
  // The fraction goes first, so 255.9 becomes 255 and -2.7 becomes -2, not -3. The wrap also holds
  // beyond 64 bits: 1180591620717412352000 is 2^70 + 2^20, and its low 32 bits are 1048576.
  const Case cases[] = {
      {"300", kChar, 44},
      {"-2.7", kChar, -2},
      {"2.7", kChar, 2},
      {"255.9", kUChar, 255},
      {"-1", kUChar, 255},
      {"200", kInt8, -56},
      {"256", kUInt8, 0},
      {"70000", kInt16, 4464},
      {"-32769", kInt16, 32767},
      {"65535.5", kUInt16, 65535},
      {"65536", kUInt16, 0},
      {"-2.7", kInt, -2},
      {"2147483648", kInt, -2147483648.0},
      {"4294967301", kUInt, 5},
      {"-1", kUInt, 4294967295.0},
      {"1e3", kInt, 1000},
      // Through double: 2^53 + 1 is held as 2^53, whose low 32 bits are 0.
      {"9007199254740993", kUInt, 0},
      // Numbers of 2^63 and more keep their low bits too.
      {"1e19", kInt, -1981284352.0},
      {"-9.3e18", kInt, 81657856},
      {"9223372036854775808", kUInt, 0},
      {"9223372036854777856", kUInt, 2048},
      {"-9223372036854779904", kInt, -4096},
      {"1180591620717412352000", kUInt, 1048576},
      {"18446744073709551616", kUChar, 0},
      {"1.8446744073709556e19", kUInt16, 4096},
      {"0.1", kFloat, 0.1f},
      {"-1e-3", kFloat, -0.001f},
  };
  for (const Case& c : cases) {
    json::Object object = Parse(std::string("{\"v\":") + c.number + "}");
    // No row expects -12345, so a value that was never written can't pass.
    double value = -12345;
    EXPECT_EQ(1, GetNumber(object, c.getter, &value)) << c.number;
    EXPECT_EQ(c.expected, value) << c.number << " getter " << c.getter;
  }
  // Truncation and wrapping are silent; a caller that cares about the range has to check it
  // itself.
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(JsonTest, WrongTypesAreABadCastAndClearTheOutput) {
  // Nothing is converted to a number: the text "12" is refused just like true or null.
  const char* values[] = {"null", "true", "false", "\"12\"", "[1]", "{\"a\":1}"};
  for (const char* value : values) {
    json::Object object = Parse(std::string("{\"v\":") + value + "}");
    for (Getter getter : {kChar, kUChar, kInt16, kUInt, kFloat}) {
      // Cleared for each getter, so the message found below must come from this very call.
      DebugClearLog(0);
      double result = -12345;
      EXPECT_EQ(0, GetNumber(object, getter, &result)) << value;
      EXPECT_EQ(0, result) << value << ": the output is cleared first";
      EXPECT_TRUE(LogHas("Exception <Bad cast> for element <v>")) << value << "\n" << LogText();
    }
  }
}

TEST_F(JsonTest, MissingMembersAreReportedOnlyWhenAsked) {
  json::Object object = Parse("{\"a\":1}");
  double value = 0;
  // With the report flag at 0 a missing member gives 0 or null and leaves no message, which lets
  // callers probe for optional members.
  EXPECT_EQ(0, GetNumber(object, kInt, &value, 0));
  EXPECT_EQ(0, EngJsonDoesElementExistInObject(object, "v", 0));
  EXPECT_EQ(nullptr, EngJsonGetElementFromObject(object, "v", 0));
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();

  EXPECT_EQ(0, GetNumber(object, kInt, &value, 1));
  // The message carries the name of the getter that was called, so a rename of that function
  // changes the logged text.
  EXPECT_TRUE(LogHas("( EngJsonGetEIntFromObjectElement )    Exception <Object member not found: v> for element <v>"))
      << LogText();
  // The previous message contains the same exception text and would satisfy the next check by
  // itself.
  DebugClearLog(0);
  EXPECT_EQ(0, EngJsonDoesElementExistInObject(object, "v", 1));
  EXPECT_TRUE(LogHas("Exception <Object member not found: v> for element <v>"));
  EXPECT_EQ(1, EngJsonDoesElementExistInObject(object, "a", 1));
  const json::UnknownElement* element = EngJsonGetElementFromObject(object, "a", 1);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(1, json::GetNumber(*element));
}

TEST_F(JsonTest, BadArgumentsAreReportedEvenWithoutReport) {
  // The member "v" exists, so the calls that name it fail because of their null output and not
  // because of a failed lookup.
  json::Object object = Parse("{\"v\":1}");
  char c = 5;
  float f = 5;
  char buffer[8] = "full";
  Dimension dimension = {};
  Vector2d vector = {};
  const char* empty = "";
  EXPECT_EQ(0, EngJsonGetCharFromObjectElement(object, nullptr, &c, 0));
  EXPECT_EQ(0, EngJsonGetCharFromObjectElement(object, empty, &c, 0));
  EXPECT_EQ(0, EngJsonGetCharFromObjectElement(object, "v", nullptr, 0));
  EXPECT_EQ(0, EngJsonGetFloatFromObjectElement(object, "v", nullptr, 0));
  // Even with a null name the buffer is set to an empty string, so a caller that ignores the
  // result does not read old text.
  EXPECT_EQ(0, EngJsonGetStringFromObjectElement(object, nullptr, buffer, sizeof(buffer), 0));
  EXPECT_STREQ("", buffer) << "emptied when it has room";
  EXPECT_EQ(0, EngJsonGetStringFromObjectElement(object, "v", nullptr, 8, 0));
  EXPECT_EQ(nullptr, EngJsonGetStringFromObjectElement(object, empty, 0));
  EXPECT_EQ(0, EngJsonDoesElementExistInObject(object, nullptr, 0));
  EXPECT_EQ(0, EngJsonGetDimensionFromObject(object, "v", nullptr));
  EXPECT_EQ(0, EngJsonGetVector2dFromObject(object, nullptr, &vector));
  EXPECT_EQ(0, EngJsonGetDimensionFromObject(object, empty, &dimension));
  EXPECT_EQ(0, EngJsonGetCharFromObject(object, "v", nullptr));
  EXPECT_EQ(0, EngJsonReadNumbersFromObject(object, nullptr, &f, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, EngJsonAddVector2dToObject(object, empty, vector));
  EXPECT_EQ(0, EngJsonGetObjectFromObject(object, object, nullptr));
  EXPECT_EQ(0, EngJsonReadObjectFromString(nullptr, "{}"));
  EXPECT_EQ(0, EngJsonReadObjectFromString(&object, ""));
  EXPECT_EQ(0, EngJsonReadObjectFromFile(&object, nullptr));
  EXPECT_EQ(0, EngJsonWriteObjectToFile(object, ""));
  // There are 19 failing calls above and each logs exactly one message, even those with the report
  // flag at 0. A call added above must be added to this number.
  EXPECT_EQ(19, DebugGetNumMessages()) << LogText();
  for (int i = 0; i < DebugGetNumMessages(); i++) EXPECT_TRUE(Has(DebugGetMessage(i), "Bad parameters.")) << i;
  // A bad name leaves the output alone, whereas a member of the wrong type sets it to 0.
  EXPECT_EQ(5, c);
}

// ---- Strings -----------------------------------------------------------------------------

TEST_F(JsonTest, StringsIntoABufferOrByPointer) {
  json::Object object = Parse("{\"s\":\"hello\",\"n\":3}");
  char buffer[4] = "zzz";
  // Four bytes hold "hel" and the terminator. Cutting the text still counts as success, so the
  // return value does not tell a caller that the end is missing.
  EXPECT_EQ(1, EngJsonGetStringFromObjectElement(object, "s", buffer, sizeof(buffer), 1));
  EXPECT_STREQ("hel", buffer);
  char big[16];
  EXPECT_EQ(1, EngJsonGetStringFromObjectElement(object, "s", big, sizeof(big), 1));
  EXPECT_STREQ("hello", big);

  // Refilled so that an empty buffer afterwards can only come from the failing call.
  strcpy(buffer, "zzz");
  EXPECT_EQ(0, EngJsonGetStringFromObjectElement(object, "n", buffer, sizeof(buffer), 1));
  EXPECT_STREQ("", buffer) << "emptied first";
  EXPECT_TRUE(LogHas("Exception <Bad cast> for element <n>"));

  const char* text = EngJsonGetStringFromObjectElement(object, "s", 1);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ("hello", text);
  // The same address means that nothing was copied: the pointer is good only as long as the object
  // keeps this string, and must not be freed.
  EXPECT_EQ(text, json::GetString(object["s"]).c_str()) << "the document's own text";
  EXPECT_EQ(nullptr, EngJsonGetStringFromObjectElement(object, "n", 0));
  EXPECT_EQ(nullptr, EngJsonGetStringFromObjectElement(object, "x", 0));
}

// ---- Arrays and composite values ---------------------------------------------------------

TEST_F(JsonTest, DimensionAndVectorFromArrays) {
  struct Case {
    const char* array;
    char ok;
    Dimension expected;  // starting from {-1, -1, -1, -1}
    const char* logged;
  };
  // A shorter array succeeds and leaves the remaining fields as they were, so [1,2,3] keeps the
  // height of -1. Failures are not rolled back: five numbers fill all four fields before the
  // error, and [1,"a",3] stops at the text with x already set to 1.
  const Case cases[] = {
      {"[1,2,3,4]", 1, {1, 2, 3, 4}, nullptr},
      {"[1,2,3]", 1, {1, 2, 3, -1}, nullptr},
      {"[]", 1, {-1, -1, -1, -1}, nullptr},
      {"[1.5,-2.25,3,4,5]", 0, {1.5f, -2.25f, 3, 4}, "Error during parse."},
      {"[1,\"a\",3]", 0, {1, -1, -1, -1}, "json::Exception <d> <Bad cast>"},
      {"[1,null]", 0, {1, -1, -1, -1}, "json::Exception <d> <Bad cast>"},
      {"5", 0, {-1, -1, -1, -1}, "json::Exception <d> <Bad cast>"},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    json::Object object = Parse(std::string("{\"d\":") + c.array + "}");
    // Starting from -1 shows which fields were written, as no row contains that number.
    Dimension d = {-1, -1, -1, -1};
    EXPECT_EQ(c.ok, EngJsonGetDimensionFromObject(object, "d", &d)) << c.array;
    EXPECT_EQ(c.expected.x, d.x) << c.array;
    EXPECT_EQ(c.expected.y, d.y) << c.array;
    EXPECT_EQ(c.expected.width, d.width) << c.array;
    EXPECT_EQ(c.expected.height, d.height) << c.array;
    // A row without a message is one that succeeds, and success must log nothing.
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << c.array << "\n" << LogText();
    } else {
      EXPECT_EQ(0, DebugGetNumMessages()) << c.array;
    }
  }
  json::Object object = Parse("{\"p\":[7.5,-8],\"q\":[1,2,3]}");
  Vector2d v = {0, 0};
  EXPECT_EQ(1, EngJsonGetVector2dFromObject(object, "p", &v));
  EXPECT_EQ(7.5f, v.x);
  EXPECT_EQ(-8.0f, v.y);
  // Three numbers are too many for a vector, yet x and y have already been replaced when the call
  // returns 0.
  EXPECT_EQ(0, EngJsonGetVector2dFromObject(object, "q", &v));
  EXPECT_EQ(1.0f, v.x);
  EXPECT_EQ(2.0f, v.y);
  EXPECT_TRUE(LogHas("Error during parse."));
  EXPECT_EQ(0, EngJsonGetVector2dFromObject(object, "missing", &v));
  EXPECT_TRUE(LogHas("json::Exception <missing> <Object member not found: missing>"));
}

TEST_F(JsonTest, NumberReaders) {
  json::Object object = Parse("{\"five\":[300,-2.7,3,4,5],\"six\":[1,2,3,4,5,6],\"two\":[1.25,2.5],\"four\":[0.1,2,3,4]}");
  char a = 9, b = 9, c = 9, d = 9, e = 9;
  // The char reader wraps like the getters: 300 gives 44 and -2.7 gives -2.
  EXPECT_EQ(1, EngJsonReadNumbersFromObject(object, "five", &a, &b, &c, &d, &e));
  EXPECT_EQ(44, a);
  EXPECT_EQ(-2, b);
  EXPECT_EQ(5, e);
  a = b = c = d = e = 9;
  // Outputs are matched by position, so c still receives the third number although b is skipped.
  EXPECT_EQ(1, EngJsonReadNumbersFromObject(object, "five", &a, nullptr, &c, nullptr, &e));
  EXPECT_EQ(44, a);
  EXPECT_EQ(9, b);
  EXPECT_EQ(3, c) << "a null output is skipped, the next one keeps its place";
  EXPECT_EQ(5, e);
  // More numbers than outputs is an error, while fewer is fine, as the two numbers read into four
  // floats below show.
  EXPECT_EQ(0, EngJsonReadNumbersFromObject(object, "six", &a, &b, &c, &d, &e));
  EXPECT_EQ(5, e);
  EXPECT_TRUE(LogHas("Error during parse."));

  float f[4] = {9, 9, 9, 9};
  EXPECT_EQ(1, EngJsonReadNumbersFromObject(object, "two", &f[0], &f[1], &f[2], &f[3]));
  EXPECT_EQ(1.25f, f[0]);
  EXPECT_EQ(2.5f, f[1]);
  EXPECT_EQ(9.0f, f[2]);
  EXPECT_EQ(0, EngJsonReadNumbersFromObject(object, "five", &f[0], &f[1], &f[2], &f[3]));

  double g[4] = {};
  EXPECT_EQ(1, EngJsonReadNumbersFromObject(object, "four", &g[0], &g[1], &g[2], &g[3]));
  // Exact equality with the double 0.1 holds only if the number never passes through a float.
  EXPECT_EQ(0.1, g[0]);
  EXPECT_EQ(4.0, g[3]);

  char ch = 7;
  json::Object numbers = Parse("{\"c\":300,\"n\":-2.7,\"s\":\"x\"}");
  EXPECT_EQ(1, EngJsonGetCharFromObject(numbers, "c", &ch));
  EXPECT_EQ(44, ch);
  EXPECT_EQ(1, EngJsonGetCharFromObject(numbers, "n", &ch));
  EXPECT_EQ(-2, ch);
  // This reader keeps the previous value on failure, unlike EngJsonGetCharFromObjectElement, which
  // clears its output. It also takes no report flag and words its message differently.
  EXPECT_EQ(0, EngJsonGetCharFromObject(numbers, "s", &ch));
  EXPECT_EQ(-2, ch) << "untouched on failure";
  EXPECT_TRUE(LogHas("( EngJsonGetCharFromObject )    json::Exception <s> <Bad cast>")) << LogText();

  EXPECT_EQ(5u, EngJsonGetArraySize(object["five"]));
  EXPECT_EQ(0u, EngJsonGetArraySize(json::Array::array()));
  // An object with three members counts as 0, the same as an empty array, so a size of 0 does not
  // prove that the element is an array.
  EXPECT_EQ(0u, EngJsonGetArraySize(numbers));
}

TEST_F(JsonTest, ObjectsAndVectorsIntoObjects) {
  json::Object object = Parse("{\"inner\":{\"a\":1,\"b\":[2]},\"n\":4}");
  json::Object inner;
  // The destination comes first and the source second; both have the same type, so swapped
  // arguments would compile.
  ASSERT_EQ(1, EngJsonGetObjectFromObject(inner, object, "inner"));
  EXPECT_EQ("{\"a\":1,\"b\":[2]}", Write(inner));
  // A wrong type leaves two messages, one naming the member and one with the reason.
  EXPECT_EQ(0, EngJsonGetObjectFromObject(inner, object, "n"));
  EXPECT_TRUE(LogHas("Could not get \"n\"."));
  EXPECT_TRUE(LogHas("json::Exception <Bad cast>"));
  EXPECT_EQ(0, EngJsonGetObjectFromObject(inner, object, "x"));
  EXPECT_TRUE(LogHas("json::Exception <Object member not found: x>"));

  json::Object built;
  EXPECT_EQ(1, EngJsonAddVector2dToObject(built, "p", Vector2d{1.5f, -2}));
  EXPECT_EQ(1, EngJsonAddVector2dToObject(built, "q", Vector2d{0, 240}));
  // Adding "p" a second time replaces its value but keeps its place ahead of "q".
  EXPECT_EQ(1, EngJsonAddVector2dToObject(built, "p", Vector2d{3, 4}));
  EXPECT_EQ("{\"p\":[3,4],\"q\":[0,240]}", Write(built));
  // An array can be held in a json::Object variable, so the mistake shows at run time, as a bad
  // cast when a named member is added.
  json::Object array = json::Array::array();
  EXPECT_EQ(0, EngJsonAddVector2dToObject(array, "p", Vector2d{3, 4}));
  EXPECT_TRUE(LogHas("json::Exception <p> <Bad cast>"));
}

// ---- Documents ---------------------------------------------------------------------------

TEST_F(JsonTest, OnlyWellFormedObjectsAreRead) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // Duplicates are found in the document itself, in a nested object and in an object inside an
  // array. The parse errors are a trailing comma, text after the end, a document cut short and a
  // number with a leading zero.
  const Case cases[] = {
      {"[1,2]", "not an object"},
      {"\"text\"", "not an object"},
      {"{\"a\":1,\"a\":2}", "Duplicate object member token: a"},
      {"{\"o\":{\"b\":1,\"c\":2,\"b\":3}}", "Duplicate object member token: b"},
      {"{\"l\":[{\"k\":1},{\"k\":2,\"k\":3}]}", "Duplicate object member token: k"},
      {"{\"a\":1,}", "parse error"},
      {"{\"a\":1} x", "parse error"},
      {"{\"a\":", "parse error"},
      {"{\"a\":01}", "parse error"},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    // Begins with known content, so that a read which fails halfway can be seen to change nothing.
    json::Object object = Parse("{\"kept\":true}");
    EXPECT_EQ(0, EngJsonReadObjectFromString(&object, c.text)) << c.text;
    EXPECT_TRUE(LogHas("json::Exception <")) << c.text;
    EXPECT_TRUE(LogHas(c.logged)) << c.text << "\n" << LogText();
    EXPECT_EQ("{\"kept\":true}", Write(object)) << "a failed read leaves the object as it was";
  }
  // The same name in different objects is no duplicate.
  json::Object object = Parse("{\"a\":{\"a\":1},\"l\":[{\"a\":2},{\"a\":3}]}");
  EXPECT_EQ(1, EngJsonDoesElementExistInObject(object, "l", 1));
}

TEST_F(JsonTest, ReadingFiles) {
  std::string path = dir_.File("Sheet.ttx");
  testsupport::WriteFile(path, "{\n  \"name\": \"Sheet\",\n  \"frame\": [0, 0, 64, 32]\n}\n");
  json::Object object;
  // Ends the test on failure, because the later checks expect "name" from this file to survive the
  // failed reads.
  ASSERT_EQ(1, EngJsonReadObjectFromFile(&object, path.c_str()));
  Dimension d = {};
  EXPECT_EQ(1, EngJsonGetDimensionFromObject(object, "frame", &d));
  EXPECT_EQ(64.0f, d.width);

  std::string missing = dir_.File("missing.ttx");
  EXPECT_EQ(0, EngJsonReadObjectFromFile(&object, missing.c_str()));
  EXPECT_TRUE(LogHas("File does not exist <" + missing + ">"));

  std::string array = dir_.File("array.ttx");
  testsupport::WriteFile(array, "[1, 2]");
  EXPECT_EQ(0, EngJsonReadObjectFromFile(&object, array.c_str()));
  EXPECT_TRUE(LogHas("json::Exception <"));
  EXPECT_TRUE(LogHas("> in <" + array + ">"));
  EXPECT_EQ(1, EngJsonDoesElementExistInObject(object, "name", 0)) << "unchanged by the failed read";

  DebugClearLog(0);
  // Opening a folder for reading can succeed and the read itself then fail, so the message carries
  // the system's text for that error.
  EXPECT_EQ(0, EngJsonReadObjectFromFile(&object, dir_.Path().c_str())) << "a folder is not a document";
  EXPECT_TRUE(LogHas("json::Exception <Could not read the file: Is a directory> in <" + dir_.Path() + ">"))
      << LogText();
}

TEST_F(JsonTest, WriterIsCompactOrderedAndEightBit) {
  // Members are written in the order they are added, so "ver" stays first and "a" last.
  json::Object request;
  request["ver"] = 1;
  request["name"] = std::string("Zo\xe9 \"Q\"\\\n\t\r\b\f");
  // A whole number loses its decimal point and becomes 240, while 0.1 is written with 20
  // significant digits, which show the double's actual value.
  request["score"] = 240.0;
  request["ratio"] = 0.1;
  // The integer 2^53 + 1 has no double of its own and is written as 2^53, ending in 992 and not
  // 993.
  request["big"] = 9007199254740993LL;
  request["flags"] = json::Array::array({true, false, nullptr});
  request["empty"] = json::Object::object();
  request["a"] = -1.5e300;
  std::string expected =
      "{\"ver\":1,\"name\":\"Zo\xe9 \\\"Q\\\"\\\\\\n\\t\\r\\b\\f\",\"score\":240,\"ratio\":0.10000000000000000555,"
      "\"big\":9007199254740992,\"flags\":[true,false,null],\"empty\":{},\"a\":-1.5000000000000000788e+300}";
  EXPECT_EQ(expected, Write(request));

  std::string path = dir_.File("out.json");
  ASSERT_EQ(1, EngJsonWriteObjectToFile(request, path.c_str()));
  EXPECT_EQ(expected, testsupport::ReadFile(path));
  // Rewriting replaces the file.
  json::Object small = Parse("{\"ver\":1}");
  // The second text is shorter than the first, so any leftover of the old content would show at
  // the end of the file.
  ASSERT_EQ(1, EngJsonWriteObjectToFile(small, path.c_str()));
  EXPECT_EQ("{\"ver\":1}", testsupport::ReadFile(path));
  json::Object back;
  ASSERT_EQ(1, EngJsonReadObjectFromFile(&back, path.c_str()));
  EXPECT_EQ(small, back);
}

TEST_F(JsonTest, WrittenTextReadsBack) {
  const char* text = "{\"b\":[1,2.5,{\"c\":\"d\"}],\"a\":{\"x\":null,\"y\":false},\"z\":\"\\u0041\"}";
  json::Object object = Parse(text);
  EXPECT_EQ("{\"b\":[1,2.5,{\"c\":\"d\"}],\"a\":{\"x\":null,\"y\":false},\"z\":\"A\"}", Write(object));
  json::Object again = Parse(Write(object));
  EXPECT_EQ(object, again);
  // Numbers read back as they were written, and are written again the same.
  for (const char* number : {"-0.0", "-0", "9007199254740993", "1e20", "-1.5e300", "0.1", "5e-324"}) {
    json::Object n = Parse(std::string("{\"n\":") + number + "}");
    // The first output may differ from the input, as 9007199254740993 turns into ...992. From then
    // on another read and write must not change the text.
    std::string once = Write(n);
    EXPECT_EQ(once, Write(Parse(once))) << number;
  }
  // The sign of a negative zero is lost in writing.
  EXPECT_EQ("{\"n\":0}", Write(Parse("{\"n\":-0.0}")));
}

// Whatever the writer writes, the reader reads back: every byte 1 to 255 in
// a member name and in a value, next to quotes and backslashes, comes back as
// the same bytes and is written again as the same text.
TEST_F(JsonTest, EveryByteRoundTripsThroughWriterAndReader) {
  std::string all;
  // Zero is left out here, as it would end the C strings; it is covered below through its escape.
  for (int b = 1; b <= 255; b++) {
    SCOPED_TRACE(b);
    std::string c(1, static_cast<char>(b));
    json::Object object;
    // The byte stands directly before a quote and a backslash in the name, so a mistake in
    // escaping one would damage its neighbour.
    object["n" + c + "\"\\"] = "v" + c + "\\\"" + c;
    object["plain"] = c;
    std::string text = Write(object);
    ASSERT_EQ(strlen(text.c_str()), text.size()) << "the text is never cut";
    json::Object back;
    ASSERT_EQ(1, EngJsonReadObjectFromString(&back, text.c_str())) << LogText();
    EXPECT_EQ(object, back);
    EXPECT_EQ(text, Write(back));
    all += c;
  }
  // All of them at once, U+0000 included, and through a file.
  json::Object object;
  object[all] = all;
  // The explicit length of 3 keeps the zero byte and the b after it; a plain literal would end at
  // the a.
  object["nul"] = std::string("a\0b", 3);
  std::string path = dir_.File("bytes.json");
  ASSERT_EQ(1, EngJsonWriteObjectToFile(object, path.c_str()));
  std::string text = testsupport::ReadFile(path);
  EXPECT_TRUE(Has(text, "\"a\\u0000b\""));
  json::Object back;
  ASSERT_EQ(1, EngJsonReadObjectFromFile(&back, path.c_str())) << LogText();
  EXPECT_EQ(object, back);
  EXPECT_EQ(text, Write(back));
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(JsonTest, ControlCharactersAreWrittenAsEscapes) {
  json::Object object;
  // Six bytes, given by length because the fifth is zero. Those below 0x20 are escaped, with the
  // short form for the newline, while 0x7f and 0xe9 are written as they are.
  object["s"] = std::string("\x01\x1f\x7f\n\x00\xe9", 6);
  EXPECT_EQ("{\"s\":\"\\u0001\\u001f\x7f\\n\\u0000\xe9\"}", Write(object));
}

// A text that is valid UTF-8 is read as UTF-8, as it always was; any other
// text is the system's own ISO-8859-1.
TEST_F(JsonTest, TextsAreReadAsUtf8OrElseAsLatin1) {
  struct Case {
    const char* name;
    std::string text;
    std::string member;  // the name of the one member
    std::string value;   // its string value
  };
  const Case cases[] = {
      {"UTF-8", "{\"s\":\"Zo\xc3\xa9\"}", "s", "Zo\xc3\xa9"},
      {"UTF-8 with an escape", "{\"s\":\"\\u00e9\\u20ac\"}", "s", "\xc3\xa9\xe2\x82\xac"},
      {"UTF-8 name", "{\"\xc3\xa9\":\"x\"}", "\xc3\xa9", "x"},
      {"Latin-1", "{\"s\":\"Zo\xe9\"}", "s", "Zo\xe9"},
      {"Latin-1 name", "{\"n\xe9\":\"\xff\"}", "n\xe9", "\xff"},
      {"Latin-1 with escapes", "{\"s\":\"\xe9\\u00e9\\u0001\"}", "s", "\xe9\xe9\x01"},
      {"Latin-1 escape above U+00FF", "{\"s\":\"\xe9\\u20ac\"}", "s", "\xe9?"},
      {"a lone lead byte", "{\"s\":\"\xc3\"}", "s", "\xc3"},
      {"an overlong form", "{\"s\":\"\xc0\xa9\"}", "s", "\xc0\xa9"},
      {"an encoded surrogate", "{\"s\":\"\xed\xa0\x80\"}", "s", "\xed\xa0\x80"},
      {"UTF-8 text beside a Latin-1 byte", "{\"s\":\"\xc3\xa9\xe9\"}", "s", "\xc3\xa9\xe9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::Object object = Parse(c.text);
    // Looking the member up by its expected bytes checks the decoding of the name along with the
    // value.
    const char* value = EngJsonGetStringFromObjectElement(object, c.member.c_str(), 1);
    ASSERT_NE(value, nullptr) << LogText();
    EXPECT_EQ(c.value, value);
  }
  // Names that differ only above U+00FF are one name in ISO-8859-1.
  json::Object object;
  // Both escapes turn into '?', so the two names become the same two bytes and the second is
  // refused as a duplicate.
  EXPECT_EQ(0, EngJsonReadObjectFromString(&object, "{\"\xe9\\u20ac\":1,\"\xe9\\u20ad\":2}"));
  EXPECT_TRUE(LogHas("Duplicate object member token: \xe9?")) << LogText();
}

// Objects and arrays nest at most 256 deep: deeper documents are refused
// when read (never a stack overflow however deep), deeper elements when
// written.
TEST_F(JsonTest, NestingDeeperThanTheLimitIsRefused) {
  struct Case {
    int arrays;  // inside the document's own object
    char ok;
  };
  // The outer object counts as one level, so 255 arrays reach exactly 256 and pass, while 256
  // arrays make 257 and fail.
  const Case cases[] = {{255, 1}, {256, 0}, {60000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrays);
    DebugClearLog(0);
    std::string text = "{\"a\":" + std::string(c.arrays, '[') + std::string(c.arrays, ']') + "}";
    json::Object object;
    EXPECT_EQ(c.ok, EngJsonReadObjectFromString(&object, text.c_str()));
    if (!c.ok) {
      EXPECT_TRUE(LogHas("Document nested deeper than 256 levels")) << LogText();
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrays);
    DebugClearLog(0);
    json::Array nested = json::Array::array();
    // Starts at 1 because the innermost array already exists. Each pass wraps the nest in one more
    // array, and moving it avoids copying the whole nest every time.
    for (int i = 1; i < c.arrays; i++) {
      json::Array outer = json::Array::array();
      outer.push_back(std::move(nested));
      nested = std::move(outer);
    }
    json::Object object;
    object["a"] = std::move(nested);
    // Calls the writer directly, since a null result is expected for the deeper rows and the Write
    // helper would record it as a failure.
    char* text = EngJsonWriteObjectToString(object);
    EXPECT_EQ(c.ok, text ? 1 : 0);
    if (!c.ok) {
      EXPECT_TRUE(LogHas("Element nested deeper than 256 levels")) << LogText();
    }
    EngFree(text, 0, "Test");
  }
}

// Inputs that once went wrong: refused with the reader's message.
TEST_F(JsonTest, BadInputsAreRefused) {
  for (const badinputs::Input& input : badinputs::Jsons()) {
    SCOPED_TRACE(input.name);
    DebugClearLog(0);
    // A file can carry zero bytes, whereas the string reader takes a C string that ends at the
    // first one.
    std::string path = dir_.File("bad.json");
    testsupport::WriteFile(path, input.bytes);
    json::Object object;
    EXPECT_EQ(0, EngJsonReadObjectFromFile(&object, path.c_str()));
    EXPECT_TRUE(LogHas("json::Exception <")) << LogText();
  }
}

}  // namespace
