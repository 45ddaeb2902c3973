/*
 * Tests JsonDocument, which holds a JSON value in a script engine and reads and writes it through
 * dotted paths with optional [n] indices. Parse evaluates its text as script, so single quotes,
 * unquoted keys and expressions are accepted, but a null or undefined result fails. Copies of a
 * document share one value, while GetObject and GetMemberObject return detached deep copies.
 * Further tests bound the time and memory a parse or a run of reads may use, and check that
 * non-ASCII text survives code-page conversion and escaping. The last group checks the support
 * script that supplies the JSON object for the script control.
 */
#include "script/JsonDocument.h"

#include <gtest/gtest.h>

#include "platform/automation/ScriptControl.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "script/JsonSupportScript.h"

namespace lumbrix {
namespace {

// Shared answer text. "big" checks exponent formatting, "list" array-to-text joining, and "nested"
// object reads.
const char* kAnswer = R"({"code":1,"msg":"ok","data":{"notice":"Hello","version":"1.0","rate":0.5,"big":1e20,)"
                      R"("list":[1,2,3],"nested":{"a":"x"}}})";

// The root starts as an empty object. Create with KindArray gives [], and KindNull gives {} again.
TEST(JsonDocument, StartsAsAnEmptyObjectAndCreateChangesTheRoot) {
  JsonDocument doc;
  EXPECT_EQ(doc.ToText(), "{}");
  doc.Create(KindArray);
  EXPECT_EQ(doc.ToText(), "[]");
  doc.Create(3);
  EXPECT_EQ(doc.ToText(), "[]");
  doc.Create(KindNull);
  EXPECT_EQ(doc.ToText(), "{}");
}

// GetText converts values the script way: arrays join with commas, and objects give "[object
// Object]" unless asJson asks for JSON text. A missing member, or any path through one, gives an
// empty string rather than an error.
TEST(JsonDocument, ReadsAnAnswerByPath) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(kAnswer));
  struct Case {
    const char* path;
    bool asJson;
    const char* expected;
  };
  const Case cases[] = {
      {"code", false, "1"},
      {"data.notice", false, "Hello"},
      {"data.rate", false, "0.5"},
      {"data.big", false, "1e+020"},
      {"data.list", false, "1,2,3"},
      {"data.nested", false, "[object Object]"},
      {"data.nested", true, R"({"a":"x"})"},
      {"data.missing", false, ""},
      {"nothere.deeper", false, ""},
      {"data.list[1]", false, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(doc.GetText(c.path, c.asJson), c.expected);
  }
}

// "0" and "'1'" parse, but "null" and "undefined" fail, so the result's value decides success, not
// only whether the text ran.
TEST(JsonDocument, ParseResults) {
  struct Case {
    const char* text;
    bool parsed;
  };
  const Case cases[] = {
      {"", false},  {"null", false},        {"{bad", false}, {"0", true},
      {"[]", true}, {"{a:'single'}", true}, {"'1'", true},   {"undefined", false},
  };
  for (const auto& c : cases) {
    JsonDocument doc;
    EXPECT_EQ(doc.Parse(c.text), c.parsed) << c.text;
  }
}

// The global set through SetRoot is gone after Parse, which shows each Parse runs in a new engine
// rather than the old one.
TEST(JsonDocument, ParseStartsInAFreshEngine) {
  JsonDocument doc;
  doc.SetRoot("globalThis.leftover=1", true);
  ASSERT_TRUE(doc.Parse("{\"b\":2}"));
  EXPECT_EQ(doc.GetText("b"), "2");
  doc.SetRoot("typeof leftover", true);
  EXPECT_EQ(doc.ToText(), "\"undefined\"");
}

// Keys appear in the order they were first set. SetProperty with true treats the value as JSON
// source, so the empty value becomes {}.
TEST(JsonDocument, BuildsObjectTextsInTheOrderPropertiesWereSet) {
  JsonDocument doc;
  doc.Clear();
  doc.SetProperty("name", "lumbrix", false);
  doc.SetProperty("id", "3", false);
  doc.SetNumber("n", 0.25);
  doc.SetProperty("obj", "", true);
  EXPECT_EQ(doc.ToText(), R"({"name":"lumbrix","id":"3","n":0.25,"obj":{}})");
  EXPECT_EQ(doc.GetPropertyJson("name"), "\"lumbrix\"");
  EXPECT_EQ(doc.GetNumber("n"), 0.25);
  EXPECT_TRUE(doc.HasProperty("id"));
  doc.DeleteProperty("id");
  EXPECT_FALSE(doc.HasProperty("id"));
}

// Text values are placed into source between single quotes. An apostrophe ends the quote early,
// the statement fails and "v" keeps its old value, while a backslash sequence is read as an
// escape. SetPropertyJson with empty text adds no "gone" member.
TEST(JsonDocument, TextValuesAreSourceBetweenSingleQuotes) {
  JsonDocument doc;
  doc.SetProperty("v", "before", false);
  doc.SetProperty("v", "it's", false);  // unbalanced quote: the statement fails
  EXPECT_EQ(doc.GetText("v"), "before");
  doc.SetProperty("w", "a\\nb", false);  // the engine reads the escape
  EXPECT_EQ(doc.GetText("w"), "a\nb");
  doc.SetPropertyJson("gone", "");
  EXPECT_EQ(doc.ToText(), R"({"v":"before","w":"a\nb"})");
}

// The default {} has 0 members. GetNumber on a string member gives 0. SetMember with true treats
// "[4]" as JSON, so it becomes a nested array.
TEST(JsonDocument, MembersOfArrays) {
  JsonDocument doc;
  EXPECT_EQ(doc.MemberCount(""), 0);
  ASSERT_TRUE(doc.Parse("['first',2,3]"));
  EXPECT_EQ(doc.MemberCount(""), 3);
  EXPECT_EQ(doc.TypeOf(""), KindArray);
  EXPECT_EQ(doc.GetText("[0]"), "first");
  EXPECT_EQ(doc.GetNumber("[0]"), 0);  // GetNumber always inserts "."
  EXPECT_EQ(doc.GetMemberText(1, "", false), "2");
  EXPECT_EQ(doc.GetMemberText(0, "", true), "\"first\"");
  doc.SetMember(1, "two", false);
  doc.SetMember(2, "[4]", true);
  doc.RemoveMember(0);
  EXPECT_EQ(doc.ToText(), R"(["two",[4]])");
}

// AddMember appends to an array. An object target is replaced by a one-element array, and a
// missing name is created as one. With true, "2" is added as a number.
TEST(JsonDocument, AddMemberReplacesANonArrayTarget) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(R"({"list":{"x":1},"arr":[1]})"));
  doc.AddMember("v", "list", false);
  doc.AddMember("2", "arr", true);
  doc.AddMember("new", "fresh", false);
  EXPECT_EQ(doc.ToText(), R"({"list":["v"],"arr":[1,2],"fresh":["new"]})");
}

// Booleans report KindOther. An absent member reports KindNull, the same as an explicit null.
TEST(JsonDocument, KindsOfValues) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(R"({"s":"t","n":1.5,"o":{},"a":[],"b":true,"z":null})"));
  EXPECT_EQ(doc.TypeOf(""), KindObject);
  EXPECT_EQ(doc.TypeOf("s"), KindString);
  EXPECT_EQ(doc.TypeOf("n"), KindNumber);
  EXPECT_EQ(doc.TypeOf("o"), KindObject);
  EXPECT_EQ(doc.TypeOf("a"), KindArray);
  EXPECT_EQ(doc.TypeOf("b"), KindOther);
  EXPECT_EQ(doc.TypeOf("z"), KindNull);
  EXPECT_EQ(doc.TypeOf("absent"), KindNull);
  EXPECT_EQ(doc.MemberCount("o"), 0);
  EXPECT_EQ(doc.MemberCount(""), 6);
}

// PropertyNames empties the vector first (the "stale" entry goes) and returns the count. The
// helper variable it uses in the engine is not left behind as a readable member.
TEST(JsonDocument, PropertyNamesInInsertionOrderWithoutTheAddedMethods) {
  JsonDocument doc;
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(doc.PropertyNames(names, ""), 0);
  EXPECT_TRUE(names.empty());
  doc.SetProperty("a", "1", false);
  doc.SetProperty("b", "2", false);
  EXPECT_EQ(doc.PropertyNames(names, ""), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(doc.GetText("ary"), "");  // the helper variable is dropped
}

// The names are built as code-page text, and each must come back as one whole name, not split into
// bytes.
TEST(JsonDocument, PropertyNamesKeepDoubleByteCharactersWhole) {
  JsonDocument doc;
  const std::string first = win::AnsiText("数据");
  const std::string second = win::AnsiText("版本");
  doc.SetProperty(first, "1", false);
  doc.SetProperty(second, "2", false);
  std::vector<std::string> names;
  ASSERT_EQ(doc.PropertyNames(names, ""), 2);
  EXPECT_EQ(names, (std::vector<std::string>{first, second}));
}

// A copy shares the value: a write through the copy is visible in the original. The detached
// object neither sees that write nor passes its own writes back. GetMemberObject(2, "data.list")
// gives the third element, 3.
TEST(JsonDocument, CopiesShareTheValueButGetObjectIsADeepCopy) {
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(kAnswer));
  JsonDocument copy = doc;
  JsonDocument detached = doc.GetObject("data.nested");
  copy.SetProperty("data.nested.a", "changed", false);
  EXPECT_EQ(doc.GetText("data.nested.a"), "changed");
  EXPECT_EQ(detached.GetText("a"), "x");
  detached.SetProperty("a", "mine", false);
  EXPECT_EQ(doc.GetText("data.nested.a"), "changed");
  JsonDocument element = doc.GetMemberObject(2, "data.list");
  EXPECT_EQ(element.ToText(), "3");
}

TEST(JsonDocument, ChineseTextRoundTrips) {
  JsonDocument doc;
  const std::string notice = win::AnsiText("运营状态：正常运营中");
  ASSERT_TRUE(doc.Parse(win::AnsiText(R"({"data":{"notice":"运营状态：正常运营中"}})")));
  EXPECT_EQ(doc.GetText("data.notice"), notice);
  ASSERT_TRUE(doc.Parse(R"({"n":"\u8fd0\u8425"})"));
  EXPECT_EQ(doc.GetText("n"), win::AnsiText("运营"));
}

// A hostile text only makes Parse fail. One that ran out of time leaves the
// document spent (every read empty); one that ran out of memory leaves null.
TEST(JsonDocument, HostileTextsOnlyMakeParseFail) {
  // The first text loops forever and hits the time-out, which leaves every read empty and the text
  // "". The second grows memory until it fails, which leaves "null". Each case must end within the
  // default time-out plus 1000 ms, and a later Parse must work again.
  const struct {
    const char* text;
    const char* left;
  } hostile[] = {
      {"(function(){for(;;);})()", ""},
      {"(function(){var a=[],s='x';while(s.length<(1<<20))s=s+s;for(;;)a.push(s+a.length);})()", "null"},
  };
  for (const auto& h : hostile) {
    SCOPED_TRACE(h.text);
    JsonDocument doc;
    const auto start = win::ScriptClockMs();
    EXPECT_FALSE(doc.Parse(h.text));
    EXPECT_LE(win::ScriptClockMs() - start, std::uint64_t(win::kScriptDefaultTimeoutMs) + 1000);
    EXPECT_EQ(doc.GetText("code"), "");
    EXPECT_EQ(doc.ToText(), h.left);
    EXPECT_TRUE(doc.Parse(R"({"code":1})"));
    EXPECT_EQ(doc.GetText("code"), "1");
  }
}

// The issue's measure for built-ins inside Parse: pushing megabyte strings
// in a loop ends within 11 s of the 10 s time-out.
TEST(JsonDocument, ParseOfAPushLoopEndsWithinElevenSeconds) {
  JsonDocument doc;
  const auto start = win::ScriptClockMs();
  // The catch resets the array after each failed allocation, so the loop never ends on its own;
  // only the time-out can stop it.
  EXPECT_FALSE(doc.Parse("(function(){var a=[];for(;;){try{a.push(new Array(1<<20).join('x'))}catch(e){a=[]}}})()"));
  EXPECT_LT(win::ScriptClockMs() - start, 11000u);
}

// The display's reads of an answer, in its order.
std::vector<std::string> DisplayReads(JsonDocument& doc) {
  // The same paths are read in the same order, including repeats, then Clear hands the document a
  // new engine for the caller.
  std::vector<std::string> texts;
  for (const char* path : {"code", "data.notice", "data.version", "data.update_data", "data.version",
                           "data.software_state", "data.software_state", "data.software_state", "data.static_data"})
    texts.push_back(doc.GetText(path));
  doc.Clear();
  return texts;
}

// An answer whose members are getters that loop, or that each take most of
// a time-out, holds the display for one time-out in all, not one per read.
TEST(JsonDocument, AnAnswerHasOneTimeBudgetForAllItsReads) {
  // Five getters that each busy-wait 4 s would take 20 s with a budget per read. The 11 s bound
  // holds only if all reads share one. Only "code" is read before the budget runs out, so the last
  // read is empty.
  const char* getters[] = {"for(;;);", "var t=Date.now(); while(Date.now()-t<4000); return 'slow';"};
  for (const char* body : getters) {
    SCOPED_TRACE(body);
    std::string answer = "{\"code\":1,\"data\":{";
    for (const char* member : {"notice", "version", "update_data", "software_state", "static_data"})
      answer += std::string("get ") + member + "(){" + body + "},";
    answer += "x:0}}";
    JsonDocument doc;
    const auto start = win::ScriptClockMs();
    ASSERT_TRUE(doc.Parse(answer));
    const std::vector<std::string> texts = DisplayReads(doc);
    EXPECT_LT(win::ScriptClockMs() - start, 11000u);
    EXPECT_EQ(texts.front(), "1");
    EXPECT_EQ(texts.back(), "");
    // Clear gave the spent document a fresh engine.
    EXPECT_EQ(doc.ToText(), "{}");
    doc.SetProperty("a", "b", false);
    EXPECT_EQ(doc.ToText(), R"({"a":"b"})");
  }
}

// An answer with a 50 MB string is more than the engine's memory cap holds: Parse
// fails, nothing leaks (the sanitizer build checks), and the next Parse works.
TEST(JsonDocument, AFiftyMegabyteAnswerFailsCleanly) {
  // 50u << 20 is 52,428,800 characters inside the notice string.
  JsonDocument doc;
  EXPECT_FALSE(doc.Parse(R"({"code":1,"data":{"notice":")" + std::string(50u << 20, 'x') + "\"}}"));
  EXPECT_EQ(doc.GetText("code"), "");
  EXPECT_TRUE(doc.Parse(kAnswer));
  EXPECT_EQ(doc.GetText("data.notice"), "Hello");
}

// The support script's JSON is the document's JSON: the script control has
// no JSON object of its own.
TEST(JsonSupportScript, WritesAndReadsJsonByItsOwnRules) {
  // Builds a script control by ProgID, sets its language to JavaScript and adds the support
  // script, converted from UTF-8 to UTF-16. eval returns each result as text.
  win::ComPtr<win::IDispatch> control;
  win::CreateObjectFromProgID(u"MSScriptControl.ScriptControl", control.Put());
  win::AutomationPut(control.Get(), u"Language", win::VARIANT(u"JavaScript"));
  win::AutomationCall(control.Get(), u"AddCode",
                      {win::VARIANT(win::WideFromMultiByte(win::CP_UTF8, kJsonSupportScript))});
  auto eval = [&](const std::u16string& source) {
    win::VARIANT result;
    win::AutomationCall(control.Get(), u"Eval", {win::VARIANT(source)}, &result);
    return win::VariantToText(result);
  };
  // The stringify function's source must not contain "native", which shows JSON comes from the
  // support script and not from the engine.
  ASSERT_EQ(eval(u"JSON.stringify.toString().indexOf('native')"), u"-1");

  const struct {
    std::u16string value, compact, indented;
  } cases[] = {
      {u"({a:1,b:'two',c:[1,null,undefined,function(){}],d:{e:true},f:undefined,g:NaN})",
       u"{\"a\":1,\"b\":\"two\",\"c\":[1,null,null,null],\"d\":{\"e\":true},\"g\":null}",
       u"{\n  \"a\": 1,\n  \"b\": \"two\",\n  \"c\": [\n    1,\n    null,\n    null,\n    null\n  ],\n"
       u"  \"d\": {\n    \"e\": true\n  },\n  \"g\": null\n}"},
      {u"['q\"uote','back\\\\slash','\\b\\t\\n\\f\\r','\\u0001\\u001f']",
       u"[\"q\\\"uote\",\"back\\\\slash\",\"\\b\\t\\n\\f\\r\",\"\\u0001\\u001f\"]",
       u"[\n  \"q\\\"uote\",\n  \"back\\\\slash\",\n  \"\\b\\t\\n\\f\\r\",\n  \"\\u0001\\u001f\"\n]"},
      {u"[new Date(Date.UTC(2026,11,11,9,5,3)), new Date(NaN)]", u"[\"2026-12-11T09:05:03Z\",null]",
       u"[\n  \"2026-12-11T09:05:03Z\",\n  null\n]"},
      {u"({'\\u670d':'\\u52a1',n:-0.5e-7,big:1e21})", u"{\"\u670d\":\"\u52a1\",\"n\":-5e-8,\"big\":1e+21}",
       u"{\n  \"\u670d\": \"\u52a1\",\n  \"n\": -5e-8,\n  \"big\": 1e+21\n}"},
      {u"[[],{},'',0,false]", u"[[],{},\"\",0,false]", u"[\n  [],\n  {},\n  \"\",\n  0,\n  false\n]"},
  };
  // Each value is checked three ways: compact, indented by 2, and round-tripped through parse. In
  // arrays, undefined and functions become null; in objects they are dropped; NaN becomes null.
  for (const auto& c : cases) {
    SCOPED_TRACE(win::MultiByteFromWide(win::CP_UTF8, c.value));
    EXPECT_EQ(eval(u"JSON.stringify(" + c.value + u")"), c.compact);
    EXPECT_EQ(eval(u"JSON.stringify(" + c.value + u",null,2)"), c.indented);
    EXPECT_EQ(eval(u"JSON.stringify(JSON.parse(JSON.stringify(" + c.value + u")))"), c.compact);
  }
  EXPECT_EQ(eval(u"JSON.stringify('\\u007f\\u2028\\ufeff')"), u"\"\\u007f\\u2028\\ufeff\"");
  // A reviver that returns undefined for "a" removes it from the parsed object.
  EXPECT_EQ(eval(u"JSON.stringify(JSON.parse('{\"a\":1,\"b\":2}',function(k,v){return k==='a'?undefined:v}))"),
            u"{\"b\":2}");
  // parse must reject script that is not JSON with a SyntaxError instead of evaluating it.
  EXPECT_EQ(eval(u"try{JSON.parse('alert(1)')}catch(e){e.name}"), u"SyntaxError");
  EXPECT_EQ(eval(u"({x:1}).toJSONString()"), u"{\"x\":1}");
  EXPECT_EQ(eval(u"get__count([1,2])"), u"2");
}

// Characters that the ANSI code page cannot hold leave as \u escapes, so
// JSON text loses nothing and parses back to the same strings.
TEST(JsonDocument, JsonTextEscapesWhatTheCodePageCannotHold) {
  const char* escaped = R"(\u0000\u001f\u007f\u0085\u009f\u00ad\u0600\u0604\u070f\u17b4\u17b5\u200c\u200f)"
                        R"(\u2028\u202f\u2060\u206f\ufeff\ufff0\uffff)";
  JsonDocument doc;
  ASSERT_TRUE(doc.Parse(std::string("{\"o\":{\"s\":\"") + escaped + "\"},\"d\":new Date(Date.UTC(2026,0,2,3,4,5))}"));
  const std::string object = std::string("{\"s\":\"") + escaped + "\"}";
  const std::string expected = "{\"o\":" + object + ",\"d\":\"2026-01-02T03:04:05Z\"}";
  EXPECT_EQ(doc.ToText(), expected);
  EXPECT_EQ(doc.GetText("o", true), object);
  EXPECT_EQ(doc.GetObject("o").ToText(), object);
  EXPECT_EQ(doc.GetText("o.s.charCodeAt(3)"), "133");

  JsonDocument copy;
  // Parsing the document's own text must give the same text and the same characters, showing the
  // escapes lose nothing.
  ASSERT_TRUE(copy.Parse(doc.ToText()));
  EXPECT_EQ(copy.ToText(), expected);
  EXPECT_EQ(copy.GetText("o.s.length"), "20");
  EXPECT_EQ(copy.GetText("o.s.charCodeAt(3)"), "133");
}

}  // namespace
}  // namespace lumbrix
