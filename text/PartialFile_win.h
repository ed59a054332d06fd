#pragma once
// The temporary file of a safe write on Windows (named as PartialName.h
// says), removed whichever way the write ends short of replacing its
// target: by its owner on an error, and on Ctrl+C, Ctrl+Break, the console
// window closing, logoff or shutdown by a console control handler that
// removes every temporary in flight before the process ends. Wine delivers
// SIGINT as Ctrl+C.
//
// A process ended outright (TerminateProcess, the Task Manager) leaves its
// temporary behind; RemoveLeftovers clears those of a target before the next
// write to it.

#include <windows.h>

#include <string>

namespace zw {

class TPartialFile {
public:
    // Creates the temporary beside target; Handle() is null and Error() the
    // reason when that fails. Open for writing and nothing else: no other
    // process can open or delete it while it is written.
    explicit TPartialFile(const std::u16string& target);
    ~TPartialFile();  // removes the temporary unless it replaced the target
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;

    HANDLE Handle() const { return FHandle; }
    DWORD Error() const { return FError; }

    // Puts everything written on the disk: 0, or the system's error.
    DWORD Flush();
    // Closes the temporary and puts it in target's place: 0, or the
    // system's error.
    DWORD Replace(const std::u16string& target);

    // The console control handler's part: the file goes once closed.
    void DeleteOnClose();

private:
    std::u16string FName;
    HANDLE FHandle = nullptr;
    DWORD FError = 0;
    bool FDone = false;
};

// Removes the temporaries that writes to target left behind, those whose
// process has ended and which no one holds open; every other entry of the
// folder stays.
void RemoveLeftovers(const std::u16string& target);

} // namespace zw
