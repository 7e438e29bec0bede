/*
 * Pins how a scene host is found or made and how a component is attached only once.
 * GlobalMono::Instance uses an object of that name as it finds it, adds the component if it is
 * absent, and creates a persistent object only when there is none. Loading a scene tells the two
 * kinds apart, since only persistent objects survive it. The object counts need a scene that
 * starts empty.
 */
#include <gtest/gtest.h>

#include <lumora/platform/engine/scene.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/global_mono.h>

namespace {

class Thing : public plexa::Component {};

TEST(GlobalMono, CreatesOnePersistentHostAndReturnsTheSameComponent) {
  auto first = GlobalMono::Instance();
  auto second = GlobalMono::Instance();
  EXPECT_EQ(first, second);
  int hosts = 0;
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
  EXPECT_EQ(plexa::AllObjects().size(), 1u);
  EXPECT_FALSE(host->IsPersistent());
  // A found host goes away with its scene; the next call creates one anew.
  plexa::LoadScene();
  auto fresh = GlobalMono::Instance();
  // The test still holds the old component, so its address cannot be reused and the inequality
  // proves a new one.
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

}  // namespace
