/*
 * Checks how host objects and their components are found or created without duplicates.
 * GlobalMono::Instance() uses a scene object named "GlobalMono" as it is, attaches the component
 * if it lacks one, and otherwise creates a persistent host. Loading a scene tells the two kinds
 * apart, since a persistent host survives it and a found one does not. GetOrAddComponent is tested
 * on its own with an empty component type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <lumora/platform/engine/scene.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/global_mono.h>

#include "off_main_thread.h"

namespace {

class Thing : public plexa::Component {};

TEST(GlobalMono, CreatesOnePersistentHostAndReturnsTheSameComponent) {
  auto first = GlobalMono::Instance();
  auto second = GlobalMono::Instance();
  EXPECT_EQ(first, second);
  int hosts = 0;
  // The comparison adds 1 for each object of that name, so a second host would show as 2.
  for (const auto& o : plexa::AllObjects()) hosts += o->Name() == "GlobalMono";
  EXPECT_EQ(hosts, 1);
  plexa::LoadScene();
  EXPECT_TRUE(first->IsAlive());
  EXPECT_EQ(GlobalMono::Instance(), first);
}

TEST(GlobalMono, UsesAHostFoundInTheSceneAsItIs) {
  auto host = plexa::CreateObject("GlobalMono");
  auto existing = host->AddComponent<GlobalMono>();
  EXPECT_EQ(GlobalMono::Instance(), existing);
  // Counts every object, so it relies on the test starting with none left over.
  EXPECT_EQ(plexa::AllObjects().size(), 1u);
  EXPECT_FALSE(host->IsPersistent());
  // A found host goes away with its scene; the next call creates one anew.
  plexa::LoadScene();
  auto fresh = GlobalMono::Instance();
  // The old component is still held here, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(fresh, existing);
  EXPECT_TRUE(fresh->gameObject()->IsPersistent());
}

TEST(GlobalMono, AttachesTheComponentToAFoundHostWithoutOne) {
  auto host = plexa::CreateObject("GlobalMono");
  auto mono = GlobalMono::Instance();
  EXPECT_EQ(mono->gameObject(), host);
  EXPECT_EQ(host->GetComponent<GlobalMono>(), mono);
}

TEST(GetOrAddComponent, ReturnsTheSameComponentAndNeverAttachesASecond) {
  auto object = plexa::CreateObject("AdsObject");
  auto a = GetOrAddComponent<Thing>(object);
  auto b = GetOrAddComponent<Thing>(object);
  EXPECT_EQ(a, b);
  EXPECT_EQ(object->Components().size(), 1u);
  plexa::Destroy(std::static_pointer_cast<plexa::Component>(a));
  auto c = GetOrAddComponent<Thing>(object);  // a destroyed one counts as absent
  EXPECT_NE(c, a);
  EXPECT_THROW(GetOrAddComponent<Thing>(nullptr), std::invalid_argument);
}

// Off the main thread it is refused before it looks: a worker neither
// attaches a component nor finds one, whether the object carries one or not.
TEST(GetOrAddComponent, OffTheMainThreadIsRefusedAndAttachesNothing) {
  auto bare = plexa::CreateObject("Bare");
  auto carrying = plexa::CreateObject("Carrying");
  auto thing = carrying->AddComponent<Thing>();
  for (const auto& object : {bare, carrying}) {
    EXPECT_EQ(lumora::testing::RefusalOffTheMainThread([&] { GetOrAddComponent<Thing>(object); }),
              lumora::testing::OffTheMainThread("GetOrAddComponent"));
  }
  EXPECT_TRUE(bare->Components().empty());
  EXPECT_EQ(carrying->Components(), std::vector<std::shared_ptr<plexa::Component>>{thing});
}

}  // namespace
