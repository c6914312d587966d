#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "support/recorder.hpp"

using namespace engine;
using testing_support::IndexOf;
using testing_support::Journal;
using testing_support::kFrame;
using testing_support::Recorder;

namespace {

/// Runs an action from inside its Update on a chosen frame.
class Trigger : public Component {
public:
    std::function<void()> action;
    std::int64_t onFrame = 1;
    void Update() override {
        if (gameObject().runtime().time().frameCount == onFrame && action) action();
    }
};

}  // namespace

TEST(Lifecycle, SceneLoadCreatesAndEnablesEveryObjectBeforeAnyStart) {
    Journal j;
    Runtime rt;
    rt.RegisterScene("S", [&](Runtime& r) {
        r.CreateObject("a").AddComponent<Recorder>(j, "a");
        r.CreateObject("b").AddComponent<Recorder>(j, "b");
    });
    rt.LoadSceneNow("S");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    rt.Frame(kFrame);
    // Start precedes each Update, and every LateUpdate follows every Update.
    EXPECT_LT(IndexOf(j, "b.Start"), IndexOf(j, "a.Update"));
    EXPECT_LT(IndexOf(j, "b.Update"), IndexOf(j, "a.LateUpdate"));
    EXPECT_EQ(rt.activeSceneName(), "S");
}

TEST(Lifecycle, ObjectCreatedMidFrameStartsNextFrameAndSkipsThisFramesSteps) {
    Journal j;
    Runtime rt;
    auto& spawner = rt.CreateObject("spawner").AddComponent<Trigger>();
    spawner.action = [&] { rt.CreateObject("late").AddComponent<Recorder>(j, "late"); };
    rt.Frame(kFrame);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));  // no LateUpdate before its Start
    rt.Frame(kFrame);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    Journal j;
    Runtime rt;
    GameObject* panel = nullptr;
    rt.Build([&] {
        panel = &rt.CreateObject("panel");
        panel->AddComponent<Recorder>(j, "p");
        panel->SetActive(false);
    });
    rt.Frame(kFrame);
    EXPECT_TRUE(j.empty());
    panel->SetActive(true);
    EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable"}));
    panel->SetActive(false);
    panel->SetActive(true);
    rt.Frame(kFrame);
    EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndStaleHandlesStayGone) {
    Journal j;
    Runtime rt;
    GameObject& victim = rt.CreateObject("victim");
    victim.AddComponent<Recorder>(j, "v");
    GameObject& child = rt.CreateObject("child", victim.handle());
    ObjectHandle h = victim.handle(), hc = child.handle();
    auto& killer = rt.CreateObject("killer").AddComponent<Trigger>();
    killer.onFrame = 2;
    bool aliveAfterDestroyCall = false;
    killer.action = [&] {
        rt.Destroy(h);
        aliveAfterDestroyCall = static_cast<bool>(h);
    };
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_TRUE(aliveAfterDestroyCall);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_EQ(j.back(), "v.OnDestroy");
    EXPECT_EQ(j[j.size() - 2], "v.OnDisable");
    // The freed slot is reused; the old handle must not reach the new occupant.
    GameObject& reused = rt.CreateObject("reused");
    EXPECT_EQ(reused.handle().Id().index == h.Id().index || reused.handle().Id().index == hc.Id().index, true);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_EQ(rt.Find("reused"), &reused);
}

TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    Runtime rt;
    ObjectHandle h = rt.CreateObject("burst").handle();
    rt.Destroy(h, 0.5f);
    rt.time().timeScale = 0.5f;
    for (int i = 0; i < 59; ++i) rt.Frame(kFrame);  // 0.49 scaled seconds
    EXPECT_TRUE(h);
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, SceneLoadKeepsSurvivorsAndReplacesTheRest) {
    Journal j;
    Runtime rt;
    int loadedEvents = 0;
    rt.sceneLoaded.Subscribe([&](const std::string& name) {
        ++loadedEvents;
        EXPECT_TRUE(name == "A" || name == "B");
    });
    ObjectHandle keeper, local;
    rt.RegisterScene("A", [&](Runtime& r) {
        GameObject& k = r.CreateObject("keeper");
        k.tag = "MusicPlayer";
        r.DontDestroyOnLoad(k);
        keeper = k.handle();
        local = r.CreateObject("local").handle();
    });
    rt.RegisterScene("B", [&](Runtime& r) { r.CreateObject("b-object"); });
    rt.LoadSceneNow("A");
    rt.LoadScene("B");
    EXPECT_TRUE(local) << "a load happens at the end of the frame, not at the call";
    rt.Frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "B");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(rt.Find("b-object"), nullptr);
    EXPECT_EQ(rt.FindWithTag("MusicPlayer"), keeper.Get());
    EXPECT_EQ(loadedEvents, 2);
    EXPECT_NEAR(rt.timeSinceLevelLoad(), 0.0f, 1e-6f);
}

TEST(Lifecycle, UnknownSceneIsLoggedAndNothingChanges) {
    log::SetStderrEnabled(false);
    log::Capture cap;
    Runtime rt;
    rt.RegisterScene("A", [](Runtime& r) { r.CreateObject("x"); });
    rt.LoadSceneNow("A");
    rt.LoadScene("Nowhere");
    rt.Frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "A");
    EXPECT_NE(rt.Find("x"), nullptr);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].find("Nowhere"), std::string::npos);
    log::SetStderrEnabled(true);
}

TEST(Lifecycle, TemplatesBuildTheirWholeHierarchyBeforeCreationSteps) {
    Journal j;
    Runtime rt;
    Prefab snake{"Snake", [&](GameObject& root) {
                     root.AddComponent<Recorder>(j, "head");
                     GameObject& part = root.runtime().CreateObject("part", root.handle());
                     part.AddComponent<Recorder>(j, "part");
                     part.transform().SetLocalPosition({1, 0, 0});
                 }};
    ObjectHandle h = rt.Instantiate(snake, {5, 5, 0}, Quat::FromZ(90));
    EXPECT_EQ(j, (Journal{"head.Awake", "head.OnEnable", "part.Awake", "part.OnEnable"}));
    GameObject* part = h->transform().GetChild(0);
    ASSERT_NE(part, nullptr);
    Vec3 p = part->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5f);
    EXPECT_NEAR(p.y, 6, 1e-5f);  // rotated by the root's 90 degrees
    std::vector<Recorder*> all;
    h->GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(rt.FindObjectsOfType<Recorder>().size(), 2u);
}

namespace {
/// Moves another object under a new parent from its Awake.
class Mover : public Component {
public:
    ObjectHandle moved, to;
    void Awake() override { moved->transform().SetParent(to, false); }
};
}  // namespace

// A template's objects get their creation steps once each, parent before children, however wide
// the template, and also one that its parent's Awake moved away before the walk of its children.
TEST(Lifecycle, EveryObjectOfAWideTemplateIsCreatedOnceAndInOrder) {
    Journal j;
    Runtime rt;
    GameObject& elsewhere = rt.CreateObject("elsewhere");
    constexpr int kChildren = 10;  // more than a parent's walk copies without the heap
    Prefab wide{"Wide", [&](GameObject& root) {
                    root.AddComponent<Recorder>(j, "root");
                    GameObject* last = nullptr;
                    for (int i = 0; i < kChildren; ++i) {
                        last = &root.runtime().CreateObject("child", root.handle());
                        last->AddComponent<Recorder>(j, "c" + std::to_string(i));
                    }
                    GameObject& grandchild = root.runtime().CreateObject("grandchild", last->handle());
                    grandchild.AddComponent<Recorder>(j, "g");
                    auto& mover = root.AddComponent<Mover>();
                    mover.moved = last->handle();
                    mover.to = elsewhere.handle();
                }};
    rt.Instantiate(wide, {0, 0, 0}, Quat::Identity());
    Journal expected{"root.Awake", "root.OnEnable", "c0.Awake", "c0.OnEnable"};
    for (int i = 1; i < kChildren - 1; ++i) {
        expected.push_back("c" + std::to_string(i) + ".Awake");
        expected.push_back("c" + std::to_string(i) + ".OnEnable");
    }
    // The last child left the root before the root's walk: it has its own turn, after the others.
    for (const char* e : {"c9.Awake", "c9.OnEnable", "g.Awake", "g.OnEnable"}) expected.push_back(e);
    EXPECT_EQ(j, expected);
}

namespace {
class Shape : public Component {};
class Round : public Shape {};
class Square final : public Shape {};
class Unrelated : public Component {};
}  // namespace

TEST(ComponentLookup, FindsByClassAndBaseClassAndNeverByAnUnrelatedOne) {
    Runtime rt;
    GameObject& roundThing = rt.CreateObject("round");
    GameObject& squareThing = rt.CreateObject("square");
    Round& round = roundThing.AddComponent<Round>();
    Square& square = squareThing.AddComponent<Square>();
    // Asked twice each: the second answer comes from what the first one learnt of the class.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(roundThing.GetComponent<Round>(), &round);
        EXPECT_EQ(roundThing.GetComponent<Shape>(), &round);
        EXPECT_EQ(roundThing.GetComponent<Component>(), &round);
        EXPECT_EQ(roundThing.GetComponent<Square>(), nullptr);
        EXPECT_EQ(roundThing.GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(squareThing.GetComponent<Shape>(), &square);
        EXPECT_EQ(squareThing.GetComponent<Round>(), nullptr);
        EXPECT_EQ(rt.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&round, &square}));
    }
}

template <class T>
T& OnNewObject(Runtime& rt, const char* name) {
    return rt.CreateObject(name).AddComponent<T>();
}

// The search by class follows objects as they come, go and switch off, across classes.
TEST(ComponentLookup, FindsTheLiveOnesInTheOrderTheyWereAddedAsObjectsComeAndGo) {
    Runtime rt;
    Round& first = OnNewObject<Round>(rt, "first");
    Square& second = OnNewObject<Square>(rt, "second");
    Round& third = OnNewObject<Round>(rt, "third");
    OnNewObject<Unrelated>(rt, "unrelated");
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&first, &second, &third}));
    EXPECT_EQ(rt.FindObjectOfType<Shape>(), &first);

    rt.Destroy(first.gameObject().handle());
    EXPECT_EQ(rt.FindObjectsOfType<Shape>().size(), 3u) << "destruction waits for the end of the frame";
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&second, &third}));
    EXPECT_EQ(rt.FindObjectOfType<Round>(), &third);

    second.gameObject().SetActive(false);
    third.SetEnabled(false);
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(), std::vector<Shape*>{});
    EXPECT_EQ(rt.FindObjectOfType<Shape>(), nullptr);
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(true), (std::vector<Shape*>{&second, &third}));

    Round& fourth = OnNewObject<Round>(rt, "fourth");  // may take the first one's place
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(true), (std::vector<Shape*>{&second, &third, &fourth}));
    EXPECT_EQ(rt.FindObjectOfType<Shape>(), &fourth);

    rt.Destroy(third.gameObject().handle());  // the one that moved up when the first left
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rt.FindObjectsOfType<Shape>(true), (std::vector<Shape*>{&second, &fourth}));
}

namespace {
/// Switches another object off from its OnEnable.
class Hider : public Component {
public:
    ObjectHandle hidden;
    void OnEnable() override { hidden->SetActive(false); }
};
/// Only a per-frame step, no Start of its own.
class Stepper : public Component {
public:
    int steps = 0;
    void Update() override { ++steps; }
};
}  // namespace

// Switching a hierarchy on or off reaches every part whose state changes, parent before child,
// and none that is switched off itself: those come to life when they are switched on.
TEST(Lifecycle, SwitchingAHierarchyReachesEveryPartThatFollowsAndNoneSwitchedOffItself) {
    Journal j;
    Runtime rt;
    GameObject *root = nullptr, *hidden = nullptr;
    rt.Build([&] {
        root = &rt.CreateObject("root");
        root->AddComponent<Recorder>(j, "root");
        GameObject& body = rt.CreateObject("body", root->handle());
        body.AddComponent<Recorder>(j, "body");
        rt.CreateObject("shape", body.handle()).AddComponent<Recorder>(j, "shape");
        hidden = &rt.CreateObject("hidden", root->handle());
        hidden->AddComponent<Recorder>(j, "hidden");
        rt.CreateObject("below", hidden->handle()).AddComponent<Recorder>(j, "below");
        rt.CreateObject("last", root->handle()).AddComponent<Recorder>(j, "last");
        hidden->SetActive(false);
        root->SetActive(false);  // as a stock of pellets is built
    });
    EXPECT_TRUE(j.empty());
    root->SetActive(true);
    EXPECT_EQ(j, (Journal{"root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable", "shape.Awake", "shape.OnEnable",
                          "last.Awake", "last.OnEnable"}));
    j.clear();
    hidden->GetComponent<Recorder>()->SetEnabled(false);  // while hidden: nothing to call
    hidden->GetComponent<Recorder>()->SetEnabled(true);
    hidden->SetActive(true);
    EXPECT_EQ(j, (Journal{"hidden.Awake", "hidden.OnEnable", "below.Awake", "below.OnEnable"}));
    j.clear();
    root->SetActive(false);
    EXPECT_EQ(j, (Journal{"root.OnDisable", "body.OnDisable", "shape.OnDisable", "hidden.OnDisable", "below.OnDisable",
                          "last.OnDisable"}));
    j.clear();
    // A part its parent's OnEnable switches off during the walk is passed over, then stays off.
    auto& hider = root->AddComponent<Hider>();
    hider.hidden = root->transform().GetChild(0)->handle();  // the body
    root->SetActive(true);
    EXPECT_EQ(j, (Journal{"root.OnEnable", "hidden.OnEnable", "below.OnEnable", "last.OnEnable"}));
    EXPECT_FALSE(hider.hidden->activeInHierarchy());
}

// A behaviour with a per-frame step and no Start of its own still waits for its start: enabled
// during a frame's Update, it steps from the next frame on.
TEST(Lifecycle, ABehaviourWithoutAStartStillStepsOnlyFromTheFrameAfterItCameOn) {
    Runtime rt;
    auto& trigger = rt.CreateObject("trigger").AddComponent<Trigger>();
    GameObject& later = rt.CreateObject("later");  // steps after the trigger within a frame
    auto& stepper = later.AddComponent<Stepper>();
    later.SetActive(false);
    trigger.action = [&] { later.SetActive(true); };
    rt.Frame(kFrame);
    EXPECT_EQ(stepper.steps, 0);
    rt.Frame(kFrame);
    EXPECT_EQ(stepper.steps, 1);
}
