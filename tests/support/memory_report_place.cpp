/*
 * Keeps report pages in memory: each successful creation adds a record and hands out a sink that
 * appends to it, so the bytes outlast the sink. One creation counter drives the page names and
 * both kinds of failure.
 */
#include "support/memory_report_place.h"

#include <new>

namespace brenok::testing {
namespace {

class RecordSink final : public WritableFile {
 public:
  RecordSink(MemoryReportPlace::Record& record, bool fail) : record_(record), fail_(fail) {}
  bool Write(std::string_view bytes) override {
    if (fail_) return false;
    record_.bytes.append(bytes);
    return true;
  }
  bool Close() override {
    record_.closed = true;
    return true;
  }

 private:
  // Stays valid while `pages` grows, since each record has its own allocation.
  MemoryReportPlace::Record& record_;
  bool fail_;
};

}  // namespace

ReportPlace::Page MemoryReportPlace::CreatePage(std::string_view extension, PageRole role) {
  // Counted before the failure check, so a failed creation uses up its number: after a failure at
  // 1, the next page is "/reports/~ks2" plus extension.
  ++created_;
  if (created_ == fail_creation) {
    if (throw_on_failure) throw std::bad_alloc();
    return {};
  }
  pages.push_back(std::make_unique<Record>(
      Record{"/reports/~ks" + std::to_string(created_) + std::string(extension), role, {}}));
  return {pages.back()->path, std::make_unique<RecordSink>(*pages.back(), created_ == fail_writes),
          line_end};
}

std::string MemoryReportPlace::FileNameOf(const std::string& path) const {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string MemoryReportPlace::BytesOf(const std::string& path) const {
  for (const auto& page : pages) {
    if (page->path == path) return page->bytes;
  }
  return {};
}

}  // namespace brenok::testing
