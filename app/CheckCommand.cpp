// `tolvaren check [PATH]`: validates the content as the game would load it, without playing.
#include <iostream>

#include "app/GameRun.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"

int runCheck(const RunOptions& options, const std::string& path) {
    // Every part key the game reads must be known, or each would be reported as unknown.
    registerPhysicsPartReaders();
    registerRenderPartReaders();
    const FaultList faults = path.empty() ? checkContent(options.contentDir)
                                          : checkContentFile(options.contentDir, path);
    for (const std::string& fault : faults) std::cout << fault << '\n';
    if (faults.empty()) {
        std::cout << "check: " << (path.empty() ? options.contentDir : path) << " is clean\n";
        return 0;
    }
    std::cout << "check: " << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
    return 1;
}
