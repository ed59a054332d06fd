#pragma once
// The folder comparison's filters as the registry keeps them for the user,
// below the program's Options key beside the other switches.

#include "folders/FolderFilters.h"

namespace zw {

TFolderFilters ReadFolderFilters();
void WriteFolderFilters(const TFolderFilters& filters);

} // namespace zw
