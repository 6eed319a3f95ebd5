// Sound: a pooled one-shot sound object; plays when activated, gives itself back when done.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Presentation/Audio.h"

// Plays through the sound manager, so it stays silent while sound is off; on the first frame
// its source is not playing it deactivates its object, which frees it for the pool.
class Sound : public Component {
public:
    // Editor-set; give it playOnAwake off, or it would sound whatever the switch says.
    Ref<AudioSource> source;

protected:
    void OnEnable() override;
    void Update() override;
};
