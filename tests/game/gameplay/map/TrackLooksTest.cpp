// The track's looks on the shipped templates: each platform kind has a colour of its own that stands
// out from both themes' ground, the side rails stretch with the platform, the notes glow and the
// walls warn.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/gameplay/map/FlatMapPlatform.h"
#include "game/gameplay/map/RoundedMapPlatform.h"
#include "tests/game/gameplay/TrackTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Checks colours, glow and proportions by finding named parts inside the templates, so the part
// paths used here have to match the template hierarchy. Colour and glow tests read the templates
// directly through Renderer, without making copies. The rail test changes lengths, so it works on
// instantiated copies and measures world bounds. A missing template or part raises an exception in
// the lookup helpers, which ends the test with the name that was not found.
class TrackLooksTest : public rr::test::TrackTest {
protected:
    // Throws instead of using ASSERT, because gtest's fatal assertions need a function that
    // returns void and this one returns a reference.
    engine::GameObject& Template(const std::string& name) {
        engine::GameObject* templ = rig_->templates().GetResource(name).get();
        if (!templ) throw std::runtime_error("no template " + name);
        return *templ;
    }
    const engine::MeshRenderer& Renderer(const std::string& templateName, const std::string& path) {
        const engine::Transform* part = Template(templateName).transform().Find(path);
        if (!part || !part->gameObject().GetComponent<engine::MeshRenderer>())
            throw std::runtime_error(templateName + " has no MeshRenderer at " + path);
        return *part->gameObject().GetComponent<engine::MeshRenderer>();
    }
};

// Straight-line distance between the red, green and blue parts; alpha is dropped, so two colours
// that differ only in opacity count as the same.
float Distance(const glm::vec4& a, const glm::vec4& b) {
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

TEST_F(TrackLooksTest, EachPlatformKindHasAColourThatStandsOutOnBothThemes) {
    // Only the left slope is listed, because both slopes must share one colour and would fail the
    // pairwise check; their equality is tested separately at the end.
    const std::vector<std::pair<const char*, const char*>> kinds = {{"FlatPlatform", "Surface/Slab"},
                                                                    {"RoundedPlatform", "Surface/Slab"},
                                                                    {"TwistedPlatform", "Tube"},
                                                                    {"SlopeLeftPlatform", "Surface/Slab"},
                                                                    {"MovingPlatform", "Surface/Slab"}};
    const glm::vec4 grounds[] = {Renderer("MeadowTrees", "Ground").color, Renderer("NightTowers", "Ground").color};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const glm::vec4 colour = Renderer(kinds[i].first, kinds[i].second).color;
        for (const glm::vec4& ground : grounds) EXPECT_GT(Distance(colour, ground), 0.35f) << kinds[i].first;
        // Starting below i compares each pair once and never a kind with itself: five kinds give
        // ten pairs.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(Distance(colour, Renderer(kinds[j].first, kinds[j].second).color), 0.3f)
                << kinds[i].first << " and " << kinds[j].first << " look alike";
    }
    EXPECT_EQ(Renderer("SlopeLeftPlatform", "Surface/Slab").color, Renderer("SlopeRightPlatform", "Surface/Slab").color)
        << "the two slopes are one kind";
}

// The rails are children of the slab, so they should take on its stretch when SetLength changes
// the platform. Both kinds are tried because their origins differ, one in the middle and one at
// the near end.
TEST_F(TrackLooksTest, TheSideRailsRunTheWholeLengthOfAPlatform) {
    auto& flat = *engine::Instantiate(Template("FlatPlatform")).GetComponent<rr::FlatMapPlatform>();
    auto& rounded = *engine::Instantiate(Template("RoundedPlatform")).GetComponent<rr::RoundedMapPlatform>();
    flat.SetLength(20.0f);
    rounded.SetLength(20.0f);
    for (engine::GameObject* platform : {&flat.gameObject(), &rounded.gameObject()}) {
        const engine::Bounds slab = platform->transform()
                                        .Find("Surface/Slab")
                                        ->gameObject()
                                        .GetComponent<engine::MeshRenderer>()
                                        ->worldBounds();
        for (const char* side : {"Surface/Slab/TrimL", "Surface/Slab/TrimR"}) {
            const engine::Transform* rail = platform->transform().Find(side);
            ASSERT_NE(rail, nullptr) << platform->name() << " " << side;
            const engine::Bounds bounds = rail->gameObject().GetComponent<engine::MeshRenderer>()->worldBounds();
            EXPECT_NEAR(bounds.size().z, 20.0f, 1e-3f) << platform->name();
            // Compared with the slab's own centre instead of a fixed number, since the two kinds
            // place their slab differently around their origin.
            EXPECT_NEAR(bounds.center.z, slab.center.z, 1e-3f) << platform->name();
            EXPECT_GT(bounds.max().y, slab.max().y) << platform->name() << ": the rail shows above the surface";
        }
    }
}

TEST_F(TrackLooksTest, NotesGlowAndWallsWarn) {
    for (const char* note : {"MusicNote", "MusicNoteWithWall"}) {
        const engine::MeshRenderer& body = Renderer(note, "Body");
        EXPECT_GE(body.emission, 0.8f) << note;
        // The glow size has a band, not just a minimum: it must reach beyond the body, yet stay at
        // or below 1.6.
        EXPECT_GE(body.glowSize, 1.2f) << note;
        EXPECT_LE(body.glowSize, 1.6f) << note;
    }
    const engine::MeshRenderer& wall = Renderer("MusicNoteWithWall", "Wall");
    EXPECT_GT(wall.emission, 0.0f);
    EXPECT_GT(wall.color.x, 0.9f) << "a bright warning red";
    const engine::Bounds band = Renderer("MusicNoteWithWall", "Wall/BandHigh").worldBounds();
    // A band no wider than the wall would be buried inside it and could not be seen from the
    // front.
    EXPECT_GT(band.size().x, wall.worldBounds().size().x) << "the bands wrap round the wall";
}

}  // namespace
