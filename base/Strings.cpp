/*
 * Implements line lists in three layers: general operations built on a few virtual calls, an
 * in-memory list that owns its text and attached objects, and a list whose lines a callback makes
 * as they are read. An edit raises OnChanging before and OnChange after the change, and an open
 * update folds these into one pair around the whole batch. The provided list reads through a small
 * cache and becomes an ordinary in-memory list when a line is edited.
 */
#include "Strings.h"

#include <algorithm>
#include <stdexcept>

namespace zw {

namespace {

// Simple case folding for the Latin ranges file names and control names use.
char16_t FoldCase(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    // 0xF7 is the division sign, not a letter; folding it would make it equal to the
    // multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x100 && c <= 0x17F && (c & 1))
        return static_cast<char16_t>(c - 1);
    // Final sigma 0x3C2 has no capital 32 below it, so it stays as it is.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 32);
    // These capitals lie 80 below, not 32: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

} // namespace

bool SameText(std::u16string_view a, std::u16string_view b)
{
    // Folding maps one unit to one unit, so texts of different lengths can't match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

TObject* TStrings::Objects(int) const { return nullptr; }
void TStrings::SetObject(int, std::unique_ptr<TObject>) {}

int TStrings::Add(std::u16string s)
{
    const int index = Count();
    Insert(index, std::move(s));
    return index;
}

int TStrings::AddObject(std::u16string s, std::unique_ptr<TObject> obj)
{
    // Joins the insert and the attachment into one change.
    BeginUpdate();
    const int index = Add(std::move(s));
    SetObject(index, std::move(obj));
    EndUpdate();
    return index;
}

void TStrings::AddStrings(const TStrings& source)
{
    BeginUpdate();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Get(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& source)
{
    // Clear would empty the source before its lines were copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(source);
    EndUpdate();
}

int TStrings::IndexOf(std::u16string_view s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s))
            return i;
    return -1;
}

void TStrings::BeginUpdate()
{
    // Announced while the count is still 0, because Changing is silent once it is not.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // The count drops first so that Changed can fire; an unmatched call does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Changing()
{
    if (FUpdateCount == 0 && OnChanging)
        OnChanging(this);
}

void TStrings::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(this);
}

TStringList::~TStringList()
{
    // Attached objects go with their lines; no notifications from a dying list.
    OnChanging = nullptr;
    OnChange = nullptr;
}

void TStringList::CheckIndex(int index, bool allowEnd) const
{
    // With 3 lines an insert may use 0 to 3, other calls 0 to 2. On an empty list the limit
    // without allowEnd is -1, so every index throws.
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw std::out_of_range("list index out of bounds");
}

const std::u16string& TStringList::Get(int index) const
{
    CheckIndex(index, false);
    return FItems[static_cast<size_t>(index)].Text;
}

void TStringList::Put(int index, std::u16string s)
{
    // Checked before Changing, so a bad index throws without a notification.
    CheckIndex(index, false);
    Changing();
    FItems[static_cast<size_t>(index)].Text = std::move(s);
    Changed();
}

void TStringList::Insert(int index, std::u16string s)
{
    CheckIndex(index, true);
    Changing();
    FItems.insert(FItems.begin() + index, Item{std::move(s), nullptr});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, false);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    CheckIndex(index, false);
    return FItems[static_cast<size_t>(index)].Object.get();
}

void TStringList::SetObject(int index, std::unique_ptr<TObject> obj)
{
    CheckIndex(index, false);
    Changing();
    FItems[static_cast<size_t>(index)].Object = std::move(obj);
    Changed();
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TProvidedStrings::Provide(int count, TLineMaker make, TLineTag tag)
{
    // Outside any other update, OnChanging fires here, while the old lines can still be read.
    BeginUpdate();
    TStringList::Clear();
    FCount = std::max(count, 0);
    FMake = std::move(make);
    FTag = FMake ? std::move(tag) : nullptr;
    // Fresh slots hold index -1, which matches no line, so text from an earlier maker is not
    // served.
    FCache.assign(kCacheSize, Cached{});
    EndUpdate();
}

void TProvidedStrings::Drop()
{
    FMake = nullptr;
    FTag = nullptr;
    FCount = 0;
    FCache = {};
}

void TProvidedStrings::TakeOver()
{
    if (!FMake)
        return;
    // Moved out first because Drop clears the maker; from then on Count reports the list's own
    // lines. Nothing is notified, as the lines read the same.
    const TLineMaker make = std::move(FMake);
    const int count = FCount;
    Drop();
    Reserve(count);
    for (int i = 0; i < count; ++i) {
        std::u16string line;
        make(i, line);
        AppendQuietly(std::move(line));
    }
}

const std::u16string& TProvidedStrings::Get(int index) const
{
    if (!FMake)
        return TStringList::Get(index);
    if (index < 0 || index >= FCount)
        throw std::out_of_range("list index out of bounds");
    Cached& slot = FCache[static_cast<size_t>(index % kCacheSize)];
    if (slot.Index != index) {
        slot.Text.clear();
        FMake(index, slot.Text);
        slot.Index = index;
        ++FMade;
    }
    return slot.Text;
}

void TProvidedStrings::Put(int index, std::u16string s)
{
    // Comes before the index check, so even a bad index converts the list.
    TakeOver();
    TStringList::Put(index, std::move(s));
}

void TProvidedStrings::Insert(int index, std::u16string s)
{
    TakeOver();
    TStringList::Insert(index, std::move(s));
}

void TProvidedStrings::Delete(int index)
{
    TakeOver();
    TStringList::Delete(index);
}

void TProvidedStrings::Clear()
{
    if (!FMake) {
        TStringList::Clear();
        return;
    }
    const bool had = FCount > 0;
    // Sent before Drop, so that handlers can still read the lines.
    if (had)
        Changing();
    Drop();
    if (had)
        Changed();
}

TObject* TProvidedStrings::Objects(int index) const
{
    if (!FMake)
        return TStringList::Objects(index);
    if (index < 0 || index >= FCount)
        throw std::out_of_range("list index out of bounds");
    return nullptr;
}

void TProvidedStrings::SetObject(int index, std::unique_ptr<TObject> obj)
{
    TakeOver();
    TStringList::SetObject(index, std::move(obj));
}

} // namespace zw
