// ringaway: until the game's scenes exist, a headless demo of the engine: an
// object turned by a routine, one line per simulated second.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Options {
    double seconds = 5.0;
    double frameTime = 1.0 / 60.0;
    int seed = 1;
    bool headless = true;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: ringaway [--headless] [--seconds N] [--fps N] [--seed N] [--data-dir PATH] [--assets PATH]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ringaway: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            const char* v = next("--seconds");
            if (!v) return false;
            o.seconds = std::atof(v);
        } else if (a == "--fps") {
            const char* v = next("--fps");
            if (!v) return false;
            double fps = std::atof(v);
            if (fps <= 0) return false;
            o.frameTime = 1.0 / fps;
        } else if (a == "--seed") {
            const char* v = next("--seed");
            if (!v) return false;
            o.seed = std::atoi(v);
        } else if (a == "--data-dir") {
            const char* v = next("--data-dir");
            if (!v) return false;
            DataPath::Set(v);
        } else if (a == "--assets") {
            const char* v = next("--assets");
            if (!v) return false;
            Resources::SetRoot(v);
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "ringaway: unknown option '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

// Turns its object at a steady rate, one step per frame.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90.0f;

    void Awake() override {
        StartCoroutine(Turn());
        StartCoroutine(Report());
    }

private:
    Routine Turn() {
        for (;;) {
            transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0));
            co_yield nullptr;
        }
    }

    Routine Report() {
        for (;;) {
            co_yield WaitForSeconds(1.0f);
            Vector3 f = transform()->forward();
            std::printf("t=%5.2fs frame=%4d yaw=%6.1f forward=(%5.2f, %5.2f, %5.2f)\n", Time::time(),
                        Time::frameCount(), transform()->eulerAngles().y, f.x, f.y, f.z);
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    Random::InitState(options.seed);
    Engine engine;
    GameObject* go = GameObject::Create("Spinner");
    go->AddComponent<Spinner>()->degreesPerSecond = Random::Range(60.0f, 120.0f);
    std::printf("ringaway engine demo (headless): %.1f simulated seconds at %.0f frames per second, seed %d\n",
                options.seconds, 1.0 / options.frameTime, options.seed);
    const int frames = static_cast<int>(options.seconds / options.frameTime + 0.5);
    for (int i = 0; i < frames; ++i) engine.Tick(options.frameTime);
    return 0;
}
