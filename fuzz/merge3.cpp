// The three-way merge on arbitrary BASE, LOCAL and REMOTE, in every style and
// both placements: its chunks are one partition of the three files, lines
// outside conflicts agree as each chunk's kind says, and a side that changed
// nothing gives the other side as it stands.

#include "ComparerInput.h"
#include "FuzzCheck.h"
#include "engine/Merge3.h"

#include <algorithm>
#include <string>

using namespace zw;

namespace {

// A few lines, some indented and some blank, so that blocks slide and
// conflicts are joined across lines without letters.
constexpr const char16_t* kLines[] = {u"a", u"  a", u"b", u"    b", u"", u"}", u"{", u"c"};

struct TFile {
    std::vector<std::uint32_t> Ids;
    TLineStore Lines;
};

TFile File(std::string_view bytes)
{
    TFile f;
    for (const char c : bytes) {
        if (f.Ids.size() == fuzz::kMaxElements)
            break;
        const std::uint32_t id = static_cast<unsigned char>(c) % std::size(kLines);
        f.Ids.push_back(id);
        f.Lines.Add(kLines[id], TLineEnd::Lf);
    }
    return f;
}

bool Same(const TFile& a, TMergeRange ra, const TFile& b, TMergeRange rb)
{
    return ra.Count == rb.Count && std::equal(a.Ids.begin() + ra.First, a.Ids.begin() + ra.End(), b.Ids.begin() + rb.First);
}

std::vector<TMergeChunk> Merge(const TFile& base, const TFile& local, const TFile& remote, TMergeStyle style,
                               TPlacement placement)
{
    TMergeOptions options;
    options.Style = style;
    options.Placement = placement;
    options.Base = &base.Lines, options.Local = &local.Lines, options.Remote = &remote.Lines;
    options.LocalHasAlnum = [&](std::uint32_t line) { return local.Ids[line] != 4 && local.Ids[line] < 5; };
    return MergeSequences(base.Ids, local.Ids, remote.Ids, options);
}

void CheckPartition(const TFile& base, const TFile& local, const TFile& remote, const std::vector<TMergeChunk>& chunks)
{
    std::uint32_t b = 0, l = 0, r = 0;
    for (const TMergeChunk& c : chunks) {
        ZW_FUZZ_CHECK(c.Base.First == b && c.Local.First == l && c.Remote.First == r);
        b = c.Base.End(), l = c.Local.End(), r = c.Remote.End();
        switch (c.Kind) {
        case TMergeKind::Unchanged:
            ZW_FUZZ_CHECK(Same(local, c.Local, base, c.Base) && Same(remote, c.Remote, base, c.Base));
            break;
        case TMergeKind::Both: ZW_FUZZ_CHECK(Same(local, c.Local, remote, c.Remote)); break;
        case TMergeKind::Local: ZW_FUZZ_CHECK(Same(remote, c.Remote, base, c.Base)); break;
        case TMergeKind::Remote: ZW_FUZZ_CHECK(Same(local, c.Local, base, c.Base)); break;
        case TMergeKind::Conflict: break;
        }
    }
    ZW_FUZZ_CHECK(b == base.Ids.size() && l == local.Ids.size() && r == remote.Ids.size());
}

// The result's ids when every chunk is clean.
std::vector<std::uint32_t> Result(const TFile& local, const TFile& remote, const std::vector<TMergeChunk>& chunks)
{
    std::vector<std::uint32_t> out;
    for (const TMergeChunk& c : chunks) {
        ZW_FUZZ_CHECK(c.Kind != TMergeKind::Conflict);
        const bool fromLocal = c.Kind == TMergeKind::Local || (c.Kind != TMergeKind::Remote && c.Text == TMergeSide::Local);
        const TFile& f = fromLocal ? local : remote;
        const TMergeRange& range = fromLocal ? c.Local : c.Remote;
        out.insert(out.end(), f.Ids.begin() + range.First, f.Ids.begin() + range.End());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes 0 and 1: where LOCAL's and REMOTE's bytes begin.
    if (size < 2)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t one = std::min<std::size_t>(data[0], bytes.size());
    const std::size_t two = std::min<std::size_t>(one + data[1], bytes.size());
    const TFile base = File(bytes.substr(0, one)), local = File(bytes.substr(one, two - one)),
                remote = File(bytes.substr(two));
    for (const TMergeStyle style : {TMergeStyle::Merge, TMergeStyle::Diff3, TMergeStyle::ZDiff3}) {
        for (const TPlacement placement : {TPlacement::Documented, TPlacement::Readable}) {
            CheckPartition(base, local, remote, Merge(base, local, remote, style, placement));
            ZW_FUZZ_CHECK(Result(local, base, Merge(base, local, base, style, placement)) == local.Ids);
            ZW_FUZZ_CHECK(Result(base, remote, Merge(base, base, remote, style, placement)) == remote.Ids);
            ZW_FUZZ_CHECK(Result(local, local, Merge(base, local, local, style, placement)) == local.Ids);
        }
    }
    return 0;
}
