#pragma once

#include <mutex>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture2D;
}

namespace Velmora::Util {

// Resizes a texture's pixels with point or bilinear sampling, rows shared
// among worker threads that the calling thread joins. One resize at a time
// (the pixel arrays are shared by the workers of the running resize).
class TextureScaleUtil {
public:
    // False (texture untouched, error logged) for a missing or unreadable
    // texture or a size below 1 or above the texture limit.
    static bool ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear);

    // Threads a resize may use: the processor count unless set (0: the processor count again).
    static int ProcessorCount();
    static void SetProcessorCount(int count);

private:
    // Rows [Start, End) of the target.
    struct ThreadData {
        int Start = 0;
        int End = 0;
    };

    static void RunSlice(const ThreadData& data, bool useBilinear);
    static void PointScale(const ThreadData& data);
    static void BilinearScale(const ThreadData& data);

    static std::vector<engine::Color> _textureColors;
    // Target pixels, converted to bytes by the slice that samples them.
    static std::vector<engine::Color32> _newColors;
    static engine::Vector2 _ratio;
    static int _orgWidth;
    static int _orgHeight;
    static int _targetWidth;
    static int _finishCount;
    static std::mutex _mutex;
    static int _processorCount;
};

}  // namespace Velmora::Util
