#pragma once
// Ordered lists of UTF-16 lines. TStrings is the interface every line list
// offers (the comparers read it; list controls and combo boxes expose one);
// TStringList is the plain in-memory list.

#include "Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TStrings : public TObject {
public:
    virtual int Count() const = 0;
    virtual const std::u16string& Get(int index) const = 0;
    virtual void Put(int index, std::u16string s) = 0;
    virtual void Insert(int index, std::u16string s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Objects attached to lines. A list that owns objects frees them when a
    // line goes; SetObject replaces (and frees) what was attached.
    virtual TObject* Objects(int index) const;
    virtual void SetObject(int index, std::unique_ptr<TObject> obj);

    const std::u16string& operator[](int index) const { return Get(index); }
    int Add(std::u16string s);
    int AddObject(std::u16string s, std::unique_ptr<TObject> obj);
    void AddStrings(const TStrings& source);

    // Replaces every line by the source's lines: one change notification.
    virtual void Assign(const TStrings& source);

    // Case-insensitive (ASCII and Latin letters fold) index of a whole line, -1 if absent.
    int IndexOf(std::u16string_view s) const;

    // Change notifications are held back while an update is open; closing
    // the outermost update notifies once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual void SetUpdateState(bool updating);
    void Changing();
    void Changed();

private:
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FItems.size()); }
    const std::u16string& Get(int index) const override;
    void Put(int index, std::u16string s) override;
    void Insert(int index, std::u16string s) override;
    void Delete(int index) override;
    void Clear() override;
    TObject* Objects(int index) const override;
    void SetObject(int index, std::unique_ptr<TObject> obj) override;

    // Appends without notifying; for building large lists before one Assign.
    void Reserve(int n) { FItems.reserve(static_cast<size_t>(n)); }

protected:
    void SetUpdateState(bool updating) override;
    // Appends a line with no notification (for a list taking over lines it
    // already shows).
    void AppendQuietly(std::u16string s) { FItems.push_back(Item{std::move(s), nullptr}); }

private:
    struct Item {
        std::u16string Text;
        std::unique_ptr<TObject> Object;
    };
    void CheckIndex(int index, bool allowEnd) const;
    std::vector<Item> FItems;
};

// A line list whose lines can also be made on demand. Provide replaces the
// lines by count lines that make produces when they are read (one change
// notification, as an assignment gives), so a list of a million rows costs
// nothing until rows are shown, and nothing to free when it goes. Reading
// keeps the lines made last in a small cache: the reference Get returns stays
// valid until a line whose index differs by a multiple of kCacheSize is read.
// Any edit first turns the provided lines into the list's own, then edits.
class TProvidedStrings : public TStringList {
public:
    using TLineMaker = std::function<void(int index, std::u16string& out)>;
    // A small fact about a line that the provider knows without making the
    // line (a comparison row's statuses), for readers that need only that.
    using TLineTag = std::function<std::uint32_t(int index)>;
    static constexpr int kCacheSize = 256;

    void Provide(int count, TLineMaker make, TLineTag tag = nullptr);
    bool Provided() const { return static_cast<bool>(FMake); }
    bool HasTags() const { return static_cast<bool>(FTag); }
    // Only while HasTags(), for 0 <= index < Count().
    std::uint32_t Tag(int index) const { return FTag(index); }
    // How many lines the provider has been asked to make (reads the cache
    // did not answer), over the list's life: what a benchmark counts to see
    // that scrolling makes only the rows it shows.
    std::uint64_t Made() const { return FMade; }

    int Count() const override { return FMake ? FCount : TStringList::Count(); }
    const std::u16string& Get(int index) const override;
    void Put(int index, std::u16string s) override;
    void Insert(int index, std::u16string s) override;
    void Delete(int index) override;
    void Clear() override;
    TObject* Objects(int index) const override;
    void SetObject(int index, std::unique_ptr<TObject> obj) override;

private:
    void TakeOver();
    void Drop();

    struct Cached {
        int Index = -1;
        std::u16string Text;
    };
    int FCount = 0;
    TLineMaker FMake;
    TLineTag FTag;
    mutable std::vector<Cached> FCache;
    mutable std::uint64_t FMade = 0;
};

// Case-insensitive equality used by list lookups (histories, control names).
bool SameText(std::u16string_view a, std::u16string_view b);

} // namespace zw
