// Spline components in object templates: their fields, references between them, copies that point
// into the copy, and bad fields.

#include "engine/core/AssetError.h"
#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineSpiral.h"
#include "engine/spline/SplineTraveller.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::GameObject;
using engine::SplineMeshGenerator;
using engine::SplinePath;
using engine::SplineShape;
using engine::SplineSpiral;
using engine::SplineTraveller;
using nlohmann::json;

// A twisted platform's parts: the tube on the root, the spiral path, its cross-section, a marker.
constexpr const char* kTwisted = R"({"name": "Twisted", "components": [
    {"type": "MeshRenderer", "color": [0.2, 0.4, 0.9]},
    {"type": "SplineMeshGenerator", "shapeInput": "Shape", "pathInput": "Path", "autoRebuild": false,
     "segmentsPerUnit": 2}],
  "children": [
    {"name": "Path", "components": [
       {"type": "SplinePath"},
       {"type": "SplineSpiral", "turns": 2, "pointsPerTurn": 8, "radius": 1, "startAngle": 180,
        "clockwise": true, "depthStart": [0, 0], "depthEnd": [1, 45]}]},
    {"name": "Shape", "components": [
       {"type": "SplineShape", "points": [[-0.5, 0], [0, 0.1], [0.5, 0]], "closed": false}]},
    {"name": "Marker", "components": [{"type": "SplineTraveller", "path": "Path", "relativePosition": 0.5}]}]})";

// Builds object templates from JSON text and checks the spline components that result. The fixture
// registers the engine's components once per test, and Build then turns the text into a template
// whose references by object path have become pointers. The tests look at the template itself, at
// a copy made by Instantiate, which wakes and must point only at its own parts, and at the
// AssetError that a bad field raises.
class SplineTemplateTest : public rr::test::EngineTest {
protected:
    SplineTemplateTest() { engine::RegisterEngineComponents(registry_); }

    // Text that is not valid JSON fails in json::parse with that library's own exception.
    // AssetError is for well-formed text with wrong contents.
    GameObject& Build(const std::string& text) {
        return engine::BuildObjectTemplate(json::parse(text), "Asset", "dir/Asset.prefab.json", registry_);
    }

    engine::ComponentRegistry registry_;
};

TEST_F(SplineTemplateTest, FieldsAreReadAndCopiesPointIntoTheCopy) {
    GameObject& root = Build(kTwisted);
    auto* spiral = root.transform().Find("Path")->gameObject().GetComponent<SplineSpiral>();
    ASSERT_NE(spiral, nullptr);
    EXPECT_EQ(spiral->turns, 2);
    EXPECT_EQ(spiral->pointsPerTurn, 8);
    EXPECT_EQ(spiral->startAngle, 180.0f);
    EXPECT_TRUE(spiral->clockwise);
    EXPECT_EQ(spiral->depthEnd, glm::vec2(1, 45));
    auto* shape = root.transform().Find("Shape")->gameObject().GetComponent<SplineShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->points.size(), 3u);
    EXPECT_FALSE(shape->closed);
    auto* generator = root.GetComponent<SplineMeshGenerator>();
    ASSERT_NE(generator, nullptr);
    EXPECT_FALSE(generator->autoRebuild);
    EXPECT_EQ(generator->segmentsPerUnit, 2.0f);
    // The root's generator names Shape and Path before the text reaches those children, so
    // references have to be resolved once the objects exist. They are compared by address: it must
    // be this very component.
    EXPECT_EQ(generator->shapeInput, shape);
    auto* path = root.transform().Find("Path")->gameObject().GetComponent<SplinePath>();
    EXPECT_EQ(generator->pathInput, path);
    EXPECT_EQ(root.transform().Find("Marker")->gameObject().GetComponent<SplineTraveller>()->path, path);

    // The copy wakes: its spiral fills its empty path; its parts name each other, not the template.
    GameObject& copy = engine::Instantiate(root);
    auto* copyPath = copy.transform().Find("Path")->gameObject().GetComponent<SplinePath>();
    auto* copyGenerator = copy.GetComponent<SplineMeshGenerator>();
    auto* copyTraveller = copy.transform().Find("Marker")->gameObject().GetComponent<SplineTraveller>();
    // Two turns of 8 points plus the closing one. The template lists no control points; they come
    // from the copy's spiral when it wakes.
    EXPECT_EQ(copyPath->controlPoints().size(), 17u);
    // Follows from "clockwise": true on the spiral, as the path's own text gives no sense.
    EXPECT_EQ(copyPath->halfTurnSense(), -1);
    EXPECT_EQ(copyGenerator->pathInput, copyPath);
    EXPECT_EQ(copyGenerator->shapeInput, copy.transform().Find("Shape")->gameObject().GetComponent<SplineShape>());
    EXPECT_EQ(copyTraveller->path, copyPath);

    // autoRebuild is off in this template, so the mesh is built by this call. The assertion guards
    // the mesh read that follows.
    ASSERT_TRUE(copyGenerator->Rebuild());
    // The open cross-section has 3 points, and each ring along the path repeats them once.
    EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->mesh()->vertices.size(),
              static_cast<std::size_t>(copyGenerator->RingCount()) * 3);
    // Moving the root takes the path along. The traveller is refreshed afterwards, and at 0.5 it
    // sits halfway down the 45 units: 100 + 22.5.
    copy.transform().setPosition({0, 0, 100});
    copyTraveller->Refresh();
    EXPECT_NEAR(copyTraveller->transform().position().z, 100.0f + 22.5f, 0.05f);
}

TEST_F(SplineTemplateTest, APathMayListItsControlPoints) {
    GameObject& root = Build(R"({"components": [{"type": "SplinePath", "halfTurnSense": -1, "controlPoints": [
        {"position": [0, 0, 0], "eulerAngles": [0, 0, 90], "orientationAnchor": true},
        {"position": [0, 0, 2]},
        {"position": [0, 0, 4], "eulerAngles": [0, 0, 270], "orientationAnchor": true}]}]})");
    const auto* path = root.GetComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->controlPoints().size(), 3u);
    // A path whose points are listed in the text is ready straight after the build, with no
    // Refresh and no copy needed.
    EXPECT_TRUE(path->initialized());
    EXPECT_NEAR(path->length(), 4.0f, 1e-4f);
    // The second entry gives only a position, so its anchor flag takes the default.
    EXPECT_FALSE(path->controlPoints()[1]->orientationAnchor);
    EXPECT_NEAR(path->RollAt(0.5f), 0.0f, 1e-3f) << "90 to 270 in the negative sense passes 0";
}

// One faulty component: its JSON text, the path to the member at fault, and a part of the expected
// explanation.
struct BadField {
    const char* components;
    const char* where;
    const char* why;
};

// Several rows sit at the edge of a check. 4294967296 is 2^32 and would become 0 if cut to 32 bits
// before the range test. 1000 turns of 1000 points are each within 65536, yet the product is not,
// and the error is placed on turns. A list with one bad entry is reported at the list, with the
// entry's index in the message.
TEST_F(SplineTemplateTest, BadFieldsNameTheMemberAndWhatIsWrong) {
    const BadField cases[] = {
        {R"({"type": "SplinePath", "controlPoints": [{"positon": [0, 0, 0]}]})",
         "/components/0/controlPoints/0/positon", "unknown member"},
        {R"({"type": "SplinePath", "controlPoints": [{"position": [0, 0]}]})", "/components/0/controlPoints/0/position",
         "list of 3 numbers"},
        {R"({"type": "SplinePath", "controlPoints": {}})", "/components/0/controlPoints", "must be a list"},
        {R"({"type": "SplinePath", "halfTurnSense": 0})", "/components/0/halfTurnSense", "must be 1 or -1"},
        {R"({"type": "SplineSpiral", "turns": -1})", "/components/0/turns", "a whole number from 0 to 65536"},
        {R"({"type": "SplineSpiral", "turns": 4294967296})", "/components/0/turns", "a whole number from 0 to 65536"},
        {R"({"type": "SplineSpiral", "pointsPerTurn": 0})", "/components/0/pointsPerTurn", "from 1 to 65536"},
        {R"({"type": "SplineSpiral", "pointsPerTurn": 2.5})", "/components/0/pointsPerTurn", "from 1 to 65536"},
        {R"({"type": "SplineSpiral", "radius": -1})", "/components/0/radius", "must be between"},
        {R"({"type": "SplineSpiral", "turns": 1000, "pointsPerTurn": 1000})", "/components/0/turns",
         "more than 65536 control points"},
        {R"({"type": "SplineSpiral", "depthStart": [1, 0]})", "/components/0/depthStart", "different fractions"},
        {R"({"type": "SplineSpiral", "depthEnd": [1, "far"]})", "/components/0/depthEnd", "list of 2 numbers"},
        {R"({"type": "SplineShape", "points": [[0, 0], [1]]})", "/components/0/points", "point 1 must be a list of 2"},
        {R"({"type": "SplineShape", "points": [[0, 0], [1, 1e30]]})", "/components/0/points", "point 1 must be a list of 2"},
        {R"({"type": "SplineSpiral", "radius": 1e30})", "/components/0/radius", "must be between 0 and 1000000"},
        {R"({"type": "SplineMeshGenerator", "segmentsPerUnit": -2})", "/components/0/segmentsPerUnit",
         "must be between"},
        {R"({"type": "SplineMeshGenerator", "pathInput": "Nowhere"})", "/components/0/pathInput",
         "no object of the template has the path \"Nowhere\""},
        {R"({"type": "SplineTraveller", "path": ""})", "/components/0/path", "has no SplinePath"},
    };
    for (const BadField& c : cases) {
        try {
            // The component is wrapped as the sole entry of the list, which is why each expected
            // place begins with /components/0.
            Build(std::string(R"({"components": [)") + c.components + "]}");
            // Reached only when Build returns, so text that is accepted fails the test instead of
            // passing unnoticed.
            ADD_FAILURE() << "no error for " << c.components;
        } catch (const engine::AssetError& e) {
            // The leading "at " and the closing colon pin down the whole place. Without the colon,
            // an error at /components/0/points/1 would also satisfy a row that expects
            // /components/0/points.
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("at ") + c.where + ": ")) << c.components;
            // Only a part of the explanation is compared, so the rest of the wording can change
            // without touching the table.
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.why)) << c.components;
        }
    }
}

}  // namespace
