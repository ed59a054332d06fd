#pragma once
// A line list as screen readers see it: a list whose children are its rows,
// each a list item named by what it shows ("Line 42, removed: ..."), with
// the selected row selected and focused, rows out of view off screen, and
// the rows in view placed where they are painted. Rows are read from the
// comparison only when a reader asks for them, so a list of a million rows
// answers as fast as one of ten.

#include "compare/RowSource.h"
#include "ui/Accessible_win.h"

#include <functional>
#include <string>

namespace zw {

class TScrollControl;
class TListAccessible;
class TMoves;

// Gives a list its accessible object for as long as both live.
class TListAccessibility {
public:
    // name: what the list is called ("Left file").
    TListAccessibility(TScrollControl& list, TSide side, std::u16string name);
    // A list of the owner's own rows (a folder comparison's pairs), as many
    // as the list's items, each named by namer.
    using TRowNamer = std::function<std::u16string(size_t row)>;
    TListAccessibility(TScrollControl& list, std::u16string name, TRowNamer namer);
    ~TListAccessibility();
    TListAccessibility(const TListAccessibility&) = delete;
    TListAccessibility& operator=(const TListAccessibility&) = delete;

    // The rows the list shows; null for none. They must stay alive while
    // they are set.
    void SetRows(const IRowSource* rows);
    // Their moved lines, which say where they went or came from; null for
    // none.
    void SetMoves(const TMoves* moves);
    // What a row is called instead of its comparison status ("Line 40, from
    // LOCAL: ..."); unassigned: RowName's.
    void SetRowNamer(TRowNamer namer);
    // The rows are others: readers that keep them read them again.
    void RowsChanged();

private:
    TComApartment FCom;
    TScrollControl& FList;
    TListAccessible* FObject = nullptr;
};

} // namespace zw
