#include "project/reference_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/code_page.h"
#include "platform/feedback.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

// A source's references as a run keeps them: gathered, then the uses of
// names nobody defines left out.
SourceReferences Kept(const std::string& text, const std::string& path,
                      const std::unordered_set<std::string_view>& defined) {
  const std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault("UTF-8");
  NullFeedback feedback;
  Options options;
  SourceReferences references = GatherReferences(
      text, path.ends_with(".java"), IsImplementationFile(path), options, *code_page, feedback);
  KeepDefinedNames(references, defined);
  return references;
}

void ExpectSame(const SourceReferences& a, const SourceReferences& b) {
  EXPECT_EQ(a.line_sizes, b.line_sizes);
  EXPECT_EQ(a.name_columns, b.name_columns);
  EXPECT_EQ(a.use_lines, b.use_lines);
  EXPECT_EQ(a.use_text_ends, b.use_text_ends);
  EXPECT_EQ(a.use_text, b.use_text);
  EXPECT_EQ(a.undefined_names, b.undefined_names);
  EXPECT_EQ(a.facts.names, b.facts.names);
  ASSERT_EQ(a.facts.definitions.size(), b.facts.definitions.size());
  for (size_t i = 0; i < a.facts.definitions.size(); ++i) {
    EXPECT_EQ(a.facts.definitions[i].header, b.facts.definitions[i].header);
    EXPECT_EQ(a.facts.definitions[i].line, b.facts.definitions[i].line);
  }
  ASSERT_EQ(a.facts.uses.size(), b.facts.uses.size());
  for (size_t i = 0; i < a.facts.uses.size(); ++i) {
    EXPECT_EQ(a.facts.uses[i].line, b.facts.uses[i].line);
    EXPECT_EQ(a.facts.uses[i].column, b.facts.uses[i].column);
    EXPECT_EQ(a.facts.uses[i].role, b.facts.uses[i].role);
  }
}

// Texts that look like the record's own marks, tabs, a carriage return
// inside a line, a name outside ASCII, a source without uses and an empty
// one.
const char kMain[] =
    "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
    "static int Ωmega(int v) {\n"
    "\treturn MAX(v, 12:3) + helper(\"end 3\\n\");\r  /* 9:x; */\n"
    "}\n"
    "int run(void) { return Ωmega(1) + shared(2); }\n";
const char kLib[] = "int shared(int v) {\n  return v;\n}\n";

std::string Record(const std::vector<RecordedSource>& sources) {
  std::string text = ReferenceRecordHead();
  size_t count = 0;
  for (const RecordedSource& source : sources) {
    count +=
        AppendRecordedSource(source.source_path, source.size, source.hash, source.references, text)
            ? 1
            : 0;
  }
  EndReferenceRecord(count, text);
  return text;
}

std::vector<RecordedSource> Sources() {
  const std::unordered_set<std::string_view> defined = {"MAX", "Ωmega", "run", "shared"};
  std::vector<RecordedSource> sources(3);
  sources[0] = {"/tree/a b/main.c", 180, 0xFFFFFFFFFFFFFFFFull, Kept(kMain, "main.c", defined)};
  sources[1] = {"/tree/lib.c", 33, 7, Kept(kLib, "lib.c", defined)};
  sources[2] = {"/tree/empty.c", 0, 0, Kept("", "empty.c", defined)};
  return sources;
}

// What is written reads back field for field, and writes the same text
// again; the names nobody defined are kept as hashes, each once.
TEST(ReferenceRecord, ReadsBackWhatItWrote) {
  const std::vector<RecordedSource> sources = Sources();
  ASSERT_FALSE(sources[0].references.undefined_names.empty());  // helper among them
  ASSERT_FALSE(sources[0].references.use_text.empty());
  const std::string text = Record(sources);
  std::vector<RecordedSource> read;
  ASSERT_TRUE(ParseReferenceRecord(text, read));
  ASSERT_EQ(read.size(), sources.size());
  for (size_t k = 0; k < sources.size(); ++k) {
    SCOPED_TRACE(sources[k].source_path);
    EXPECT_EQ(read[k].source_path, sources[k].source_path);
    EXPECT_EQ(read[k].size, sources[k].size);
    EXPECT_EQ(read[k].hash, sources[k].hash);
    ExpectSame(read[k].references, sources[k].references);
    EXPECT_EQ(read[k].references.UseLine(2), sources[k].references.UseLine(2));
  }
  EXPECT_EQ(Record(read), text);
  // A header that would not read back as it is keeps its source out.
  std::vector<RecordedSource> broken = Sources();
  broken[1].references.facts.definitions[0].header = "int shared(int v,\nint w)";
  ASSERT_TRUE(ParseReferenceRecord(Record(broken), read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].source_path, "/tree/empty.c");
}

// Every cut, every changed byte and a few forged texts are refused or read
// as parts that fit each other, never out of bounds (the sanitiser builds
// check that); a record of another format is refused.
TEST(ReferenceRecord, RefusesDamagedText) {
  const std::string text = Record(Sources());
  std::vector<RecordedSource> read;
  for (size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ParseReferenceRecord(text.substr(0, cut), read)) << cut;
    EXPECT_TRUE(read.empty());
  }
  for (size_t at = 0; at < text.size(); ++at) {
    for (const char c : {'9', ':', ',', ';', '\n', 'e', '\0'}) {
      std::string damaged = text;
      damaged[at] = c;
      if (!ParseReferenceRecord(damaged, read)) continue;
      for (const RecordedSource& source : read) {
        const SourceReferences& references = source.references;
        ASSERT_EQ(references.name_columns.size(), references.facts.definitions.size());
        ASSERT_EQ(references.use_lines.size(), references.use_text_ends.size());
        for (const uint32_t line : references.use_lines) references.UseLine(line);
      }
    }
  }
  std::string other = text;
  other.replace(0, 20, "brenok references 2\n");
  for (const std::string& forged :
       {other, std::string("brenok references 1\nend 1\n"),
        std::string("brenok references 1\n1:a0,0,99999999999;"),
        std::string("brenok references 1\n1:a0,0,0;0;1;4294967295,1:x0;3:x1 end 1\n"),
        std::string("brenok references 1\n1:a0,0,0;0;2;0,1:x0,1:y0;8:x1 0 0 0 \nend 1\n"),
        std::string("brenok references 1\n1:a0,0,0;0;0;2;5,5,8:x1 0 0 0 \nend 1\n"),
        std::string("brenok references 1\nend 0\nx")}) {
    EXPECT_FALSE(ParseReferenceRecord(forged, read)) << forged;
  }
  ASSERT_TRUE(ParseReferenceRecord("brenok references 1\nend 0\n", read));
  EXPECT_TRUE(read.empty());
}

// A record of several blocks, written as it is made, has the key of its
// text and reads back whole; a source without a report is left out.
TEST(ReferenceRecord, IsWrittenBlockByBlock) {
  testing::FakeFileSystem fake;
  fake.folders.insert("/out");
  OutputFolder folder(fake, "/out");
  SourceTree tree;
  std::vector<ProjectSource> sources(4);
  std::vector<SourceReferences> references(4);
  for (size_t i = 0; i < 4; ++i) {
    tree.files.push_back({});
    tree.files[i].source_path = "/tree/" + std::to_string(i) + ".c";
    tree.files[i].size = i;
    sources[i].record.hash = 100 + i;
    references[i].line_sizes.assign(300'000 + i, static_cast<uint32_t>(1000 + i));
  }
  const RecordKey key =
      WriteReferenceRecord(folder, tree, sources, references, [](size_t i) { return i != 2; });
  const std::string& text = fake.files.at("/out/" + std::string(kReferenceRecordName)).bytes;
  ASSERT_GT(text.size(), 3 * kRecordBlock);
  EXPECT_EQ(key.size, text.size());
  EXPECT_EQ(key.hash, RecordKeyOf(text).hash);
  EXPECT_NE(key.hash, RecordKeyOf(text.substr(0, text.size() - 1) + "x").hash);
  std::vector<RecordedSource> read;
  ASSERT_TRUE(ParseReferenceRecord(text, read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[2].source_path, "/tree/3.c");
  EXPECT_EQ(read[2].hash, 103u);
  EXPECT_EQ(read[2].references.line_sizes, references[3].line_sizes);
}

}  // namespace
}  // namespace brenok
