// Per-frame cost of the engine loop with many behaviours and routines.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Worker : public Behaviour {
public:
    float value = 0;
    void Start() override { StartCoroutine(Work()); }
    void Update() override { value += Time::deltaTime(); }

private:
    Routine Work() {
        for (int i = 0;; ++i) {
            transform()->SetLocalPosition(Vector3(value, 0, 0));
            if (i % 4 == 3) {
                co_yield WaitForSeconds(0.05f);
            } else {
                co_yield nullptr;
            }
        }
    }
};

void BM_TickBehavioursWithRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) GameObject::Create("Worker")->AddComponent<Worker>();
    engine.Tick(1.0 / 60.0);  // Start and first routine segments
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.counters["behaviours"] = count;
    state.counters["routines"] = static_cast<double>(engine.coroutines().RunningCount());
}
BENCHMARK(BM_TickBehavioursWithRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One iteration is a batch of 100 objects plus one tick, so the reported time is per hundred, not
// per object.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            GameObject* go = GameObject::Create("Temp");
            go->AddComponent<Worker>();
            Object::Destroy(go);
        }
        engine.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
