// The native command-line program: the headless commands only.
#include "commandline/CommandLine.h"
#include "Headless.h"
#include "HeadlessMerge.h"
#include "HeadlessFolders.h"
#include "HeadlessUnified.h"
#include "base/Unicode.h"

#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv)
{
    // One short run: keep freed memory for the next stage rather than handing
    // it back to the system and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    // Names in any bytes, each passed back to the system as it came; shown
    // in messages and the export's header as ShownName shows them.
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(zw::FileNameFromBytes(argv[i]));
    const zw::TCommandLine command = zw::ParseCommandLine(args, zw::TProgram::ExportOnly);
    if (command.Command == zw::TCommand::Answer) {
        std::fputs(zw::Utf16ToUtf8(command.Out).c_str(), stdout);
        std::fputs(zw::Utf16ToUtf8(command.Err).c_str(), stderr);
        return command.ExitCode;
    }
    const auto writeTo = [](std::FILE* stream) {
        return [stream](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
        };
    };
    std::u16string error, conflicts;
    const int code = zw::IsFolderCommand(command)
                         ? zw::RunHeadlessFolders(command, writeTo(stdout), writeTo(stderr), error)
                     : command.Command == zw::TCommand::Unified ? zw::RunHeadlessUnified(command, writeTo(stdout), error)
                     : command.Command == zw::TCommand::Merge
                         ? zw::RunHeadlessMerge(command, writeTo(stdout), error, conflicts)
                         : zw::RunHeadlessExport(command, error);
    if (!conflicts.empty())
        std::fprintf(stderr, "zwilix: %s\n", zw::Utf16ToUtf8(conflicts).c_str());
    if (code == 2 && !error.empty())
        std::fprintf(stderr, "zwilix: %s\n", zw::Utf16ToUtf8(error).c_str());
    return code;
}
