// What the frame loop asks of the scene module. Internal: Engine::Init, Engine::Step and
// Engine::Shutdown (platform/Runtime) call these.
#pragma once

namespace platform::detail {

// Reads Assets/build.json into the build list. Returns false (and logs why) when it is missing
// or unreadable; the list is empty then.
bool ReadBuildList();
// Loads a scene of the build list now (Engine::LoadFirstScene). False, logged, when it fails.
bool LoadSceneNow(int buildIndex, bool additive);
// The loads requested during the frame, in request order (the clean-up phase).
void ProcessPendingLoads();
// Forgets the build list and any requested load.
void ResetScenes();
// Empties the asset cache (templates and loaded assets are forgotten).
void ResetResources();

}  // namespace platform::detail
