#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FastCast.h"

using engine::FastCast;

namespace {

struct Root {
    virtual ~Root() = default;
};
struct Target : Root {};
struct Side {
    virtual ~Side() = default;
    long pad[3] = {};
};
// Target sits behind Side, so a successful cast moves the pointer.
template <int N>
struct Hit : Side, Target {};
template <int N>
struct Miss : Side, Root {};

struct Object {
    Root* root;
    Side* side;
    Target* expected;
    std::unique_ptr<Side> owner;
};

template <int... N>
std::vector<Object> MakeObjects(std::integer_sequence<int, N...>) {
    std::vector<Object> out;
    (
        [&out] {
            auto* hit = new Hit<N>();
            out.push_back({static_cast<Target*>(hit), hit, hit, std::unique_ptr<Side>(hit)});
            auto* miss = new Miss<N>();
            out.push_back({miss, miss, nullptr, std::unique_ptr<Side>(miss)});
        }(),
        ...);
    return out;
}

// Far more dynamic types than the table of recent ones holds, visited in
// changing orders, so that answers are evicted and looked up again.
TEST(FastCastTest, AgreesWithDynamicCastAcrossManyTypesAndBasePointers) {
    std::vector<Object> objects = MakeObjects(std::make_integer_sequence<int, 150>());
    const std::size_t steps[] = {1, 7, 11, 13};  // prime to the count: each round visits all
    for (int round = 0; round < 4; ++round) {
        for (std::size_t k = 0; k < objects.size(); ++k) {
            const Object& o = objects[(k * steps[round]) % objects.size()];
            ASSERT_EQ(FastCast<Target>(o.root), o.expected) << "round " << round << ", object " << k;
            ASSERT_EQ(FastCast<Target>(o.side), o.expected) << "cross cast, round " << round << ", object " << k;
            ASSERT_EQ(FastCast<Side>(o.root), o.side) << "round " << round << ", object " << k;
        }
    }
    EXPECT_EQ(FastCast<Target>(static_cast<Root*>(nullptr)), nullptr);
}

}  // namespace
