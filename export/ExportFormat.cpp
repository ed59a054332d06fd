#include "ExportFormat.h"

#include "text/AnsiCodePage.h"
#include "compare/ComparisonRows.h"
#include "compare/DisplayRow.h"
#include "text/FileAccess.h"
#include "text/ShownName.h"
#include "base/Strings.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zw {

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";

// Row lines on their way into a file's bytes. Below 0x80 every code unit is
// its own byte in every ANSI code page (and in UTF-8), so the marks, lengths
// and the ASCII runs of lines are copied as they are; only the rest goes
// through the code page, a mebibyte of units at a time, so that a line of
// any length is never held as UTF-16 as well as in the line store and as
// bytes.
class TAnsiSink {
public:
    TAnsiSink& operator+=(char16_t c)
    {
        if (c < 0x80)
            FBytes += static_cast<char>(c);
        else
            EncodeAnsi(std::u16string_view(&c, 1), FBytes);
        return *this;
    }
    TAnsiSink& operator+=(std::u16string_view s)
    {
        if (std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; }))
            FBytes.append(s.begin(), s.end());
        else
            EncodeAnsi(s, FBytes);
        return *this;
    }
    void Append(TLineText text)
    {
        // Room for the bytes of a long line at once (and for the encoder's
        // slack): grown by doubling, it would be held twice for a moment.
        if (text.size() > kChunk)
            FBytes.reserve(FBytes.size() + text.size() + 2 * kChunk);
        if (text.Wide())
            AppendUnits(text.Units(), text.size());
        else
            AppendBytes(reinterpret_cast<const char*>(text.Bytes()), text.size());
    }
    // The bytes so far; the sink starts again empty, with room for as many
    // (but not for the next piece after one long line).
    std::string Take()
    {
        std::string piece;
        piece.reserve(std::min(FBytes.size() + FBytes.size() / 8, 4 * kChunk));
        piece.swap(FBytes);
        return piece;
    }

private:
    static constexpr size_t kChunk = size_t(1) << 20;

    void AppendUnits(const char16_t* units, size_t size)
    {
        for (size_t at = 0; at < size;) {
            size_t n = std::min(size - at, kChunk);
            // A surrogate pair stays in one chunk: apart, its halves would
            // be encoded one by one.
            if (at + n < size && units[at + n - 1] >= 0xD800 && units[at + n - 1] < 0xDC00)
                ++n;
            EncodeAnsi(std::u16string_view(units + at, n), FBytes);
            at += n;
        }
    }
    void AppendBytes(const char* p, size_t size)
    {
        const char* const end = p + size;
        while (p != end) {
            const char* high = AsciiEnd(p, end);
            FBytes.append(p, high);
            if (high == end)
                return;
            // Units of 0x80 to 0xFF, widened a chunk at a time (a unit each:
            // no pairs among them).
            p = high;
            while (p != end && static_cast<size_t>(p - high) < kChunk && static_cast<unsigned char>(*p) >= 0x80)
                ++p;
            FWide.clear();
            for (const char* q = high; q != p; ++q)
                FWide += static_cast<char16_t>(static_cast<unsigned char>(*q));
            EncodeAnsi(FWide, FBytes);
        }
    }

    // The first byte from p on that is not ASCII, or end.
    static const char* AsciiEnd(const char* p, const char* end)
    {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
        }
        while (p != end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        return p;
    }

    std::string FBytes;
    std::u16string FWide;
};

void AppendText(std::u16string& out, TLineText text) { text.AppendTo(out); }
void AppendText(TAnsiSink& out, TLineText text) { out.Append(text); }

template <class Out>
void AppendHex(Out& out, size_t value, int digits)
{
    for (int k = digits - 1; k >= 0; --k)
        out += kHex[(value >> (4 * k)) & 0xF];
}

template <class Out>
void AppendField(Out& out, TEntry entry)
{
    if (entry.Status == csFiller)
        return;
    const TLineText text = entry.Text;
    if (text.size() >= 0xFFFF) {
        AppendHex(out, 0xFFFF, 4);
        AppendHex(out, text.size(), 8);
    } else {
        AppendHex(out, text.size(), 4);
    }
    out += u'"';
    AppendText(out, text);
    out += u'"';
}

template <class Out>
void AppendRowLine(Out& out, TEntry left, TEntry right)
{
    const char16_t l = left.Status, r = right.Status;
    AppendField(out, left);
    out += (l == csEqual && r == csEqual) ? kMarkEqual : (l == csChanged && r == csChanged) ? kMarkChanged : kMarkOneSide;
    AppendField(out, right);
}

template <class Out>
void AppendRowLine(Out& out, std::u16string_view leftRow)
{
    const TDisplayRow row = DecodeRow(leftRow);
    AppendRowLine(out, TEntry{row.Own.Status(), row.Own.Text()}, TEntry{row.Other.Status(), row.Other.Text()});
}

void AppendHeader(std::u16string& out, std::u16string_view dateTime, std::u16string_view leftName,
                  std::u16string_view rightName)
{
    out += u"ZWLX Export - ";
    out += dateTime;
    out += u"\r\n---\r\nFile Left: ";
    out += ShownName(leftName);
    out += u"\r\nFile Right: ";
    out += ShownName(rightName);
    out += u"\r\n---\r\n";
}

template <class Rows>
std::u16string BuildText(const Rows& rows, size_t count, std::u16string_view dateTime, std::u16string_view leftName,
                         std::u16string_view rightName)
{
    size_t total = 64 + dateTime.size() + leftName.size() + rightName.size();
    for (size_t i = 0; i < count; ++i)
        total += rows[i].size() + 8;
    std::u16string out;
    out.reserve(total);
    AppendHeader(out, dateTime, leftName, rightName);
    for (size_t i = 0; i < count; ++i) {
        AppendRowLine(out, rows[i]);
        out += u"\r\n";
    }
    return out;
}

// Pieces of a file made on a thread of its own, a few ahead of the one
// that writes them, in order. make puts the next piece into its argument
// and returns false when there is none; what it throws comes out of Next.
class TPiecesAhead {
public:
    using TMake = std::function<bool(std::string& piece)>;
    explicit TPiecesAhead(TMake make) : FMake(std::move(make)), FThread([this] { Run(); }) {}
    ~TPiecesAhead()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
    TPiecesAhead(const TPiecesAhead&) = delete;
    TPiecesAhead& operator=(const TPiecesAhead&) = delete;

    bool Next(std::string& piece)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return !FReady.empty() || FDone; });
        if (FReady.empty()) {
            if (FError)
                std::rethrow_exception(FError);
            return false;
        }
        piece = std::move(FReady.front());
        FReady.pop_front();
        FChanged.notify_all();
        return true;
    }

private:
    static constexpr size_t kAhead = 4;

    void Run()
    {
        try {
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(FMutex);
                    FChanged.wait(lock, [this] { return FReady.size() < kAhead || FStop; });
                    if (FStop)
                        break;
                }
                std::string piece;
                if (!FMake(piece))
                    break;
                const std::lock_guard<std::mutex> lock(FMutex);
                FReady.push_back(std::move(piece));
                FChanged.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(FMutex);
            FError = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(FMutex);
        FDone = true;
        FChanged.notify_all();
    }

    TMake FMake;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::string> FReady;
    std::exception_ptr FError;
    bool FStop = false, FDone = false;
    std::thread FThread;  // last: it starts once the rest is there
};

// From this many rows on, the pieces are made on a second thread while this
// one writes: below it a thread costs about what it saves.
constexpr size_t kRowsAhead = 65536;

// Writes the header and then the row lines made by appendRows(text, first,
// last), a block of rows at a time: neither the rows' lines nor the file's
// bytes ever exist whole.
template <class AppendRows>
void WriteInPieces(const std::u16string& path, size_t count, std::u16string_view dateTime,
                   std::u16string_view leftName, std::u16string_view rightName, AppendRows appendRows)
{
    // Made here between writes, a piece is held once; made ahead, a few are
    // held while one is written, and larger ones cost fewer handovers (on
    // the history pair 1024 rows a piece peaked at 3.7 MB where 4096 took
    // 4.8; on 1M rows, made ahead, 4096 took 0.33 s where 1024 took 0.40).
    const size_t rowsPerPiece = count < kRowsAhead ? 1024 : 4096;
    std::u16string header;
    AppendHeader(header, dateTime, leftName, rightName);
    TAnsiSink text;
    text += header;
    bool started = false;
    size_t next = 0;
    const auto make = [&](std::string& piece) {
        if (next >= count && started)
            return false;
        started = true;
        const size_t last = std::min(count, next + rowsPerPiece);
        appendRows(text, next, last);
        next = last;
        piece = text.Take();
        return true;
    };
    if (count < kRowsAhead) {
        WriteFileSafely(path, make);
        return;
    }
    TPiecesAhead ahead(make);
    WriteFileSafely(path, [&](std::string& piece) { return ahead.Next(piece); });
}

template <class Rows>
void WriteRows(const std::u16string& path, const Rows& rows, size_t count, std::u16string_view dateTime,
               std::u16string_view leftName, std::u16string_view rightName)
{
    WriteInPieces(path, count, dateTime, leftName, rightName, [&](TAnsiSink& text, size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            AppendRowLine(text, rows[i]);
            text += u"\r\n";
        }
    });
}

struct TStringsIndexer {
    // Held by reference, so the list must outlive the indexer.
    const TStrings& List;
    const std::u16string& operator[](size_t i) const { return List.Get(static_cast<int>(i)); }
};

} // namespace

std::u16string ExportRowLine(std::u16string_view leftRow)
{
    std::u16string line;
    AppendRowLine(line, leftRow);
    return line;
}

std::u16string ExportText(const TStrings& leftRows, std::u16string_view dateTime, std::u16string_view leftName,
                          std::u16string_view rightName)
{
    return BuildText(TStringsIndexer{leftRows}, static_cast<size_t>(leftRows.Count()), dateTime, leftName, rightName);
}

std::u16string ExportText(const std::vector<std::u16string>& leftRows, std::u16string_view dateTime,
                          std::u16string_view leftName, std::u16string_view rightName)
{
    return BuildText(leftRows, leftRows.size(), dateTime, leftName, rightName);
}

std::u16string ExportFileName(std::u16string_view chosen)
{
    // Looks for separators too, so that only a dot in the last part counts: "a.b/c" becomes
    // "a.b/c.txt", "x.old" becomes "x.txt".
    const size_t at = chosen.find_last_of(u".\\/:");
    if (at != std::u16string_view::npos && chosen[at] == u'.')
        chosen = chosen.substr(0, at);
    std::u16string name(chosen);
    name += u".txt";
    return name;
}

void WriteExport(const std::u16string& path, const TStrings& leftRows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock)
{
    // The clock is read once, before writing starts. The formatted string lives until the call
    // returns, so it can be passed as a view.
    WriteRows(path, TStringsIndexer{leftRows}, static_cast<size_t>(leftRows.Count()), FormatExportDateTime(clock()),
              leftName, rightName);
}

void WriteExport(const std::u16string& path, const TComparisonRows& rows, std::u16string_view leftName,
                 std::u16string_view rightName, const TClock& clock)
{
    WriteInPieces(path, rows.Count(), FormatExportDateTime(clock()), leftName, rightName,
                  [&](TAnsiSink& text, size_t first, size_t last) {
                      rows.ForEachRow(first, last, [&](TEntry l, TEntry r) {
                          AppendRowLine(text, l, r);
                          text += u"\r\n";
                      });
                  });
}

void WriteExport(const std::u16string& path, const std::vector<std::u16string>& leftRows,
                 std::u16string_view leftName, std::u16string_view rightName, const TClock& clock)
{
    WriteRows(path, leftRows, leftRows.size(), FormatExportDateTime(clock()), leftName, rightName);
}

} // namespace zw
