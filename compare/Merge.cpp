#include "Merge.h"

#include "base/Cancel.h"
#include "engine/LineIds.h"
#include "text/ShownName.h"

#include <future>

namespace zw {

namespace {

// git's test for a letter or digit is isalnum in the C locale: ASCII only.
bool HasAsciiAlnum(TLineText line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    }
    return false;
}

// Blank lines, when ignored, are taken out of all three id sequences; kept
// maps the merge's lines back to the file's.
struct TKeptLines {
    std::vector<std::uint32_t> Ids;
    std::vector<std::uint32_t> Kept;  // the file's line of each merged one
    std::uint32_t Count = 0;          // of the file's lines

    // A chunk boundary: blank lines before a kept line belong to the chunk
    // that ends there, those at the very start to the first chunk.
    std::uint32_t Map(std::uint32_t at) const
    {
        return at == 0 ? 0 : at < Kept.size() ? Kept[at] : Count;
    }
};

TKeptLines WithoutBlankLines(std::vector<std::uint32_t> ids, const TLineStore& lines, const TMatchOptions& options)
{
    TKeptLines out;
    out.Count = static_cast<std::uint32_t>(lines.Count());
    for (std::uint32_t i = 0; i < out.Count; ++i) {
        if (IsBlankLine(lines[i], options))
            continue;
        out.Ids.push_back(ids[i]);
        out.Kept.push_back(i);
    }
    return out;
}

} // namespace

TMerge MergeInputs(std::array<TMergeInput, 3> inputs, const TMatchOptions& options, TMergeStyle style,
                   const TCancelToken* cancel, std::atomic<int>* stage)
{
    for (const TMergeInput& in : inputs)
        if (in.File.Binary)
            throw EMergeRefused(u"Cannot merge the binary file \"" + ShownName(in.File.Name) + u"\".");
    const TLineStore& local = inputs[0].Lines;
    const TLineStore* files[] = {&local, &inputs[1].Lines, &inputs[2].Lines};
    std::vector<std::vector<std::uint32_t>> ids = InternLinesWithEnds(files, options, cancel);
    TMergeOptions merge;
    merge.Style = style;
    merge.Cancel = cancel;
    merge.Stage = stage;
    merge.Placement = options.Placement;
    if (!options.IgnoreBlankLines) {
        merge.Base = &inputs[1].Lines;
        merge.Local = &local;
        merge.Remote = &inputs[2].Lines;
        merge.LocalHasAlnum = [&](std::uint32_t line) { return HasAsciiAlnum(local[line]); };
        std::vector<TMergeChunk> chunks = MergeSequences(ids[1], ids[0], ids[2], merge);
        return TMerge(std::move(inputs), std::move(chunks), style);
    }
    // Without its blank lines a file's ids stand for no lines of it that
    // the readable placement could read the indentation of.
    TKeptLines kept[3];
    for (size_t f = 0; f < 3; ++f)
        kept[f] = WithoutBlankLines(std::move(ids[f]), *files[f], options);
    merge.LocalHasAlnum = [&](std::uint32_t line) { return HasAsciiAlnum(local[kept[0].Kept[line]]); };
    std::vector<TMergeChunk> chunks = MergeSequences(kept[1].Ids, kept[0].Ids, kept[2].Ids, merge);
    for (TMergeChunk& c : chunks) {
        const auto map = [](TMergeRange& r, const TKeptLines& k) {
            const std::uint32_t first = k.Map(r.First);
            r = {first, k.Map(r.End()) - first};
        };
        map(c.Base, kept[1]);
        map(c.Local, kept[0]);
        map(c.Remote, kept[2]);
        // Lines outside changes come from LOCAL, its blank lines with them:
        // only what the other side did to blank lines alone is ignored.
        if (c.Kind == TMergeKind::Unchanged || c.Kind == TMergeKind::Both)
            c.Text = TMergeSide::Local;
    }
    return TMerge(std::move(inputs), std::move(chunks), style);
}

TMerge MergeFiles(const std::array<std::u16string, 3>& names, const TMatchOptions& options, TMergeStyle style,
                  const TCancelToken* cancel, TMergeReadProgress* progress)
{
    const auto read = [&](size_t f, TReadProgress* told) {
        TDecodedLines lines = LoadTextLines(names[f], cancel, told);
        const bool binary = LooksBinary(lines.Lines);
        return TMergeInput{{names[f], lines.Format, binary}, std::move(lines.Lines)};
    };
    // BASE and REMOTE are read on threads of their own while LOCAL is read
    // here, which alone tells the progress.
    std::future<TMergeInput> base = std::async(std::launch::async, read, 1, nullptr);
    std::future<TMergeInput> remote = std::async(std::launch::async, read, 2, nullptr);
    std::array<TMergeInput, 3> inputs;
    try {
        inputs[0] = read(0, progress ? &progress->Read : nullptr);
    } catch (...) {
        base.wait();
        remote.wait();
        throw;
    }
    inputs[1] = base.get();
    inputs[2] = remote.get();
    if (progress)
        progress->Reading.store(3, std::memory_order_relaxed);
    return MergeInputs(std::move(inputs), options, style, cancel, progress ? &progress->Stage : nullptr);
}

} // namespace zw
