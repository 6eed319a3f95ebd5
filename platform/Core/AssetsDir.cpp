/*
 * Reads and replaces the content folder, which is held in the world object, not here.
 */
#include "platform/Core/AssetsDir.h"

#include "platform/Core/detail/World.h"

namespace platform {

const std::filesystem::path& AssetsDir() {
    return detail::world().assetsDir;
}

void detail::SetAssetsDir(std::filesystem::path dir) {
    world().assetsDir = std::move(dir);
}

}  // namespace platform
