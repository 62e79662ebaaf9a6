/*
 * Checks the class and function log printers by capturing what reaches the engine log and
 * comparing level and text. A class printer holds the name, colour and on/off switch. It hands out
 * function printers by function name, and these write under the class's prefix and obey its
 * switch. Function printers are held by reference, so the class printer has to outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Nimbrel/Util/LogPrinter/LogPrinter.h"
#include "support/TestWorld.h"

using Velmora::Util::FuncLogPrinter;
using Velmora::Util::LogClassPrinter;
using engine::LogType;
using testing_support::LogCapture;

// The hash is added only when the text does not start with one. Existing hashes are neither
// removed nor merged, so "##1" keeps both.
TEST(LogClassPrinter, ColourGetsOneLeadingHashSign) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {{"2266bb", "#2266bb"}, {"#FF0000", "#FF0000"}, {"", "#"}, {"##1", "##1"}};
    for (const auto& c : cases) {
        LogClassPrinter printer("CheatMetaData", c.given);
        EXPECT_EQ(printer.ColorHex(), c.kept) << c.given;
        EXPECT_EQ(printer.ClassName(), "CheatMetaData");
        EXPECT_TRUE(printer.Enable());
    }
}

// Table of calls against the exact line expected. Begin, End, Stop, Proc, Call and Callback put a
// keyword after the prefix and join further parts with " | ", while Log, Warning and Error write
// the text alone.
TEST(LogClassPrinter, EveryFormWritesItsLineAtItsLevel) {
    LogClassPrinter printer("TimeUtil", "#FF0000");
    FuncLogPrinter& load = printer.GetFuncPrinter("Load");
    const struct {
        // Deferred as a callable so that the write happens inside the loop, after that row's own
        // LogCapture exists. The lambdas capture by reference, so printer and load must stay alive
        // until the loop ends.
        std::function<void()> write;
        LogType type;
        const char* line;
    } cases[] = {
        {[&] { printer.Log("Parse", "abc"); }, LogType::Log, "[Velmora.TimeUtil.Parse] abc"},
        {[&] { printer.Warning("Parse", "abc"); }, LogType::Warning, "[Velmora.TimeUtil.Parse] abc"},
        {[&] { printer.Error("Parse", ""); }, LogType::Error, "[Velmora.TimeUtil.Parse] "},
        {[&] { load.Begin(); }, LogType::Log, "[Velmora.TimeUtil.Load] BEGIN"},
        {[&] { load.Begin(""); }, LogType::Log, "[Velmora.TimeUtil.Load] BEGIN"},
        {[&] { load.End("done"); }, LogType::Log, "[Velmora.TimeUtil.Load] END | done"},
        {[&] { load.Stop(); }, LogType::Log, "[Velmora.TimeUtil.Load] STOP"},
        {[&] { load.Proc("3 of 4"); }, LogType::Log, "[Velmora.TimeUtil.Load] PROC | 3 of 4"},
        {[&] { load.Call("Parse", "abc"); }, LogType::Log, "[Velmora.TimeUtil.Load] CALL | Parse | abc"},
        {[&] { load.Call("Parse"); }, LogType::Log, "[Velmora.TimeUtil.Load] CALL | Parse"},
        {[&] { load.Callback("OnDone", "ok"); }, LogType::Log, "[Velmora.TimeUtil.Load] CALLBACK | OnDone | ok"},
        {[&] { load.Log("plain"); }, LogType::Log, "[Velmora.TimeUtil.Load] plain"},
        {[&] { load.Warning("careful"); }, LogType::Warning, "[Velmora.TimeUtil.Load] careful"},
        {[&] { load.Error("무너짐"); }, LogType::Error, "[Velmora.TimeUtil.Load] 무너짐"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        c.write();
        // A fatal check, because the next two lines index element 0 and would read past the end of
        // an empty list.
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_EQ(log.lines()[0].type, c.type) << c.line;
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

TEST(LogClassPrinter, SwitchedOffSilencesItselfAndItsFunctionPrinters) {
    LogClassPrinter printer("CheatMetaData", "2266bb");
    // Obtained before the switch is turned off, so a flag copied once at creation and never
    // updated would fail this test.
    FuncLogPrinter& save = printer.GetFuncPrinter("SaveMetaData");
    printer.SetEnable(false);
    {
        // The inner block ends this capture before the second one below is created, so the two do
        // not overlap. Errors are silenced just like plain lines.
        LogCapture log;
        printer.Log("A", "x");
        printer.Warning("A", "x");
        printer.Error("A", "x");
        save.Begin();
        save.Call("Write", "x");
        save.Warning("x");
        save.Error("x");
        EXPECT_TRUE(log.lines().empty());
    }
    printer.SetEnable(true);
    LogCapture log;
    // The same function printer works again without being fetched anew.
    save.Error("back");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "[Velmora.CheatMetaData.SaveMetaData] back");
}

TEST(LogClassPrinter, SameFunctionNameGivesTheSamePrinter) {
    LogClassPrinter printer("TimeUtil", "#FF0000");
    FuncLogPrinter& a = printer.GetFuncPrinter("Load");
    FuncLogPrinter& b = printer.GetFuncPrinter("Save");
    // "Load" is asked for again after "Save" was added, so a printer handed out earlier has to
    // keep its address when more are created.
    EXPECT_EQ(&a, &printer.GetFuncPrinter("Load"));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.FuncName(), "Load");
    EXPECT_EQ(b.FuncName(), "Save");
}

TEST(FuncLogPrinter, WithoutParentWritesNothing) {
    // A null parent is legal: with no class printer to supply prefix and switch, every call made
    // here is silently dropped.
    FuncLogPrinter orphan(nullptr, "Load");
    LogCapture log;
    orphan.Begin("x");
    orphan.Callback("Cb");
    orphan.Log("x");
    orphan.Warning("x");
    orphan.Error("x");
    EXPECT_TRUE(log.lines().empty());
}
