// The content folder of the run: Assets/ of the source tree unless Engine::Init was given another
// (Engine::Options::assetsDir). The build list, scenes, templates and project settings files are
// read from it.
#pragma once

#include <filesystem>

namespace platform {
// Valid until the next Engine::Init or Engine::Shutdown.
const std::filesystem::path& AssetsDir();

namespace detail {
// Called by Engine::Init.
void SetAssetsDir(std::filesystem::path dir);
}  // namespace detail
}  // namespace platform
