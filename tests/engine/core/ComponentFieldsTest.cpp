#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/MeshRenderer.h"
#include "support/FieldProbe.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Root : public Behaviour {
    ENGINE_CLASS(Root, Behaviour)
public:
    void VisitOwnFields(FieldVisitor& v) { Field(v, "root", root_); }

private:
    int root_ = 0;
};

// Declares its base but has no fields of its own.
class Quiet : public Root {
    ENGINE_CLASS(Quiet, Root)
};

class Leaf : public Quiet {
    ENGINE_CLASS(Leaf, Quiet)
protected:
    void VisitOwnFields(FieldVisitor& v) {
        Field(v, "first", first_);
        Field(v, "second", second_);
    }

private:
    int first_ = 0;
    float second_ = 0.0f;
};

// Declares nothing: the list it inherits is Leaf's.
class Undeclared : public Leaf {};

using Names = std::vector<std::string>;

class ComponentFieldsTest : public testing_support::TestWorld {
protected:
    template <class T>
    Names FieldsOf() {
        testing_support::FieldProbe probe;
        Make()->AddComponent<T>()->VisitFields(probe);
        return probe.names;
    }
};

// Each class's own fields come after its bases', once each, however deep the chain.
TEST_F(ComponentFieldsTest, FieldListsChainToTheBaseOnce) {
    EXPECT_EQ(FieldsOf<Root>(), (Names{"root"}));
    EXPECT_EQ(FieldsOf<Quiet>(), (Names{"root"}));
    EXPECT_EQ(FieldsOf<Leaf>(), (Names{"root", "first", "second"}));
    EXPECT_EQ(FieldsOf<Undeclared>(), (Names{"root", "first", "second"}));
    EXPECT_EQ(FieldsOf<MeshRenderer>(), (Names{"materials", "sortingOrder", "shadowCastingMode", "receiveShadows"}));
}

}  // namespace
