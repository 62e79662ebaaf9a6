#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Velmora::Util {

// Text-to-value parsing, splitting, index checks, get-or-create on maps and
// two seeded in-place shuffles.
//
// Numbers are read by the rules of the culture "en-US", whatever the process
// locale is: white space (tab, line feed, vertical tab, form feed, carriage
// return, space) around the number, one leading '+' or '-', decimal digits,
// for floating-point numbers also a '.' and an exponent ('e' or 'E', an
// optional sign, digits), and nothing else (no group separators, no hex). The
// special values are the culture's words "Infinity" and "NaN", in any letter
// case, with an optional sign. A finite number beyond the type's range is
// unparsable; one too small to represent reads as zero.
class CollectionExtensions {
public:
    // Missing (nullptr), empty, or exactly "null".
    static bool IsNullOrEmpty(const char* str) { return str == nullptr || IsNullOrEmpty(std::string_view(str)); }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty() || str == "null"; }
    // A missing (nullptr) or empty collection.
    template <class C>
        requires requires(const C& c) { c.empty(); }
    static bool IsNullOrEmpty(const C* collection) {
        return collection == nullptr || collection->empty();
    }

    static bool BoolValue(std::string_view o, bool fallback);
    static float FloatValue(std::string_view o, float fallback);
    static double DoubleValue(std::string_view o, double fallback);
    static std::int8_t SbyteValue(std::string_view o, std::int8_t fallback);
    static std::int16_t ShortValue(std::string_view o, std::int16_t fallback);
    static std::int32_t IntValue(std::string_view o, std::int32_t fallback);
    static std::int64_t LongValue(std::string_view o, std::int64_t fallback);
    static std::uint8_t ByteValue(std::string_view o, std::uint8_t fallback);
    static std::uint16_t UshortValue(std::string_view o, std::uint16_t fallback);
    static std::uint32_t UintValue(std::string_view o, std::uint32_t fallback);
    static std::uint64_t UlongValue(std::string_view o, std::uint64_t fallback);

    // Every part of `s` between separators, empty parts included; empty when
    // the separator is '\0' or `s` is null-or-empty.
    static std::vector<std::string> ToStringList(std::string_view s, char separator);

    // Each part that is not null-or-empty, converted; empty under the same
    // conditions as ToStringList.
    template <class F>
    static auto ToList(std::string_view s, F&& onConvert, char separator)
        -> std::vector<std::decay_t<std::invoke_result_t<F&, std::string_view>>> {
        std::vector<std::decay_t<std::invoke_result_t<F&, std::string_view>>> out;
        if (separator == '\0' || IsNullOrEmpty(s)) return out;
        std::size_t begin = 0;
        while (true) {
            const std::size_t end = s.find(separator, begin);
            const std::string_view part = s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
            if (!IsNullOrEmpty(part)) out.push_back(onConvert(part));
            if (end == std::string_view::npos) break;
            begin = end + 1;
        }
        return out;
    }

    // ToList with the matching parser; an unparsable part gives false or 0.
    static std::vector<bool> ToBoolList(std::string_view s, char separator);
    static std::vector<float> ToFloatList(std::string_view s, char separator);
    static std::vector<double> ToDoubleList(std::string_view s, char separator);
    static std::vector<std::int8_t> ToSbyteList(std::string_view s, char separator);
    static std::vector<std::int16_t> ToShortList(std::string_view s, char separator);
    static std::vector<std::int32_t> ToIntList(std::string_view s, char separator);
    static std::vector<std::int64_t> ToLongList(std::string_view s, char separator);
    static std::vector<std::uint8_t> ToByteList(std::string_view s, char separator);
    static std::vector<std::uint16_t> ToUshortList(std::string_view s, char separator);
    static std::vector<std::uint32_t> ToUintList(std::string_view s, char separator);
    static std::vector<std::uint64_t> ToUlongList(std::string_view s, char separator);

    // A missing (nullptr) list is neither within nor out of range.
    template <class L>
    static bool IsWithinRange(const L* src, long long index) {
        return src != nullptr && index >= 0 && static_cast<unsigned long long>(index) < std::size(*src);
    }
    template <class L>
    static bool IsOutOfRange(const L* src, long long index) {
        return src != nullptr && !IsWithinRange(src, index);
    }

    // `value` becomes the default value, then element `index` when there is one.
    template <class L, class T>
    static bool TryGetValue(const L* list, long long index, T& value) {
        value = T{};
        if (!IsWithinRange(list, index)) return false;
        value = (*list)[static_cast<std::size_t>(index)];
        return true;
    }

    // The value stored under `key`, made with its default constructor and
    // stored when missing; nullptr when the map is missing.
    template <class M, class K>
    static typename M::mapped_type* GetOrNew(M* src, const K& key) {
        if (src == nullptr) return nullptr;
        auto it = src->find(key);
        if (it == src->end()) it = src->emplace(key, typename M::mapped_type{}).first;
        return &it->second;
    }
    // The same with a new array of `length` elements; a negative length gives
    // nullptr and stores nothing.
    template <class M, class K>
    static typename M::mapped_type* GetOrNewArray(M* src, const K& key, long long length) {
        if (src == nullptr) return nullptr;
        auto it = src->find(key);
        if (it != src->end()) return &it->second;
        if (length < 0) return nullptr;
        it = src->emplace(key, typename M::mapped_type(static_cast<std::size_t>(length))).first;
        return &it->second;
    }

    // Five passes swapping each element of the first half with one of the
    // second half. Seeded by `seed`, else by the UTC clock; the engine's random
    // state is restored afterwards.
    template <class T>
    static void Shuffle(std::span<T> list, std::optional<int> seed = std::nullopt) {
        if (list.size() < 2) return;
        const SeedScope scope(seed);
        const int h = static_cast<int>(list.size() / 2);
        for (int pass = 0; pass < 5; ++pass) {
            for (int i = 0; i < h; ++i) {
                const int r = engine::Random::Range(0, h);
                using std::swap;
                swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(h + r)]);
            }
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, std::optional<int> seed = std::nullopt) {
        Shuffle(std::span<T>(list), seed);
    }

    // Fisher-Yates with this kit's own rule for a draw of the last index.
    template <class T>
    static void FisherYatesShuffle(std::span<T> list, std::optional<int> seed = std::nullopt) {
        if (list.size() < 2) return;
        const SeedScope scope(seed);
        for (int m = static_cast<int>(list.size()); m >= 2; --m) {
            int c = engine::Random::Range(0, m);
            if (c == m - 1) {
                if (c % 2 == 1) continue;
                c = m - 2;
            }
            using std::swap;
            swap(list[static_cast<std::size_t>(c)], list[static_cast<std::size_t>(m - 1)]);
        }
    }
    template <class T>
    static void FisherYatesShuffle(std::vector<T>& list, std::optional<int> seed = std::nullopt) {
        FisherYatesShuffle(std::span<T>(list), seed);
    }

    // Shuffle without a seed.
    template <class T>
    static void ShuffleArray(std::span<T> array) { Shuffle(array); }
    template <class T>
    static void ShuffleList(std::vector<T>& list) { Shuffle(list); }
    template <class T>
    static void ShffleTArray(std::span<T> array) { Shuffle(array); }
    template <class T>
    static void ShuffleTList(std::vector<T>& list) { Shuffle(list); }
    static void ShuffleIntArray(std::span<int> array) { Shuffle(array); }
    static void ShuffleIntList(std::vector<int>& list) { Shuffle(list); }
    static void ShuffleStringList(std::span<std::string> array) { Shuffle(array); }
    static void ShuffleStringList(std::vector<std::string>& list) { Shuffle(list); }

private:
    // Seeds the engine's generator for one shuffle and puts its state back.
    class SeedScope {
    public:
        explicit SeedScope(std::optional<int> seed);
        ~SeedScope();
        SeedScope(const SeedScope&) = delete;
        SeedScope& operator=(const SeedScope&) = delete;

    private:
        engine::Random::State saved_;
    };
};

}  // namespace Velmora::Util
