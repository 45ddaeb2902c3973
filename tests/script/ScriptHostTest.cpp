/*
 * Tests ScriptHost, which runs JScript. ExecuteStatement and AddCode load code into the engine,
 * Run calls a named function with string arguments, and Eval returns an expression's value as
 * text. Timeout, State, AllowUI and SitehWnd each read a setting and write it when given a value.
 * The tests also check that copies share one engine and that each instance adds one COM
 * initialisation. They check that ANSI text passes through unchanged and that a carried script
 * loads from a program made at build time.
 */
#include "script/ScriptHost.h"

#include <gtest/gtest.h>

#include "platform/automation/ScriptPrograms.h"
#include "platform/kernel/CodePage.h"
#include "script/carried/CarriedScripts.h"

namespace lumbrix {
namespace {

// A bad statement returns false instead of throwing, and the same host still accepts later
// statements. Running a function that was never defined gives an empty string.
TEST(ScriptHost, ExecuteStatementReportsSyntaxErrors) {
  ScriptHost host;
  EXPECT_FALSE(host.ExecuteStatement("function broken( {"));
  EXPECT_TRUE(host.ExecuteStatement("function twice(s){return s+s}"));
  EXPECT_EQ(host.Run("twice", {"ab"}), "abab");
  EXPECT_EQ(host.Run("undefinedFunction", {"x"}), "");
}

TEST(ScriptHost, RunStopsPassingAtTheFirstArgumentNotGiven) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement("function count(){return arguments.length+':'+arguments[0]}"));
  // Arguments are passed only up to the first nullopt, so "three" never reaches the script and
  // arguments.length is 1.
  EXPECT_EQ(host.Run("count", {"one", std::nullopt, "three"}), "1:one");
  EXPECT_EQ(host.Run("count", {"1", "2", "3", "4", "5", "6"}), "6:1");
  // With no arguments, arguments[0] is undefined, and string concatenation turns it into
  // "undefined".
  EXPECT_EQ(host.Run("count"), "0:undefined");
  EXPECT_EQ(host.Run("count", {"1", "2", "3", "4", "5", "6", "7"}), "6:1");  // six at most
}

// 0 and -1 both mean no limit; a positive value stops a longer script.
TEST(ScriptHost, TimeoutZeroMinusOneAndAPositiveValue) {
  const struct {
    int timeoutMs;
    const char* result;
  } cases[] = {{0, "done"}, {-1, "done"}, {50, ""}};
  // A new host for each case, so a script stopped by one limit cannot affect the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeoutMs);
    ScriptHost host;
    EXPECT_EQ(host.Timeout(c.timeoutMs), c.timeoutMs);
    // busy spins for about 300 ms of wall-clock time. A 50 ms limit stops it and Run returns "",
    // while 0 and -1 let it finish.
    ASSERT_TRUE(host.ExecuteStatement("function busy(){var t=Date.now(); while(Date.now()-t<300); return 'done'}"));
    EXPECT_EQ(host.Run("busy"), c.result);
    // The engine still evaluates after a run was cut short.
    EXPECT_EQ(host.Eval("6*7"), "42");
  }
}

// Timeout() with no argument returns -1, and each setter returns the value it was given.
TEST(ScriptHost, TimeoutWithoutArgumentWritesMinusOneAndTheOthersOnlyRead) {
  ScriptHost host;
  EXPECT_EQ(host.Timeout(), -1);
  EXPECT_EQ(host.Timeout(2500), 2500);
  EXPECT_EQ(host.State(), 0);
  EXPECT_EQ(host.State(1), 1);
  EXPECT_EQ(host.State(), 1);
  EXPECT_TRUE(host.AllowUI());
  EXPECT_FALSE(host.AllowUI(false));
  EXPECT_EQ(host.SitehWnd(), 0);
  EXPECT_EQ(host.SitehWnd(0x40010), 0x40010);
}

TEST(ScriptHost, LanguageKindsAndTheUnknownOne) {
  ScriptHost host;
  EXPECT_EQ(host.Language(2), "JScript");
  // Every kind number gives "JScript", so no value switches engines.
  EXPECT_EQ(host.Language(1), "JScript");  // there is no VBScript engine to switch to
  EXPECT_EQ(host.Language(0), "JScript");
}

TEST(ScriptHost, ChineseTextCrossesTheEngineIntact) {
  ScriptHost host;
  const std::string notice = win::AnsiText("服务器连接失败！");
  ASSERT_TRUE(host.ExecuteStatement("function echo(s){return s+'|'+s.length}"));
  // The script sees 8 characters, not the byte count of the ANSI text, so the text is converted to
  // characters on the way in and back to ANSI on the way out.
  EXPECT_EQ(host.Run("echo", {notice}), notice + "|8");
  EXPECT_EQ(host.Eval("'\\u670d\\u52a1'"), win::AnsiText("服务"));
}

TEST(ScriptHost, CopiesShareTheEngineAndResetEmptiesIt) {
  ScriptHost host;
  host.AddCode("var shared=7");
  ScriptHost copy(host);
  EXPECT_EQ(copy.Eval("shared"), "7");
  EXPECT_EQ(copy.EngineObject().Get(), host.EngineObject().Get());
  // Reset through the copy clears the global that was defined through the original, because both
  // use one engine.
  copy.Reset();
  EXPECT_EQ(host.Eval("typeof shared"), "undefined");
}

TEST(ScriptHost, EachInstanceHoldsOneComInitialisation) {
  const unsigned before = win::ComInitializationDepth();
  {
    ScriptHost host;
    ScriptHost copy(host);
    // Two instances, host and copy, give a depth two above the starting count; it drops back once
    // both are destroyed.
    EXPECT_EQ(win::ComInitializationDepth(), before + 2);
  }
  EXPECT_EQ(win::ComInitializationDepth(), before);
}

// The carried cipher script runs from the bytecode the build made; a host
// that loads it gets exactly what the script's text computes.
TEST(ScriptHost, TheCarriedScriptRunsFromItsBuildTimeBytecode) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement(kAuthCodeScript));
  // Provided means the host used a program made at build time for this exact text, not one
  // compiled from the text when it ran.
  EXPECT_EQ(win::ScriptProgramOriginOf(win::WideFromMultiByte(win::CP_ACP, kAuthCodeScript)),
            win::ScriptProgramOrigin::Provided);
  EXPECT_EQ(host.Run("md5", {"abc"}), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(host.Run("base64_encode", {"Lumbrix"}), "THVtYnJpeA==");
  // The cipher text is not compared to a fixed value; decoding it with the same key must return
  // the plain text.
  const std::string cipher = host.Run("uc_authcode", {"plain text", "ENCODE", "key", "0"});
  EXPECT_EQ(host.Run("uc_authcode", {cipher, "DECODE", "key", "0"}), "plain text");
}

}  // namespace
}  // namespace lumbrix
