/*
 * Checks when component hooks, delayed calls, routines and destruction happen, how scene changes
 * and look-ups treat objects, and how transforms combine. Most tests build a small scene, move
 * time on with Frame or Advance, and compare counters or a log that probe components write to.
 * That log is one shared list, because the order of hooks across components matters, and the
 * fixture empties it before each test. The transform tests do without the fixture and reset the
 * engine themselves.
 */
#include <string>
#include <vector>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Writes each hook to the log with its id, so several probes in one test can be told apart.
// Updates are also counted, for tests that need only the number.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); ++updates; }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    int updates = 0;
};

struct Ticker : Component {
    int steps = 0, invoked = 0, repeats = 0;
    // Waits first and counts afterwards, so the first step comes half a second after the start,
    // not at once.
    Routine Count() {
        for (;;) {
            co_await Seconds{0.5f};
            ++steps;
        }
    }
    void Once() { ++invoked; }
    void Again() { ++repeats; }
};

struct Singleton : Component {
    // A Ref reads empty once its object is destroyed, where a plain pointer would dangle after a
    // scene change. The Awake of a newer instance simply overwrites it.
    static inline Ref<Singleton> Instance;
    void Awake() override { Instance = this; }
};
}  // namespace

class Lifecycle : public SceneFixture {
protected:
    // The log is cleared after the base set-up, so anything logged while the fixture prepares the
    // scene is dropped as well.
    void SetUp() override {
        SceneFixture::SetUp();
        g_log.clear();
    }
};

TEST_F(Lifecycle, AwakeAndEnableBeforeStartAndStartOnceBeforeFirstUpdate) {
    auto* go = Make("a");
    auto* p = go->AddComponent<Probe>("a");
    EXPECT_TRUE(g_log.empty()) << "components wake at the end of the pass, after references are set";
    Frame();
    Frame();
    // Two frames give two updates but a single Start, which comes in the same frame as the first
    // Update.
    std::vector<std::string> want{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"};
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(p->updates, 2);
}

TEST_F(Lifecycle, HiddenObjectGetsNoUpdateAndItsRoutinesStop) {
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->transform());
    auto* p = child->AddComponent<Probe>("c");
    auto* t = child->AddComponent<Ticker>();
    Frame();
    t->StartCoroutine(t->Count());
    Advance(1.0f);
    int before = p->updates;
    EXPECT_GE(t->steps, 1);
    // Only the parent is switched off. The child becomes inactive through the hierarchy, and its
    // routine is ended at once instead of being paused.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(t->runningCoroutines(), 0);
    Advance(1.0f);
    EXPECT_EQ(p->updates, before);
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(p->updates, before + 1);
    EXPECT_EQ(g_log.back(), "c.Update");
}

TEST_F(Lifecycle, TimeScaleZeroHoldsInvokesRoutinesAndFixedSteps) {
    struct Fixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* go = Make("t");
    auto* t = go->AddComponent<Ticker>();
    auto* f = go->AddComponent<Fixed>();
    Frame();
    t->StartCoroutine(t->Count());
    t->Invoke(&Ticker::Once, 0.3f);
    t->InvokeRepeating(&Ticker::Again, 0.1f, 0.1f);
    Time::timeScale = 0.0f;
    int fixedBefore = f->n;
    // Two seconds is far beyond every delay set above, so a timer that ignored the time scale
    // would show up here.
    Advance(2.0f);
    EXPECT_EQ(t->steps, 0);
    EXPECT_EQ(t->invoked, 0);
    EXPECT_EQ(t->repeats, 0);
    EXPECT_EQ(f->n, fixedBefore);
    Time::timeScale = 1.0f;
    Advance(1.0f);
    // The delays begin to run only now: steps at 0.5 and 1.0 s, the single call at 0.3 s, and
    // repeats every 0.1 s. The counts of 10 and 50 allow one either way, since an event may fall
    // just on the last frame.
    EXPECT_EQ(t->steps, 2);
    EXPECT_EQ(t->invoked, 1);
    EXPECT_NEAR(t->repeats, 10, 1);
    EXPECT_NEAR(f->n - fixedBefore, 50, 1) << "fixed steps of 0.02 s";
    // Cancels by method, so only the repeating call is meant.
    t->CancelInvoke(&Ticker::Again);
    int r = t->repeats;
    Advance(0.5f);
    EXPECT_EQ(t->repeats, r);
}

TEST_F(Lifecycle, RoutineWaitsAndNestedRoutines) {
    struct Seq : Component {
        std::vector<std::string> trace;
        Routine Inner() {
            trace.push_back("inner start");
            co_await Seconds{1.0f};
            trace.push_back("inner end");
        }
        Routine Outer() {
            trace.push_back("outer start");
            co_await NextFrame{};
            trace.push_back("next frame " + std::to_string(Time::frameCount));
            // The nested routine begins in the same frame, which is why a single Frame below adds
            // both "next frame" and "inner start". The outer one goes on only when the inner has
            // finished.
            co_await Inner();
            trace.push_back("outer end");
        }
    };
    auto* s = Make("s")->AddComponent<Seq>();
    Frame();
    int f0 = Time::frameCount;
    s->StartCoroutine(s->Outer());
    ASSERT_EQ(s->trace.size(), 1u) << "a routine runs at once up to its first wait";
    Frame();
    EXPECT_EQ(s->trace.at(1), "next frame " + std::to_string(f0 + 1));
    EXPECT_EQ(s->trace.at(2), "inner start");
    // The inner wait of 1 s is still open after 0.9 s and over after 1.1 s. Both closing entries
    // then appear together, taking the trace from 3 to 5.
    Advance(0.9f);
    EXPECT_EQ(s->trace.size(), 3u);
    Advance(0.2f);
    ASSERT_EQ(s->trace.size(), 5u);
    EXPECT_EQ(s->trace[4], "outer end");
    EXPECT_EQ(s->runningCoroutines(), 0);
}

TEST_F(Lifecycle, RefReadsEmptyAfterDestroyAtEndOfFrame) {
    auto* go = Make("doomed");
    // Only the parent is destroyed below; the child, its component and the Refs to them must go
    // with it.
    auto* child = Make("kid", &go->transform());
    auto* p = child->AddComponent<Probe>("k");
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    Frame();
    Destroy(go);
    EXPECT_TRUE(ref) << "destroyed only at the end of the frame";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(g_log.back(), "k.OnDestroy");
    EXPECT_EQ(GameObject::Find("kid"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroy) {
    auto* go = Make("later");
    Ref<GameObject> ref(go);
    Frame();
    Destroy(go, 1.0f);
    // The two advances lie on either side of the one-second delay, so both an early and a late
    // removal would fail.
    Advance(0.9f);
    EXPECT_TRUE(ref);
    Advance(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SceneChangeKeepsPersistentObjectsAndNewSingletonReplacesOld) {
    SceneManager::Register("One", [] {
        GameObject::Create("keep")->AddComponent<Probe>("keep");
        GameObject::Create("one")->AddComponent<Singleton>();
    });
    SceneManager::Register("Two", [] { GameObject::Create("two")->AddComponent<Singleton>(); });
    SceneManager::LoadScene("One");
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    Ref<GameObject> keep(GameObject::Find("keep"));
    Ref<GameObject> one(GameObject::Find("one"));
    ASSERT_TRUE(keep && one);
    // Without this the object would go with scene One, as "one" does.
    DontDestroyOnLoad(keep);
    // A copy of the Ref, needed because the Awake in scene Two overwrites Instance; it shows what
    // a holder of the old instance sees.
    Ref<Singleton> first = Singleton::Instance;
    EXPECT_EQ(first.get(), one->GetComponent<Singleton>());

    SceneManager::LoadScene("Two");
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(one);
    EXPECT_FALSE(first) << "the instance left from the destroyed scene reads empty";
    ASSERT_TRUE(Singleton::Instance);
    EXPECT_EQ(Singleton::Instance->gameObject()->name, "two");
    // Look-ups by name must still reach an object carried over from an earlier scene.
    EXPECT_EQ(GameObject::Find("keep"), keep.get());
}

TEST_F(Lifecycle, AsyncLoadReportsProgressThenSwitches) {
    SceneManager::Register("Slow", [] { GameObject::Create("slow"); }, 4);
    auto op = SceneManager::LoadSceneAsync("Slow");
    std::vector<float> seen;
    // The limit of ten frames makes a load that does not finish fail the test instead of hanging
    // it.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        Frame();
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Slow");
    // The last entry belongs to the finished load and may be 1, so it is left out of the 0.9
    // limit. Writing i + 1 also avoids size() - 1, which would wrap round on an empty list.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], 0.9f);
        EXPECT_LE(seen[i], seen[i + 1]);
    }
}

TEST_F(Lifecycle, ObjectsCreatedDuringAPassJoinAfterIt) {
    struct Spawner : Component {
        int spawned = 0;
        void Update() override {
            // The counter lets only the first Update create an object; otherwise each frame would
            // add another.
            if (spawned++ == 0) GameObject::Create("spawned")->AddComponent<Probe>("s");
        }
    };
    Make("sp")->AddComponent<Spawner>();
    Frame();
    // The new component woke after the Update pass and starts in the next frame.
    std::vector<std::string> want{"s.Awake", "s.OnEnable"};
    EXPECT_EQ(g_log, want);
    Frame();
    EXPECT_EQ(g_log.back(), "s.Update");
}

TEST_F(Lifecycle, FindAndTags) {
    auto* a = Make("Canvas");
    auto* b = Make("Panel", &a->transform());
    b->tag = "Player";
    auto* hidden = Make("Hidden", &a->transform());
    hidden->SetActive(false);
    // A path narrows the search by parent, while the bare name finds the same object at any depth.
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), b);
    EXPECT_EQ(GameObject::Find("Panel"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    // Look-ups by name pass over inactive objects, even when the parent is active.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    b->AddComponent<Probe>();
    Frame();
    EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
    b->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    // The flag includes components on inactive objects, which the plain call leaves out.
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(Lifecycle, FindObjectsOfTypeFollowsComponentsAsTheyComeAndGo) {
    struct Special : Probe {
        using Probe::Probe;
    };
    // Joins the ids in the order found, so one string checks both which components are listed and
    // their order.
    auto ids = [](bool inactive) {
        std::string s;
        for (Probe* p : FindObjectsOfType<Probe>(inactive)) s += p->id;
        return s;
    };
    auto* a = Make("A");
    a->AddComponent<Probe>("a");
    Frame();
    EXPECT_EQ(ids(false), "a");  // the first look-up makes the list
    // Added after it, a subclass too; found before they wake, in creation order.
    auto* b = Make("B");
    b->AddComponent<Special>("b");
    // Goes on the older object but is created last. The expected "abc" therefore shows that the
    // order follows the components, not their objects.
    a->AddComponent<Probe>("c");
    EXPECT_EQ(ids(false), "abc");
    Frame();
    EXPECT_EQ(ids(false), "abc");
    EXPECT_EQ(FindObjectsOfType<Special>().size(), 1u);
    b->SetActive(false);
    EXPECT_EQ(ids(false), "ac");
    // GetComponent gives the first match, so "a" goes and "c" stays on the same object. B is still
    // hidden, hence the look-ups with true from here on.
    Destroy(a->GetComponent<Probe>());
    Frame();
    EXPECT_EQ(ids(true), "bc");
    Destroy(b);
    EXPECT_EQ(ids(true), "bc");  // until the end of the frame
    Frame();
    EXPECT_EQ(ids(true), "c");
    EXPECT_EQ(FindObjectOfType<Special>(true), nullptr);
}

// World values are cached; every way the chain can change must show at once in a child's.
TEST(TransformMath, WorldValuesFollowEveryChangeUpTheChain) {
    Engine::Get().ResetAll("T");
    auto* top = GameObject::Create("top");
    auto* mid = GameObject::Create("mid", &top->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    auto* other = GameObject::Create("other");
    // Far from the first chain, so a value kept from the old parent would be plainly wrong after
    // the move.
    other->transform().localPosition = {0, 100, 0};
    leaf->transform().localPosition = {0, 0, 1};
    Transform& t = leaf->transform();
    // Reads the position, the matrix and the rotation after each change, since one of them could
    // be stale while the others are right.
    auto expect = [&](Vector3 p, const char* what) {
        EXPECT_LT(glm::length(t.position() - p), 1e-4f) << what;
        // The cached matrix and rotation agree with the position.
        EXPECT_LT(glm::length(t.TransformPoint(Vector3(0.0f)) - p), 1e-4f) << what;
        Vector3 ahead = t.TransformPoint({0, 0, 1}) - p;
        EXPECT_LT(glm::length(t.rotation() * (Vector3(0, 0, 1) * t.lossyScale()) - ahead), 1e-4f) << what;
    };
    expect({0, 0, 1}, "start");
    top->transform().localPosition = {10, 0, 0};
    expect({10, 0, 1}, "the top moved");
    top->transform().localRotation = Euler(0, 90, 0);
    // A quarter turn about y carries +z to +x, so the leaf's offset (0, 0, 1) becomes (1, 0, 0)
    // and is added to x = 10.
    expect({11, 0, 0}, "the top turned");
    mid->transform().localScale = Vector3(2.0f);
    expect({12, 0, 0}, "the middle grew");
    t.localPosition = {0, 1, 1};
    // The offset (0, 1, 1) is doubled to (0, 2, 2) by the middle, turned to (2, 2, 0) by the top,
    // and moved by 10.
    expect({12, 2, 0}, "the leaf moved");
    // With false the local values are kept and the world position jumps: (0, 1, 1) + (0, 100, 0).
    t.SetParent(&other->transform(), false);
    expect({0, 101, 1}, "a new parent");
    t.SetParent(&mid->transform(), false);
    expect({12, 2, 0}, "back");
    mid->transform().localPosition = {0, 0, -0.0f};  // equal to 0 but not the same bits: looked at again
    expect({12, 2, 0}, "minus zero");
}

TEST(TransformMath, WorldAndLocalRoundTrip) {
    Engine::Get().ResetAll("T");
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", &p->transform());
    p->transform().localPosition = {10, 0, 0};
    p->transform().localRotation = Euler(0, 90, 0);
    c->transform().localPosition = {0, 0, 1};
    Vector3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // Takes a world position and has to undo the parent's move and turn to store it: here the
    // local position becomes (0, 5, -10).
    c->transform().SetPosition({0, 5, 0});
    EXPECT_NEAR(glm::length(c->transform().position() - Vector3(0, 5, 0)), 0, 1e-4);
    Vector3 e = ToEuler(Euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // LookRotation turns local forward, +z, onto the given direction.
    Vector3 f = LookRotation({1, 0, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-4);
    // Leaves no objects behind for the tests that follow.
    Engine::Get().ResetAll("T");
}
