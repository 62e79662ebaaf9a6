// Cost of building one frame's draw batches (front end + headless backend)
// for a stage-sized scene: a few hundred meshes in a handful of materials.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/PrimitiveObject.h"

using namespace engine;

namespace {

// Builds the scene once, outside the timed loop, so an iteration measures one RenderFrame call
// with no object creation and no engine tick in it.
void BM_RenderFrame(benchmark::State& state) {
    Engine engine;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 25, -30));
    cam->transform()->LookAt(Vector3(0, 0, 5));
    std::shared_ptr<Material> paints[4] = {Material::Create(Color::red()), Material::Create(Color::green()),
                                           Material::Create(Color::blue()), Material::Create(Color::white())};
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // The shape pattern repeats every 3 objects and the material every 4, so each of the eight
        // shape and material pairs turns up within any 12 objects in a row.
        GameObject* go = PrimitiveObject::Create(i % 3 == 0 ? PrimitiveType::Sphere : PrimitiveType::Cube);
        // Rows of 20 along x, stacked in z: object 45 has 45 % 20 = 5, so x = -5, and 45 / 20 = 2,
        // so z = 2.
        go->transform()->SetPosition(Vector3(static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20)));
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(paints[i % 4]);
    }
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    for (auto _ : state) {
        render.RenderFrame();
        benchmark::DoNotOptimize(render.lastFrameStats().drawCalls);
    }
    // Taken from the last frame alone, not summed over the iterations.
    state.counters["drawCalls"] = render.lastFrameStats().drawCalls;
}
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
