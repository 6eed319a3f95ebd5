// UICharacterGift: the character gift panel: a car brings a gift box, the box opens on a tap, and
// leaving passes the gifted shop item to the shop's selection (selected when owned, else bought
// with coins when they cover it).
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class Animator;
class ItemInfo;
class ParticleSystem;

class UICharacterGift : public Component {
public:
    static constexpr float kMoveTime = 0.2f;
    static constexpr float kLandAfter = 0.17f;
    static constexpr float kSquashTime = 0.1f;
    static constexpr float kOpenWait = 1.0f;
    // Where the car drives off to once it has dropped the box.
    static constexpr float kCarExitX = -850;

    // Held only while the panel is enabled.
    static inline StaticInstance<UICharacterGift, InstanceClaim::WhileEnabled> Instance;

    Ref<GameObject> UIBackButton;
    Ref<GameObject> UIUseCoinButton;
    Ref<GameObject> UICharacterShowCase;    // read by nothing
    Ref<GameObject> UICharacterMeshParent;  // read by nothing
    Ref<GameObject> UICar;
    Ref<GameObject> UIGiftBox;
    Ref<GameObject> UIGiftBoxHolder;
    Ref<Animator> UIGiftBoxAnimator;
    Ref<ParticleSystem> particle;
    // No opening is under way: the box may be opened and Back acts.
    bool isToClose = true;
    // An opening has ended; read by nothing.
    bool isFinished = false;
    // The shop cell of the gifted item; may be empty.
    Ref<ItemInfo> info;

    void OpenGiftBox();
    // Unless an opening is under way: the click, the gifted item to the shop's selection, and the
    // gem counter shown again.
    void Back();
    void ShowcaseCharacter() {}

    Routine ShowGiftBox();
    Routine StartToOpen();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
