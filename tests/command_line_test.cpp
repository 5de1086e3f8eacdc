/*
 * Feeds argument lists to the command-line parser and checks the request or the error that comes
 * back. Accepted lines go through Parsed, which reports the parser's error if there is no request;
 * refused lines call ParseCommandLine directly and look for a part of the message. The lists hold
 * no program name, so the first entry is already an option or a file.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenok {
namespace {

using Args = std::vector<std::string>;

ReportRequest Parsed(const Args& args) {
  ParsedCommandLine parsed = ParseCommandLine(args);
  EXPECT_TRUE(parsed.request.has_value()) << parsed.error;
  // Falls back to a default request, since value() would throw on a refused line and end the test
  // before its other checks.
  return parsed.request.value_or(ReportRequest{});
}

TEST(CommandLine, DefaultsAreTheDesktopProgramsButForTheEndings) {
  const ReportRequest request = Parsed({"a.c", "b.java"});
  EXPECT_EQ(request.action, ReportRequest::Action::kReport);
  EXPECT_EQ(request.files, (Args{"a.c", "b.java"}));
  EXPECT_EQ(request.options.Out, OutputTarget::TEXT);
  EXPECT_EQ(request.options.Tab, 2);
  EXPECT_EQ(request.options.Ifdef, "WIN32");
  // The C and C++ sources and headers, with their dot.
  EXPECT_EQ(request.options.C, (Args{".C", ".H", ".CC", ".CPP", ".CXX", ".HH", ".HPP", ".HXX"}));
  EXPECT_EQ(request.options.JAVA, (Args{".JAVA"}));
  EXPECT_FALSE(request.options.Frame || request.options.Comment || request.options.LSort);
  // Empty means that the option was not given. It cannot be confused with an empty value, because
  // --encoding= and --output= are refused.
  EXPECT_EQ(request.encoding, "");
  EXPECT_EQ(request.output_dir, "");
  EXPECT_FALSE(request.lf_line_ends);
  EXPECT_EQ(request.jobs, 0u);  // the number of processors
  // Unlike the desktop programs, the precise analysis.
  EXPECT_EQ(request.options.Analysis, AnalysisKind::kPrecise);
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
  // Mixes both forms, such as "--target wwwx" and "--tab=4", with a file between the options.
  // After "--" everything is a file, so the first --sort sets LSort and the second ends up in
  // files.
  const ReportRequest request =
      Parsed({"--target", "wwwx", "a.c", "--frame", "--comment", "--sort", "--ifdef", "DEBUG",
              "--tab=4", "--encoding", "CP932", "--c-ext=c,h,", "--java-ext", "jav", "--output",
              "out dir", "--", "--sort"});
  EXPECT_EQ(request.options.Out, OutputTarget::WWWX);
  EXPECT_TRUE(request.options.Frame && request.options.Comment && request.options.LSort);
  EXPECT_EQ(request.options.Ifdef, "DEBUG");
  EXPECT_EQ(request.options.Tab, 4);
  EXPECT_EQ(request.encoding, "CP932");
  // Upper-cased as the extension dialog stores them; the empty entry stays.
  EXPECT_EQ(request.options.C, (Args{"C", "H", ""}));
  // Only the case changes: jav becomes JAV without a dot, although the default lists hold their
  // extensions with one.
  EXPECT_EQ(request.options.JAVA, (Args{"JAV"}));
  EXPECT_EQ(request.output_dir, "out dir");
  EXPECT_EQ(request.files, (Args{"a.c", "--sort"}));

  for (const auto& [name, target] :
       std::vector<std::pair<std::string, OutputTarget>>{{"text", OutputTarget::TEXT},
                                                         {"clip", OutputTarget::CLIP},
                                                         {"www", OutputTarget::WWW}}) {
    EXPECT_EQ(Parsed({"--target=" + name, "a.c"}).options.Out, target);
  }
  // 0 is the lowest tab accepted and must not be taken for a missing value, which would give the
  // default 2.
  EXPECT_EQ(Parsed({"--tab", "0", "a.c"}).options.Tab, 0);
  // An empty --ifdef is allowed and replaces the default WIN32, where an empty --output or
  // --encoding is an error.
  EXPECT_EQ(Parsed({"--ifdef=", "a.c"}).options.Ifdef, "");
  EXPECT_EQ(Parsed({"-", "a.c"}).files, (Args{"-", "a.c"}));
}

TEST(CommandLine, ShortFormsStandardInputAndTrimmedLists) {
  const ReportRequest request = Parsed(
      {"-t", "www", "-o", "out", "-", "--lang", "java", "--name=A.java", "--c-ext", " c , h"});
  EXPECT_EQ(request.options.Out, OutputTarget::WWW);
  EXPECT_EQ(request.output_dir, "out");
  EXPECT_EQ(request.files, (Args{"-"}));
  EXPECT_TRUE(request.stdin_java);
  EXPECT_EQ(request.stdin_name, "A.java");
  EXPECT_EQ(request.options.C, (Args{"C", "H"}));
  // A short option's value may be joined to it: the rest of the argument after the letter is the
  // value, so -odir means the folder dir.
  EXPECT_EQ(Parsed({"-tclip", "-odir", "a.c"}).options.Out, OutputTarget::CLIP);
  EXPECT_EQ(Parsed({"-odir", "a.c"}).output_dir, "dir");
  EXPECT_EQ(Parsed({"-"}).stdin_name, "-");
  EXPECT_FALSE(Parsed({"--lang=c", "-"}).stdin_java);
  EXPECT_EQ(Parsed({"-h"}).action, ReportRequest::Action::kHelp);
  EXPECT_EQ(Parsed({"a.c", "-V"}).action, ReportRequest::Action::kVersion);
}

TEST(CommandLine, LineEndsAndJobs) {
  EXPECT_TRUE(Parsed({"--line-ends", "lf", "a.c"}).lf_line_ends);
  // When an option is repeated the last one wins, so crlf undoes the lf before it.
  EXPECT_FALSE(Parsed({"--line-ends=lf", "--line-ends=crlf", "a.c"}).lf_line_ends);
  for (const Args& jobs : {Args{"-j", "8"}, Args{"-j8"}, Args{"--jobs", "8"}, Args{"--jobs=8"}}) {
    Args args = jobs;
    args.push_back("src");
    EXPECT_EQ(Parsed(args).jobs, 8u);
  }
}

TEST(CommandLine, ChoosesTheAnalysis) {
  EXPECT_EQ(Parsed({"--analysis", "classic", "a.c"}).options.Analysis, AnalysisKind::kClassic);
  EXPECT_EQ(Parsed({"--analysis=classic", "--analysis=precise", "a.c"}).options.Analysis,
            AnalysisKind::kPrecise);
}

TEST(CommandLine, HelpAndVersionNeedNoFile) {
  // Help and version are exempt from the rule that a file must be named, which refuses an empty
  // command line.
  EXPECT_EQ(Parsed({"--help"}).action, ReportRequest::Action::kHelp);
  EXPECT_EQ(Parsed({"a.c", "--version"}).action, ReportRequest::Action::kVersion);
  EXPECT_EQ(VersionText(), "brenok-report 1.4.2");
  EXPECT_NE(HelpText().find("  -t, --target text|clip|www|wwwx"), std::string::npos);
  EXPECT_NE(HelpText().find("unlike a compiler's -D"), std::string::npos);
}

TEST(CommandLine, RefusesWrongUsage) {
  // Each row pairs arguments with a part of the expected message. The numbers lie just outside
  // their ranges: -1 and 100 for tabs, 0 and 257 for jobs. -hx is refused whole, because -h takes
  // no joined value as -t does. --frame has two conditions: it fails with the default text target,
  // and with clip even when a folder is given, while with www or wwwx it still asks for --output.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{}, "no source file given"},
      {{"--sort"}, "no source file given"},
      {{"--target", "pdf", "a.c"}, "unknown target 'pdf'"},
      {{"--tab", "-1", "a.c"}, "--tab takes a number from 0 to 99"},
      {{"--tab=100", "a.c"}, "--tab takes a number from 0 to 99"},
      {{"--tab", "2x", "a.c"}, "--tab takes a number"},
      {{"a.c", "--output"}, "--output needs a value"},
      {{"--output=", "a.c"}, "--output needs a folder"},
      {{"--encoding=", "a.c"}, "--encoding needs a name"},
      {{"--bogus", "a.c"}, "unknown option '--bogus'"},
      {{"-x", "a.c"}, "unknown option '-x'"},
      {{"-hx", "a.c"}, "unknown option '-hx'"},
      {{"a.c", "-o"}, "-o needs a value"},
      {{"--lang", "cobol", "-"}, "unknown language 'cobol'"},
      {{"--analysis", "Precise", "a.c"}, "--analysis takes precise or classic, not 'Precise'"},
      {{"--frame", "a.c"}, "--frame makes HTML page sets"},
      {{"--frame", "-t", "clip", "-o", "d", "a.c"}, "--frame makes HTML page sets"},
      {{"--sort=yes", "a.c"}, "--sort takes no value"},
      {{"--line-ends", "cr", "a.c"}, "--line-ends takes crlf or lf"},
      {{"--jobs", "0", "a.c"}, "--jobs takes a number from 1 to 256"},
      {{"-jx", "a.c"}, "--jobs takes a number"},
      {{"--jobs=257", "a.c"}, "--jobs takes a number"},
      {{"--frame", "--target", "www", "a.c"}, "name a folder with --output"},
      {{"--frame", "--target", "wwwx", "a.c"}, "name a folder with --output"},
  };
  for (const auto& [args, error] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.request.has_value());
    // Searches for a part only, so a message may say more than its row does.
    EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace brenok
