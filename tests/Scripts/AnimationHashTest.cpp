// The animation name table: each entry is the hash under which the animator keeps the parameter
// of that name, so a scene's animator set by name reads back through the table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AnimationHash.h"
#include "platform/Platform.h"
#include "platform/Presentation/Animator.h"
#include "support/EngineTest.h"

namespace {

class AnimationHashTest : public EngineTest {};

struct Entry {
    int hash;
    const char* name;
};

TEST_F(AnimationHashTest, EachEntryReadsTheAnimatorParameterOfItsName) {
    const Entry table[] = {
        {AnimationHash::Velocity, "Velocity"},   {AnimationHash::MoveSpeed, "MoveSpeed"},
        {AnimationHash::Move, "Move"},           {AnimationHash::Win, "Win"},
        {AnimationHash::Lost, "Lost"},           {AnimationHash::Hit, "Hit"},
        {AnimationHash::Drift, "Drift"},         {AnimationHash::DriftSide, "DriftSide"},
        {AnimationHash::Jump, "Jump"},           {AnimationHash::Dead, "Dead"},
        {AnimationHash::Attack, "Attack"},       {AnimationHash::AttackIndex, "AttackIndex"},
        {AnimationHash::Walk, "Walk"},           {AnimationHash::Throw, "Throw"},
        {AnimationHash::WalkIndex, "WalkIndex"},
    };
    Animator* animator = GameObject::Create("Figure")->AddComponent<Animator>();
    // A different value under every name, so two entries swapped or sharing a hash show.
    int value = 1;
    for (const Entry& e : table) animator->SetInteger(std::string(e.name), value++);
    value = 1;
    std::set<int> hashes;
    for (const Entry& e : table) {
        EXPECT_EQ(animator->GetInteger(e.hash), value++) << e.name;
        hashes.insert(e.hash);
    }
    EXPECT_EQ(hashes.size(), std::size(table));
}

}  // namespace
