#ifndef BRENOK_PROJECT_REFERENCE_RECORD_H_
#define BRENOK_PROJECT_REFERENCE_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/cross_reference_run.h"
#include "project/output_folder.h"
#include "project/project_manifest.h"
#include "project/source_tree.h"
#include "project/update_plan.h"

namespace brenok {

// The record a project report's folder keeps of each source's
// cross-references (SourceReferences: its facts, line sizes, the columns of
// its definitions' names, the texts of its lines with uses, the names it
// uses that nothing defined), so that an update makes the table, the links'
// keys, the lists of uses, the names script and the function index's links
// of an unchanged source without reading it. The manifest vouches for the
// record by its size and hash (Manifest::record_size, record_hash); a
// record it does not vouch for, or one that does not read whole, is not
// used at all, and every source is then read.
inline constexpr char kReferenceRecordName[] = ".brenok-references";

// One source as the record holds it: its path as the walk names it, the
// size and ContentHash of the bytes its references were read from.
struct RecordedSource {
  std::string source_path;
  uint64_t size = 0;
  uint64_t hash = 0;
  SourceReferences references;
};

// The record's text: a first line naming its format, one line per source
// and a last line with their count, so that a record cut short is not
// taken for a smaller one. Fields are numbers ending in a mark, texts
// their length, ':' and their bytes. A source whose texts could not be
// read back as they are (a line break in a name or header) is left out
// (false): it is read again.
std::string ReferenceRecordHead();
bool AppendRecordedSource(std::string_view source_path, uint64_t size, uint64_t hash,
                          const SourceReferences& references, std::string& out);
void EndReferenceRecord(size_t sources, std::string& out);

// The sources of a record's text, in its order; false, and `sources` left
// empty, when the text is not a whole record of the current format or its
// parts do not fit each other. Never reads out of bounds, nor reserves
// more than the size of the text justifies.
bool ParseReferenceRecord(std::string_view text, std::vector<RecordedSource>& sources);

// Whether the folder's record is the one `manifest` vouches for: there,
// of its size and key.
bool RecordAsVouched(const OutputFolder& folder, const Manifest& manifest);

// How a run takes a source's references.
enum class RecordUse : uint8_t {
  kRead,      // read from the source
  kRecorded,  // from the record: the source is known to hold the bytes recorded
  kIfSame,    // from the record when the source's bytes hash to the recorded ones, else read
  kLeave,     // as they are (a pass that reads only some sources)
};

// Gives each source of `update` whose report, with its links, and record
// the folder's manifest vouches for its recorded references (into
// `references`, one per source), and says for every source how its
// references are to be taken. A source is recorded when its record and
// its manifest entry name the same size and hash, and known to hold them
// when its settled stamp, time and size are still the recorded ones.
// `recorded` is set to the number of sources the record held, none when
// no record was read.
std::vector<RecordUse> TakeRecordedReferences(const OutputFolder& folder, const Manifest* manifest,
                                              const UpdatePlan& update, const SourceTree& tree,
                                              std::vector<SourceReferences>& references,
                                              std::optional<size_t>& recorded);

// The sources taken from the record (kRecorded, kIfSame) that use a name
// some source now defines though none did when they were recorded: their
// references lack those uses, so they are read again.
std::vector<size_t> RecordedMeetingNewNames(const std::vector<SourceReferences>& references,
                                            const std::vector<RecordUse>& uses);

// The record's size and hash as the manifest keeps them; 0 and 0: none.
struct RecordKey {
  uint64_t size = 0;
  uint64_t hash = 0;
};

// The key of a record's text: its size, and the ContentHash of the
// ContentHashes of its blocks of kRecordBlock bytes (the last one
// shorter), so that the record is written as it is made, never held whole.
inline constexpr size_t kRecordBlock = size_t{1} << 20;
RecordKey RecordKeyOf(std::string_view text);

// Writes the record of the sources with a report (`reported(i)`) into the
// folder as it makes it; returns its key, or none when it could not be
// written.
RecordKey WriteReferenceRecord(OutputFolder& folder, const SourceTree& tree,
                               const std::vector<ProjectSource>& sources,
                               const std::vector<SourceReferences>& references,
                               const std::function<bool(size_t)>& reported);

}  // namespace brenok

#endif  // BRENOK_PROJECT_REFERENCE_RECORD_H_
