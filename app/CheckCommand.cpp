// `tolvaren check [PATH]`: validates the content as the game would load it, without playing.
#include <iostream>

#include "app/GameRun.hpp"
#include "app/registration/GameSetup.hpp"
#include "platform/Log.hpp"
#include "platform/level/ContentCheck.hpp"

int runCheck(const RunOptions& options, const std::string& path) {
    const CheckHooks hooks = contentCheckHooks(options.contentDir);
    const FaultList faults = path.empty() ? checkContent(options.contentDir, hooks)
                                          : checkContentFile(options.contentDir, path, hooks);
    devlog::flush();  // what the check logged, before its findings
    for (const std::string& fault : faults) std::cout << fault << '\n';
    if (faults.empty()) {
        std::cout << "check: " << (path.empty() ? options.contentDir : path) << " is clean\n";
        return 0;
    }
    std::cout << "check: " << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
    return 1;
}
