/*
 * Tests the script control object, reached only through AutomationCall, AutomationPut and
 * AutomationGet by member name. The fixture creates a fresh control per test and sets its Language
 * to JScript in SetUp, because calls made before a language is set fail. The tests cover four
 * areas. The first is the kind of VARIANT that Eval gives back and the last-error record, which a
 * failed call sets and a successful one clears. The second is the kept-bytecode store for long
 * program texts in ScriptPrograms. The third is the Timeout deadline and the memory cap, which
 * must stop endless loops and long-running built-ins. The fourth is that the same engine still
 * evaluates afterwards.
 */
#include "platform/automation/ScriptControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/automation/ScriptPrograms.h"
#include "platform/kernel/Clock.h"

namespace win {
namespace {

// SetUp's order matters: the control must exist and have its language set before any helper below
// is used.
class ScriptControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateObjectFromProgID(u"MSScriptControl.ScriptControl", control_.Put()), S_OK);
    ASSERT_EQ(AutomationPut(control_.Get(), u"Language", VARIANT(u"JScript")), S_OK);
  }

  // The HRESULT is dropped here, so callers that care check GetLastAutomationError or the returned
  // value.
  VARIANT Eval(const char16_t* expression) {
    VARIANT result;
    AutomationCall(control_.Get(), u"Eval", {VARIANT(expression)}, &result);
    return result;
  }

  // A failed read is recorded with EXPECT, so the test goes on and compares whatever value came
  // back.
  VARIANT Property(const char16_t* name) {
    VARIANT value;
    EXPECT_EQ(AutomationGet(control_.Get(), name, &value), S_OK);
    return value;
  }

  // ASSERT inside a void helper returns only from the helper, so the calling test keeps running
  // after a failure.
  void AddRun(const char16_t* code) { ASSERT_EQ(AutomationCall(control_.Get(), u"AddCode", {VARIANT(code)}), S_OK); }

  ComPtr<IDispatch> control_;
};

// Both ProgIDs are accepted, and the second matches in any case. Any other ProgID gives
// CO_E_CLASSSTRING and leaves the pointer empty.
TEST(ScriptControlCreation, KnowsItsTwoProgIDsOnly) {
  for (const char16_t* progId : {u"MSScriptControl.ScriptControl", u"ScriptControl", u"scriptcontrol"}) {
    ComPtr<IDispatch> object;
    EXPECT_EQ(CreateObjectFromProgID(progId, object.Put()), S_OK);
    EXPECT_TRUE(object);
  }
  ComPtr<IDispatch> object;
  EXPECT_EQ(CreateObjectFromProgID(u"Scripting.FileSystemObject", object.Put()), CO_E_CLASSSTRING);
  EXPECT_FALSE(object);
}

TEST(ScriptControlCreation, CallsBeforeALanguageIsSetFail) {
  ComPtr<IDispatch> control;
  CreateObjectFromProgID(u"ScriptControl", control.Put());
  // The same E_UNEXPECTED is both returned and recorded as the last automation error.
  EXPECT_EQ(AutomationCall(control.Get(), u"Eval", {VARIANT(u"1")}), E_UNEXPECTED);
  EXPECT_EQ(GetLastAutomationError().scode, E_UNEXPECTED);
}

TEST_F(ScriptControlTest, LanguageAcceptsOnlyTheJavaScriptNames) {
  EXPECT_EQ(AutomationPut(control_.Get(), u"Language", VARIANT(u"JavaScript")), S_OK);
  EXPECT_EQ(Property(u"Language"), VARIANT(u"JavaScript"));
  // A name that is refused leaves the language that was set before in place.
  EXPECT_TRUE(FAILED(AutomationPut(control_.Get(), u"Language", VARIANT(u"vbs"))));
  EXPECT_EQ(Property(u"Language"), VARIANT(u"JavaScript"));
}

TEST_F(ScriptControlTest, EvalGivesTheCompletionValueInItsKind) {
  struct Case {
    const char16_t* source;
    VARIANT expected;
  };
  // Whole numbers come back as int32 and others as double. Arrays and objects become their
  // JavaScript toString text, and both undefined and null become an empty VARIANT. The escaped
  // surrogate pair has length 2, so strings are kept as UTF-16 units, and a character outside the
  // BMP survives the round trip whole.
  const Case cases[] = {
      {u"1+2", VARIANT(std::int32_t(3))},
      {u"0.5*3", VARIANT(1.5)},
      {u"'a'+'b'", VARIANT(u"ab")},
      {u"1<2", VARIANT(true)},
      {u"var x=1; x+=41; x", VARIANT(std::int32_t(42))},
      {u"var s=''; for (var k in {a:1,b:2}) {s=s+k+',';}", VARIANT(u"a,b,")},
      {u"undefined", VARIANT()},
      {u"null", VARIANT()},
      {u"[1,2,3]", VARIANT(u"1,2,3")},
      {u"({})", VARIANT(u"[object Object]")},
      {u"'服务器'", VARIANT(u"服务器")},
      {u"'\\ud83d\\ude00'.length", VARIANT(std::int32_t(2))},
      {u"'\U0001F600'", VARIANT(u"\U0001F600")},
  };
  for (const auto& c : cases) {
    // The trace text narrows each UTF-16 unit to one char, so only ASCII sources read correctly in
    // failure output.
    SCOPED_TRACE(std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source)));
    EXPECT_EQ(Eval(c.source), c.expected);
    EXPECT_EQ(GetLastAutomationError().scode, S_OK);
  }
}

TEST_F(ScriptControlTest, AddCodeDefinesGlobalsAndRunCallsThemWithArguments) {
  ASSERT_EQ(AutomationCall(control_.Get(), u"AddCode", {VARIANT(u"function join(a,b,c){return a+'|'+b+'|'+c}")}), S_OK);
  VARIANT result;
  ASSERT_EQ(
      AutomationCall(control_.Get(), u"Run", {VARIANT(u"join"), VARIANT(u"x"), VARIANT(std::int32_t(7))}, &result),
      S_OK);
  // Run passes only two arguments, so c is undefined and the number 7 is joined as text:
  // "x|7|undefined".
  EXPECT_EQ(result, VARIANT(u"x|7|undefined"));
  // An unknown function name fails as a script exception and leaves result empty.
  EXPECT_EQ(AutomationCall(control_.Get(), u"Run", {VARIANT(u"missing")}, &result), DISP_E_EXCEPTION);
  EXPECT_TRUE(result.IsEmpty());
}

TEST_F(ScriptControlTest, AFailedCallRecordsTheErrorAndASuccessClearsIt) {
  // The unfinished function text is a syntax error, and its description names SyntaxError.
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(u"function (")}), DISP_E_EXCEPTION);
  EXPECT_EQ(GetLastAutomationError().scode, DISP_E_EXCEPTION);
  EXPECT_NE(GetLastAutomationError().description.find(u"SyntaxError"), std::u16string::npos);
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(u"var ok=1")}), S_OK);
  EXPECT_EQ(GetLastAutomationError().scode, S_OK);
  EXPECT_EQ(AutomationCall(control_.Get(), u"Nope", {VARIANT(u"")}), DISP_E_UNKNOWNNAME);
}

// Large programs are loaded from bytecode after their first compilation;
// a later engine must see exactly what the first one saw.
TEST(ScriptControlPrograms, ALargeProgramBehavesTheSameInEveryEngine) {
  // The 2000-character comment makes the text long enough to be kept. Because loaded counts up
  // from any existing value, a 2 or 3 in a later engine would show that globals carried over
  // between engines.
  std::u16string program = u"var loaded = (loaded || 0) + 1; function answer(x) { return x * 2; }";
  program += u"/*" + std::u16string(2000, u'.') + u"*/";
  // Engine 0 compiles the text, and engines 1 and 2 exercise the kept bytecode.
  for (int engine = 0; engine < 3; ++engine) {
    ComPtr<IDispatch> control;
    CreateObjectFromProgID(u"ScriptControl", control.Put());
    AutomationPut(control.Get(), u"Language", VARIANT(u"JScript"));
    ASSERT_EQ(AutomationCall(control.Get(), u"ExecuteStatement", {VARIANT(program)}), S_OK);
    VARIANT result;
    AutomationCall(control.Get(), u"Run", {VARIANT(u"answer"), VARIANT(std::int32_t(21))}, &result);
    EXPECT_EQ(result, VARIANT(std::int32_t(42)));
    AutomationCall(control.Get(), u"Eval", {VARIANT(u"loaded")}, &result);
    EXPECT_EQ(result, VARIANT(std::int32_t(1)));
    // Adding " }" makes a different, broken text, which must fail as a syntax error rather than
    // run the kept program.
    EXPECT_EQ(AutomationCall(control.Get(), u"ExecuteStatement", {VARIANT(program + u" }")}), DISP_E_EXCEPTION);
  }
}

// Bytecode made ahead (at build time) is loaded instead of compiling the
// text; bytecode of another engine build is refused, and bytecode that does
// not load makes the engine compile the text: the program behaves the same.
TEST(ScriptControlPrograms, BytecodeMadeAheadLoadsAndBadBytecodeFallsBackToTheText) {
  // Replaces the first character after the 8-character "duktape " prefix in the tag, so the tag
  // names another build.
  const auto otherBuild = [](std::string bytecode) {
    bytecode[bytecode.find("duktape ") + 8] = '9';
    return bytecode;
  };
  // Keeps the bytecode up to and including its first newline, that is, only the tag line.
  const auto tagOnly = [](const std::string& bytecode) { return bytecode.substr(0, bytecode.find('\n') + 1); };
  const struct Case {
    const char* name;
    std::size_t padding;  // characters of comment: short texts are never kept
    std::function<std::string(const std::string&)> offered;
    bool accepted;
    ScriptProgramOrigin originAfterRun;
  } cases[] = {
      {"made by this build", 2000, [](const std::string& b) { return b; }, true, ScriptProgramOrigin::Provided},
      {"made by another build", 2000, otherBuild, false, ScriptProgramOrigin::CompiledHere},
      {"tagged, not bytecode", 2000, [&](const std::string& b) { return tagOnly(b) + "not bytecode"; }, true,
       ScriptProgramOrigin::CompiledHere},
      {"the tag alone", 2000, tagOnly, false, ScriptProgramOrigin::CompiledHere},
      {"a short text", 10, [](const std::string& b) { return b; }, false, ScriptProgramOrigin::None},
  };
  // Each case pads with a different letter ('a', 'b', and so on), so every program text is
  // distinct and nothing kept by an earlier case applies.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string program = u"var runs = (runs || 0) + 1; function answer(x) { return x * 2; }";
    program += u"/*" + std::u16string(c.padding, char16_t(u'a' + index++)) + u"*/";
    // Each case builds the bytecode first, then offers a possibly altered copy, then runs two
    // engines, checking the origin after each run. "Tagged, not bytecode" is accepted yet still
    // ends as CompiledHere, and the short text ends as None because it is never kept.
    const std::string made = CompileScriptProgram(program);
    ASSERT_FALSE(made.empty());
    // The return value says only whether the offered bytes were taken, not whether they will load.
    EXPECT_EQ(ProvideScriptProgram(program, c.offered(made)), c.accepted);
    for (int engine = 0; engine < 2; ++engine) {
      ComPtr<IDispatch> control;
      CreateObjectFromProgID(u"ScriptControl", control.Put());
      AutomationPut(control.Get(), u"Language", VARIANT(u"JScript"));
      ASSERT_EQ(AutomationCall(control.Get(), u"ExecuteStatement", {VARIANT(program)}), S_OK);
      VARIANT result;
      AutomationCall(control.Get(), u"Run", {VARIANT(u"answer"), VARIANT(std::int32_t(21))}, &result);
      EXPECT_EQ(result, VARIANT(std::int32_t(42)));
      AutomationCall(control.Get(), u"Eval", {VARIANT(u"runs")}, &result);
      EXPECT_EQ(result, VARIANT(std::int32_t(1)));
      EXPECT_EQ(ScriptProgramOriginOf(program), c.originAfterRun);
    }
  }
  // A text that does not compile yields an empty string.
  EXPECT_EQ(CompileScriptProgram(u"function broken( {"), "");
}

// A program loaded from bytecode runs under the same deadline as one
// compiled from its text.
TEST(ScriptControlPrograms, AKeptProgramStillStopsAtTheTimeout) {
  // The padding makes the endless loop long enough to be kept, so the second engine runs it from
  // bytecode.
  std::u16string endless = u"for (;;) {}";
  endless += u"/*" + std::u16string(2000, u'z') + u"*/";
  for (int engine = 0; engine < 2; ++engine) {
    ComPtr<IDispatch> control;
    CreateObjectFromProgID(u"ScriptControl", control.Put());
    AutomationPut(control.Get(), u"Language", VARIANT(u"JScript"));
    AutomationPut(control.Get(), u"Timeout", VARIANT(std::int32_t(200)));
    const auto start = std::chrono::steady_clock::now();
    // A 200 ms time-out measured against a 5 s limit leaves wide room for slow machines.
    EXPECT_EQ(AutomationCall(control.Get(), u"ExecuteStatement", {VARIANT(endless)}), E_ABORT) << engine;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << engine;
  }
  // The program that was kept reports CompiledHere.
  EXPECT_EQ(ScriptProgramOriginOf(endless), ScriptProgramOrigin::CompiledHere);
}

TEST_F(ScriptControlTest, ResetGivesAFreshEngine) {
  Eval(u"var kept=5");
  EXPECT_EQ(Eval(u"kept"), VARIANT(std::int32_t(5)));
  // Reset drops every global defined before it, so kept is undefined afterwards.
  ASSERT_EQ(AutomationCall(control_.Get(), u"Reset", {}), S_OK);
  EXPECT_EQ(Eval(u"typeof kept"), VARIANT(u"undefined"));
}

TEST_F(ScriptControlTest, PropertiesAreStoredAndReadBack) {
  // Before any write, Timeout holds kScriptDefaultTimeoutMs and AllowUI is true. Writing -1 is
  // accepted, while -5 is refused with E_INVALIDARG.
  EXPECT_EQ(Property(u"Timeout"), VARIANT(kScriptDefaultTimeoutMs));
  EXPECT_EQ(Property(u"AllowUI"), VARIANT(true));
  ASSERT_EQ(AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(-1))), S_OK);
  EXPECT_EQ(Property(u"Timeout"), VARIANT(std::int32_t(-1)));
  EXPECT_EQ(AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(-5))), E_INVALIDARG);
  ASSERT_EQ(AutomationPut(control_.Get(), u"State", VARIANT(std::int32_t(1))), S_OK);
  ASSERT_EQ(AutomationPut(control_.Get(), u"AllowUI", VARIANT(false)), S_OK);
  // SitehWnd is stored and read back as the plain number given.
  ASSERT_EQ(AutomationPut(control_.Get(), u"SitehWnd", VARIANT(std::int32_t(0x1234))), S_OK);
  EXPECT_EQ(Property(u"State"), VARIANT(std::int32_t(1)));
  EXPECT_EQ(Property(u"AllowUI"), VARIANT(false));
  EXPECT_EQ(Property(u"SitehWnd"), VARIANT(std::int32_t(0x1234)));
}

TEST_F(ScriptControlTest, AnEndlessScriptStopsAtTheTimeoutAndTheEngineGoesOn) {
  AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(200)));
  // The three cases are a bare loop, a loop that catches around an inner loop, and a recursion
  // through finally. All must end with E_ABORT, so the stop cannot be swallowed by catch or
  // escaped through finally.
  const char16_t* hostile[] = {
      u"for(;;);",
      u"for(;;){try{for(;;);}catch(e){}}",
      u"(function f(){try{for(;;);}finally{f()}})()",
  };
  for (const char16_t* source : hostile) {
    const auto start = GetTickCount64();
    EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(source)}), E_ABORT);
    EXPECT_LT(GetTickCount64() - start, 5000u);
    // After each stop, the same control still evaluates.
    EXPECT_EQ(Eval(u"6*7"), VARIANT(std::int32_t(42)));
  }
}

// A script that runs for about 300 ms: finished under 0 and -1 (no limit) and
// under a long time-out, stopped under a short one; the engine goes on.
TEST_F(ScriptControlTest, TimeoutZeroAndMinusOneMeanNoLimit) {
  const struct {
    std::int32_t timeoutMs;
    HRESULT expected;
  } cases[] = {{0, S_OK}, {-1, S_OK}, {5000, S_OK}, {50, E_ABORT}};
  const VARIANT busy(u"var t=Date.now(); while(Date.now()-t<300); 'done'");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeoutMs);
    ASSERT_EQ(AutomationPut(control_.Get(), u"Timeout", VARIANT(c.timeoutMs)), S_OK);
    EXPECT_EQ(Property(u"Timeout"), VARIANT(c.timeoutMs));
    VARIANT result;
    EXPECT_EQ(AutomationCall(control_.Get(), u"Eval", {busy}, &result), c.expected);
    // An aborted Eval leaves its result empty.
    EXPECT_EQ(result, c.expected == S_OK ? VARIANT(u"done") : VARIANT());
    EXPECT_EQ(Eval(u"6*7"), VARIANT(std::int32_t(42)));
  }
}

// Built-ins that run long within one instruction stop at the deadline too:
// once it has passed, allocations fail and the next instruction ends the call.
TEST_F(ScriptControlTest, BuiltInsCannotRunPastTheDeadline) {
  AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(1000)));
  // The cases are joins of huge arrays, endless pushes of 1 MiB strings, indexOf on a string of
  // about 16M characters, an endless loop inside toString, and a backtracking regular expression.
  // Each one catches errors and loops, so it can end only by the deadline.
  const char16_t* hostile[] = {
      u"for(var i=0;i<60;i++){try{new Array(1<<22).join('')}catch(e){}}",
      u"var a=[]; for(;;){try{a.push(new Array(1<<20).join('x'))}catch(e){a=[]}}",
      u"var s=new Array(1<<24).join('x'); for(;;){try{s.indexOf('y')}catch(e){}}",
      u"for(;;){try{({toString:function(){for(;;);}})+''}catch(e){}}",
      u"var r=/(a*)*b/, s=new Array(40).join('a'); for(;;){try{r.test(s)}catch(e){}}",
  };
  for (const char16_t* source : hostile) {
    SCOPED_TRACE(std::string(source, source + std::char_traits<char16_t>::length(source)));
    const auto start = ScriptClockMs();
    EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(source)}), E_ABORT);
    EXPECT_LT(ScriptClockMs() - start, 2000u);
    EXPECT_EQ(Eval(u"6*7"), VARIANT(std::int32_t(42)));
  }
}

// The issue's own measure: a join loop ends within 11 s of a 10 s deadline.
TEST_F(ScriptControlTest, AJoinLoopEndsWithinElevenSecondsOfATenSecondDeadline) {
  AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(10000)));
  const auto start = ScriptClockMs();
  // Each pass joins 60 arrays of 1<<20 elements and the outer loop never ends, so only the 10 s
  // deadline stops it.
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement",
                           {VARIANT(u"for(;;){for(var i=0;i<60;i++) new Array(1<<20).join('');}")}),
            E_ABORT);
  EXPECT_LT(ScriptClockMs() - start, 11000u);
}

// Deadlines are real time: a virtual clock that stands still cannot keep a
// script running.
TEST_F(ScriptControlTest, TheDeadlineHoldsOnAVirtualClock) {
  // While the virtual clock is in scope it stands still, yet the 200 ms deadline still ends the
  // loop.
  ScopedVirtualClock virtualTime;
  AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(200)));
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(u"for(;;);")}), E_ABORT);
}

TEST_F(ScriptControlTest, TheEngineHasNoJsonOfItsOwn) {
  // No JSON object, no Date.prototype.toJSON and no Duktape global are visible to scripts.
  EXPECT_EQ(Eval(u"typeof JSON"), VARIANT(u"undefined"));
  EXPECT_EQ(Eval(u"typeof Date.prototype.toJSON"), VARIANT(u"undefined"));
  EXPECT_EQ(Eval(u"typeof Duktape"), VARIANT(u"undefined"));
}

// Texts too large for the memory cap fail the call, as source and as an
// argument; nothing is left behind (the sanitizer build checks for leaks)
// and the engine goes on.
TEST_F(ScriptControlTest, TextsPastTheMemoryCapFailTheCall) {
  // The literal holds cap + 1 MiB characters, which is more than the cap even at one byte per
  // character.
  const VARIANT huge(u"'" + std::u16string(kScriptMemoryCapBytes + (1u << 20), u'x') + u"'");
  EXPECT_EQ(AutomationCall(control_.Get(), u"Eval", {huge}), E_OUTOFMEMORY);
  AddRun(u"function echo(s){return s.length}");
  EXPECT_EQ(AutomationCall(control_.Get(), u"Run", {VARIANT(u"echo"), huge}), E_OUTOFMEMORY);
  EXPECT_EQ(Eval(u"'still'+' here'"), VARIANT(u"still here"));
}

TEST_F(ScriptControlTest, RunningPastTheMemoryCapFailsTheCallNotTheProcess) {
  // With no time limit, only the memory cap can end these two scripts.
  AutomationPut(control_.Get(), u"Timeout", VARIANT(std::int32_t(-1)));
  // The first doubles a string to 2^20 characters and then pushes distinct copies forever. The
  // second doubles a string forever.
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement",
                           {VARIANT(u"var a=[], s='x'; while(s.length<(1<<20)) s=s+s; for(;;) a.push(s+a.length);")}),
            E_OUTOFMEMORY);
  EXPECT_EQ(AutomationCall(control_.Get(), u"ExecuteStatement", {VARIANT(u"var s='x'; for(;;) s=s+s;")}),
            E_OUTOFMEMORY);
  EXPECT_EQ(Eval(u"'still'+' here'"), VARIANT(u"still here"));
}

}  // namespace
}  // namespace win
