#pragma once
// What a folder comparison changes on disk besides files' bytes (which go
// through the safe writer): folders made for a copy, a link copied as a
// link, and an entry removed (to the Recycle Bin on Windows, so that the
// user can take it back). Failures come back as the system's reason.

#include <string>

namespace zw {

// The folder and any missing folders above it; true when it exists already.
bool MakeFolders(const std::u16string& folder, std::u16string& reason);

// A new link at path holding target, as LinkTarget read it.
bool MakeLink(const std::u16string& path, const std::u16string& target, std::u16string& reason);

// A file, a link (not what it points to) or a folder with all it holds.
// Windows: moved to the Recycle Bin; elsewhere removed.
bool RemoveEntry(const std::u16string& path, std::u16string& reason);

} // namespace zw
