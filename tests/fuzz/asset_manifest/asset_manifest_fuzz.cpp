// Fuzz target: the root manifest of the asset packages, and the dependency walk over it that
// the asset loader runs for every package.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/assets/AssetManifest.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<AssetManifest> manifest = AssetManifest::FromText(FuzzInput::Text(data, size), "fuzz");
    if (manifest == nullptr) {
        return 0;
    }
    for (const AssetManifest::Package& package : manifest->Packages()) {
        (void)manifest->Find(package.name);
        for (const std::string& dependency : manifest->GetAllDependencies(package.name)) {
            (void)manifest->Find(dependency);
        }
    }
    (void)manifest->GetAllDependencies("no such package");
    return 0;
}
