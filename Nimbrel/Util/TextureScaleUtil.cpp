/*
 * Resizes a texture on the CPU. ChangeScale copies the source pixels and sizes into static
 * members, splits the target rows into slices, runs them through RunSlice on worker threads and on
 * the calling thread, then joins and writes the result back to the texture. The slices only read
 * the source data and write separate rows of _newColors, so the pixels need no lock; _mutex guards
 * _finishCount alone.
 */
#include "Nimbrel/Util/TextureScaleUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"

namespace Velmora::Util {

std::vector<engine::Color> TextureScaleUtil::_textureColors;
std::vector<engine::Color32> TextureScaleUtil::_newColors;
engine::Vector2 TextureScaleUtil::_ratio;
int TextureScaleUtil::_orgWidth = 0;
int TextureScaleUtil::_orgHeight = 0;
int TextureScaleUtil::_targetWidth = 0;
int TextureScaleUtil::_finishCount = 0;
std::mutex TextureScaleUtil::_mutex;
int TextureScaleUtil::_processorCount = 0;

namespace {

constexpr const char* kPrefix = "[TextureScaleUtil.ChangeScale] ";

bool ValidSize(int size) { return size >= 1 && size <= engine::Texture2D::kMaxSize; }

}  // namespace

int TextureScaleUtil::ProcessorCount() {
    if (_processorCount > 0) return _processorCount;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
    // assumed.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Negative counts become 0, which makes ProcessorCount ask the hardware again.
void TextureScaleUtil::SetProcessorCount(int count) { _processorCount = std::max(0, count); }

bool TextureScaleUtil::ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear) {
    if (texture == nullptr) {
        engine::Debug::LogError(std::string(kPrefix) + "텍스쳐가 정상적이지 않습니다.");
        return false;
    }
    if (!ValidSize(width) || !ValidSize(height)) {
        engine::Debug::LogError(std::string(kPrefix) + (!ValidSize(width) ? "width" : "height") + " 가 정상적이지 않습니다.");
        return false;
    }
    _textureColors = texture->GetPixels();
    if (_textureColors.empty()) {
        engine::Debug::LogError(std::string(kPrefix) + "텍스쳐가 정상적이지 않습니다.");
        return false;
    }
    // Sized in full before any thread starts, so the slices write by index and the buffer never
    // reallocates under them.
    _newColors.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), engine::Color32());
    _orgWidth = texture->width();
    _orgHeight = texture->height();
    _targetWidth = width;
    if (useBilinear) {
        // Source pixels per target pixel. Bilinear uses size - 1 so that a right-hand neighbour
        // exists: from 4 to 8 columns the ratio is 3 / 8 = 0.375, and the last target column 7
        // lands at 2.625, between source columns 2 and 3.
        _ratio = {static_cast<float>(_orgWidth - 1) / static_cast<float>(width),
                  static_cast<float>(_orgHeight - 1) / static_cast<float>(height)};
    } else {
        _ratio = {static_cast<float>(_orgWidth) / static_cast<float>(width),
                  static_cast<float>(_orgHeight) / static_cast<float>(height)};
    }

    // Capped at the height so that every slice has at least one row: 8 processors and 3 rows give
    // 3 slices.
    const int k = std::min(ProcessorCount(), height);
    if (k > 1) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _finishCount = k;
        }
        // Rounds down, and the last slice takes the remainder: 10 rows in 4 slices give 0-2, 2-4
        // and 4-6 to the workers and 6-10 to the calling thread, end rows excluded.
        const int slice = height / k;
        std::vector<std::thread> workers;
        std::vector<ThreadData> notStarted;
        workers.reserve(static_cast<std::size_t>(k - 1));
        for (int i = 0; i < k - 1; ++i) {
            const ThreadData data{i * slice, (i + 1) * slice};
            try {
                // std::thread copies data into the new thread, so the loop's local may go out of
                // scope while the worker runs.
                workers.emplace_back(RunSlice, data, useBilinear);
            } catch (const std::system_error&) {
                // Thread creation can fail when the system is out of resources; the slice is kept
                // and run on the calling thread below, so its rows are still filled.
                notStarted.push_back(data);
            }
        }
        RunSlice(ThreadData{(k - 1) * slice, height}, useBilinear);
        for (const ThreadData& data : notStarted) RunSlice(data, useBilinear);
        engine::Debug::Log("Scaleing Process Begin.");
        // Every worker must be joined before the texture takes _newColors and the buffers are
        // released, and also because destroying a joinable std::thread ends the program.
        for (std::thread& worker : workers) worker.join();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_finishCount > 0) engine::Debug::LogError(std::string(kPrefix) + "unfinished slices: " + std::to_string(_finishCount));
        }
        engine::Debug::Log("Scaleing Process End.");
    } else {
        RunSlice(ThreadData{0, height}, useBilinear);
    }

    // The texture gets its new size first, so that the width * height pixels set next match it.
    texture->Reinitialize(width, height);
    texture->SetPixels32(_newColors);
    texture->Apply();
    // Swapping with an empty temporary frees the memory; clear() would keep the capacity in these
    // static vectors.
    std::vector<engine::Color>().swap(_textureColors);
    std::vector<engine::Color32>().swap(_newColors);
    return true;
}

void TextureScaleUtil::RunSlice(const ThreadData& data, bool useBilinear) {
    if (useBilinear) {
        BilinearScale(data);
    } else {
        PointScale(data);
    }
    // Locked because several slices can finish at the same moment and the decrement is not atomic.
    std::lock_guard<std::mutex> lock(_mutex);
    --_finishCount;
}

void TextureScaleUtil::PointScale(const ThreadData& data) {
    for (int y = data.Start; y < data.End; ++y) {
        // Truncation picks the source row: from 4 to 8 rows the ratio is 0.5, so target row 5
        // reads source row 2. The clamp keeps a product rounded up by float arithmetic inside the
        // source.
        const auto row = std::min(static_cast<std::int64_t>(_ratio.y * static_cast<float>(y)),
                                  static_cast<std::int64_t>(_orgHeight - 1));
        const std::int64_t base = static_cast<std::int64_t>(_orgWidth) * row;
        // Widened to 64 bits before multiplying, so the pixel offset is not computed in int.
        const std::int64_t target = static_cast<std::int64_t>(y) * _targetWidth;
        for (int x = 0; x < _targetWidth; ++x) {
            const auto column = std::min(static_cast<std::int64_t>(_ratio.x * static_cast<float>(x)),
                                         static_cast<std::int64_t>(_orgWidth - 1));
            const engine::Color& source = _textureColors[static_cast<std::size_t>(base + column)];
            _newColors[static_cast<std::size_t>(target + x)] = engine::Color32(source);
        }
    }
}

void TextureScaleUtil::BilinearScale(const ThreadData& data) {
    for (int y = data.Start; y < data.End; ++y) {
        const float fy = _ratio.y * static_cast<float>(y);
        const float yFloor = std::floor(fy);
        // A source one pixel high has ratio 0, so y1 and y2 are both 0 and the blend returns that
        // same row.
        const auto y1 = std::min(static_cast<std::int64_t>(yFloor), static_cast<std::int64_t>(_orgHeight - 1));
        // The next row, held at the last one.
        const std::int64_t y2 = std::min(y1 + 1, static_cast<std::int64_t>(_orgHeight - 1));
        const std::int64_t r1 = y1 * _orgWidth;
        const std::int64_t r2 = y2 * _orgWidth;
        // The fraction is the weight of the lower row: fy = 2.625 gives rows 2 and 3 with ty =
        // 0.625.
        const float ty = fy - yFloor;
        const std::int64_t target = static_cast<std::int64_t>(y) * _targetWidth;
        for (int x = 0; x < _targetWidth; ++x) {
            const float fx = _ratio.x * static_cast<float>(x);
            const float xFloor = std::floor(fx);
            const auto x1 = std::min(static_cast<std::int64_t>(xFloor), static_cast<std::int64_t>(_orgWidth - 1));
            const std::int64_t x2 = std::min(x1 + 1, static_cast<std::int64_t>(_orgWidth - 1));
            const float tx = fx - xFloor;
            const auto at = [](std::int64_t i) -> const engine::Color& { return _textureColors[static_cast<std::size_t>(i)]; };
            // Blends horizontally within each of the two rows, then vertically between the
            // results. The weights are fractions from 0 up to but not including 1, so the
            // unclamped version suffices.
            const engine::Color top = engine::Color::LerpUnclamped(at(r1 + x1), at(r1 + x2), tx);
            const engine::Color bottom = engine::Color::LerpUnclamped(at(r2 + x1), at(r2 + x2), tx);
            const engine::Color mixed = engine::Color::LerpUnclamped(top, bottom, ty);
            _newColors[static_cast<std::size_t>(target + x)] = engine::Color32(mixed);
        }
    }
}

}  // namespace Velmora::Util
