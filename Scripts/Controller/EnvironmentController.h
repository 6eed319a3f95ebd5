// EnvironmentController: the stored environment index, advanced every fifth normal level.
#pragma once

#include <vector>

#include "platform/Core/Component.h"

class EnvironmentView;
class LevelInfoView;
class Material;
class Sprite;

// Preference key "Environment": the current index, 0..max - 1 (missing reads 0).
class EnvironmentController : public Component {
public:
    // The environment moves on each time the count of won normal levels reaches a multiple.
    static constexpr int kLevelsPerEnvironment = 5;

    // The environment built by Initialise.
    Ref<EnvironmentView> current;
    // Number of environments.
    int max = 3;
    // When 0 or more, Initialise builds this environment instead of the stored one.
    int debugEnv = -1;
    Ref<GameObject> postProccessing;  // nothing reads it
    // One picture per environment, shown by the level-info panel.
    std::vector<Ref<Sprite>> environmentImages;
    Ref<LevelInfoView> levelInfoView;
    Ref<Material> waterMaterial;  // nothing reads it

    int GetCurrentIndex() const;
    // Stores the next index, wrapping to 0 at max.
    void Increase();
    // Increase when levelNo is a multiple of kLevelsPerEnvironment.
    void CheckToUnlock(int levelNo);
    // Instantiates the template "Prefabs/Environments/Environment<i>" and activates it.
    void Initialise();
};
