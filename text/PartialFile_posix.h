#pragma once
// The temporary file of a safe write on Linux (named as PartialName.h says),
// removed whichever way the write ends short of replacing its target: by
// its owner on an error, and on SIGHUP, SIGINT or SIGTERM by a signal
// handler that removes every temporary in flight before the process ends as
// the signal would have ended it. A file size limit (SIGXFSZ) fails the
// write instead of ending the process. Signals that the program handles or
// ignores itself are left to it.
//
// A process killed outright (SIGKILL, a crash) leaves its temporary behind;
// RemoveLeftovers clears those of a target before the next write to it.

#include <string>

namespace zw {

class TPartialFile {
public:
    // Creates the temporary beside target (a name as the system takes it,
    // links already followed) with the given permissions. Fd() < 0 and
    // Error() the reason when that fails.
    TPartialFile(const std::string& target, unsigned mode);
    ~TPartialFile();  // removes the temporary unless it replaced the target
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;

    int Fd() const { return FFd; }
    int Error() const { return FError; }

    // Puts everything written on the disk and closes the file: 0, or the
    // system's error.
    int Flush();
    // Renames the flushed temporary to target: 0, or the system's error.
    int Replace(const std::string& target);

private:
    std::string FName;
    int FFd = -1;
    int FError = 0;
    int FSlot = -1;  // its place among the temporaries in flight
    bool FDone = false;
};

// Removes the temporaries that writes to target left behind, those whose
// process has ended and which nobody holds open; every other entry of the
// folder stays.
void RemoveLeftovers(const std::string& target);

} // namespace zw
