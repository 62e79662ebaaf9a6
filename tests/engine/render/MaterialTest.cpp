/*
 * Checks how mesh renderers share a material or get a private copy, and how materials are read
 * from JSON. A copy is made on the first call of material() and then takes the shared one's place
 * in that renderer, so later edits through it stay local. The JSON half expects a failed read to
 * return nothing and to name the offending key.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class MaterialTest : public TestWorld {};

TEST_F(MaterialTest, MaterialGivesEachRendererItsOwnCopyOnce) {
    auto shared = Material::Create(Color::red(), "Paint");
    auto* a = Make("A")->AddComponent<MeshRenderer>();
    auto* b = Make("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call does the copying: it adds " (Instance)" to the name, keeps the colour and
    // installs the copy in a, so sharedMaterial() returns it as well. b still points at the
    // original.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->name(), "Paint (Instance)");
    EXPECT_EQ(own->color(), Color::red());

    own->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // Changing the shared one reaches b but no longer a.
    shared->SetColor(Color::green());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::blue());

    // Assigning a shared material again drops the copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(a->material(), shared);

    // Without a material, material() copies the default one.
    auto* c = Make("C")->AddComponent<MeshRenderer>();
    // Asked first, because material() would install a copy in c and the default would no longer be
    // what it draws with.
    EXPECT_EQ(c->MaterialForSubMesh(0), Material::defaultMaterial());
    EXPECT_NE(c->material(), Material::defaultMaterial());
}

TEST_F(MaterialTest, ReadsItsJsonFormAndNamesBadKeys) {
    std::string error;
    // No key asks for transparency; the alpha of 0.5 in the colour is what makes transparent()
    // true.
    auto m = Material::FromJson(nlohmann::json::parse(R"({"color": [1, 0.5, 0, 0.5], "emission": "#102030", "unlit": true})"),
                                error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(m->transparent());
    EXPECT_TRUE(m->unlit());
    struct Bad {
        const char* json;
        const char* key;
    };
    // In turn: a string that is no colour, a number for a boolean, an unknown key, and a texture
    // path that does not load. The error is cleared each round so an old message cannot satisfy
    // the check.
    for (const Bad& bad : {Bad{R"({"color": "nope"})", "/color"}, Bad{R"({"unlit": 1})", "/unlit"},
                           Bad{R"({"shine": 1})", "/shine"}, Bad{R"({"mainTexture": "No/Such"})", "/mainTexture"}}) {
        error.clear();
        EXPECT_FALSE(Material::FromJson(nlohmann::json::parse(bad.json), error));
        EXPECT_NE(error.find(bad.key), std::string::npos) << error;
    }
}

}  // namespace
