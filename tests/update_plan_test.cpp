#include "project/update_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brenok {
namespace {

TreeFile Source(const std::string& relative) {
  TreeFile file;
  file.source_path = "tree/" + relative;
  file.relative = relative;
  return file;
}

ManifestEntry Record(const std::string& relative, std::vector<std::string> pages) {
  ManifestEntry entry;
  entry.source_path = "tree/" + relative;
  entry.pages = std::move(pages);
  entry.hash = 42;
  return entry;
}

std::vector<std::vector<std::string>> PagesOf(const UpdatePlan& plan) {
  std::vector<std::vector<std::string>> pages;
  for (const ProjectSource& source : plan.sources) pages.push_back(source.record.pages);
  return pages;
}

constexpr char kOptions[] = "--target text";

// A new folder: every source gets the first free names in walk order, none
// of them a folder of the tree, a name of the project's own files, a name
// another source took or an entry already in the folder; refused and
// unreadable sources get none, and every page is recorded before it is
// written.
TEST(UpdatePlan, NewFolderNamesEverySourceFreely) {
  SourceTree tree;
  tree.folders = {"a.c.txt"};
  tree.files = {Source("a.c"),   Source("b.c"), Source("b.c"),
                Source("index"), Source("c.c"), Source("d/e.c")};
  tree.files[4].regular = false;
  tree.files.push_back(Source("notes.txt"));
  tree.files.back().refused = true;
  const std::set<std::string> on_disk = {"b.c-2.txt", "d/e.c.txt"};
  Options options;
  options.Out = OutputTarget::TEXT;
  const UpdatePlan plan = PlanUpdate(tree, nullptr, options, kOptions,
                                     [&](const std::string& name) { return on_disk.count(name); });
  const std::vector<std::vector<std::string>> expected = {
      {"a.c-2.txt"}, {"b.c.txt"}, {"b.c-3.txt"}, {"index-2.txt"}, {}, {"d/e.c-2.txt"}, {}};
  EXPECT_EQ(PagesOf(plan), expected);
  EXPECT_EQ(plan.sources[4].state, ProjectSource::State::kNotRegular);
  EXPECT_EQ(plan.sources[6].state, ProjectSource::State::kRefused);
  EXPECT_FALSE(plan.same_options);
  EXPECT_TRUE(plan.stale.empty());
  ASSERT_TRUE(plan.begun);
  EXPECT_EQ(plan.begun->options, kOptions);
  ASSERT_EQ(plan.begun->entries.size(), 5u);
  for (const ManifestEntry& entry : plan.begun->entries) EXPECT_FALSE(entry.complete);
  EXPECT_EQ(plan.begun->entries[2].source_path, "tree/b.c");
  EXPECT_EQ(plan.begun->entries[2].pages, std::vector<std::string>{"b.c-3.txt"});
}

// An update with the same options: sources reported before keep their
// pages and records, the pages of sources that are gone or moved are
// stale, and a folder whose manifest names every page needs no begun one.
TEST(UpdatePlan, SameOptionsKeepPagesAndDropTheGone) {
  Options options;
  options.Out = OutputTarget::TEXT;
  Manifest manifest;
  manifest.options = kOptions;
  manifest.entries = {Record("a.c", {"a.c-2.txt"}), Record("gone.c", {"gone.c.txt"}),
                      Record("b.c", {"b.c.txt"}), Record("moved.c", {"old/moved.c.txt"})};
  SourceTree tree;
  tree.files = {Source("b.c"), Source("a.c"), Source("new/moved.c")};
  tree.files[2].source_path = "tree/moved.c";  // the same source, reported elsewhere
  const auto nothing_there = [](const std::string&) { return false; };
  UpdatePlan plan = PlanUpdate(tree, &manifest, options, kOptions, nothing_there);
  EXPECT_TRUE(plan.same_options);
  const std::vector<std::vector<std::string>> expected = {
      {"b.c.txt"}, {"a.c-2.txt"}, {"new/moved.c.txt"}};
  EXPECT_EQ(PagesOf(plan), expected);
  EXPECT_EQ(plan.sources[0].previous, &manifest.entries[2]);
  EXPECT_EQ(plan.sources[1].previous, &manifest.entries[0]);
  EXPECT_EQ(plan.sources[2].previous, nullptr);
  EXPECT_EQ(plan.stale, (std::vector<std::string>{"gone.c.txt", "old/moved.c.txt"}));
  // The moved source's new page is not named yet: the begun manifest names
  // it, and keeps the records of the others as they were.
  ASSERT_TRUE(plan.begun);
  ASSERT_EQ(plan.begun->entries.size(), 3u);
  EXPECT_TRUE(plan.begun->entries[0].complete);
  EXPECT_EQ(plan.begun->entries[0].hash, 42u);
  EXPECT_FALSE(plan.begun->entries[2].complete);

  tree.files.pop_back();
  plan = PlanUpdate(tree, &manifest, options, kOptions, nothing_there);
  EXPECT_FALSE(plan.begun);
}

// Other options: no page is kept, every earlier page is stale and so is the
// project page of the other form; the names of brenok's earlier pages are
// free although they are still in the folder.
TEST(UpdatePlan, OtherOptionsKeepNothing) {
  Options options;
  options.Out = OutputTarget::WWW;
  Manifest manifest;
  manifest.options = kOptions;
  manifest.entries = {Record("a.c", {"a.c.htm"})};
  SourceTree tree;
  tree.files = {Source("a.c")};
  const UpdatePlan plan =
      PlanUpdate(tree, &manifest, options, "--target www", [](const std::string&) { return true; });
  EXPECT_FALSE(plan.same_options);
  EXPECT_EQ(plan.sources[0].previous, nullptr);
  EXPECT_EQ(plan.sources[0].record.pages, std::vector<std::string>{"a.c.htm"});
  EXPECT_EQ(plan.stale, (std::vector<std::string>{"a.c.htm", "index.txt"}));
  // The folder's manifest names every page already (and its options keep
  // its records from being trusted by the next run).
  EXPECT_FALSE(plan.begun);
}

TEST(UpdatePlan, OnlySourcesWithAReportHaveNoProblem) {
  using State = ProjectSource::State;
  for (State state : {State::kKept, State::kWritten}) EXPECT_EQ(ProblemReason(state), nullptr);
  for (State state : {State::kRefused, State::kNotRegular, State::kUnreadable, State::kTooLarge,
                      State::kUnwritten}) {
    EXPECT_NE(ProblemReason(state), nullptr);
  }
}

// Where the folder's file system folds names, names that differ only in
// case (or, on Windows, in trailing dots and blanks) are one name: each
// source and folder still gets a page of its own there.
TEST(UpdatePlan, PagesDifferAsTheFolderComparesNames) {
  Options options;
  options.Out = OutputTarget::TEXT;
  SourceTree tree;
  tree.folders = {"Sub", "sub", "dir.", "dir"};
  tree.files = {Source("Foo.c"),    Source("foo.c"),   Source("Sub/a.c"), Source("sub/a.c"),
                Source("dir./b.c"), Source("dir/b.c"), Source("INDEX")};
  const auto nothing_there = [](const std::string&) { return false; };
  const std::vector<std::vector<std::string>> exact = {
      {"Foo.c.txt"},    {"foo.c.txt"},   {"Sub/a.c.txt"}, {"sub/a.c.txt"},
      {"dir./b.c.txt"}, {"dir/b.c.txt"}, {"INDEX.txt"}};
  EXPECT_EQ(PagesOf(PlanUpdate(tree, nullptr, options, kOptions, nothing_there)), exact);
  const std::vector<std::vector<std::string>> folded = {
      {"Foo.c.txt"},    {"foo.c-2.txt"}, {"Sub/a.c.txt"}, {"sub/a.c-2.txt"},
      {"dir./b.c.txt"}, {"dir/b.c.txt"}, {"INDEX-2.txt"}};  // not the project page
  EXPECT_EQ(
      PagesOf(PlanUpdate(tree, nullptr, options, kOptions, nothing_there, NameFolding::kCase)),
      folded);
  std::vector<std::vector<std::string>> windows = folded;
  windows[5] = {"dir/b.c-2.txt"};
  EXPECT_EQ(
      PagesOf(PlanUpdate(tree, nullptr, options, kOptions, nothing_there, NameFolding::kWindows)),
      windows);
}

}  // namespace
}  // namespace brenok
