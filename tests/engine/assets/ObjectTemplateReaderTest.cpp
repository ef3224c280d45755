// Object templates from JSON: the tree, its components and fields through the registry, copies by
// Instantiate, and errors that name the file and the JSON path.

#include "engine/assets/ObjectTemplateReader.h"

#include "engine/core/AssetError.h"
#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Transform;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The folder of the "prefabs/mapelements/platform" archive, spelled out because these tests read
// its files directly and use no asset store.
const std::filesystem::path kPlatform =
    std::filesystem::path(RR_TEST_DATA_DIR) / "assets" / "AssetBundle" / "Android" / "prefabs" / "mapelements" / "platform";

// A file that cannot be opened reads as empty input, on which json::parse throws, so a missing
// test file ends the test with an exception and not with an empty template.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Compares each part within 0.0001 to allow for float rounding. The label tells apart the several
// vectors checked in one test.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A game component with a field the engine does not know how to read.
class Spinner final : public engine::Component {
    RR_COMPONENT(Spinner)
public:
    // Read through the function the test registers; the class has no Fields method of its own.
    float speed = 1.0f;
    std::vector<std::string> tags;
};

// A game component that points at other parts of its tree.
class Linker final : public engine::Component {
    RR_COMPONENT(Linker)
public:
    // Together the members cover the kinds of reference a template can fill: a transform, an
    // object, a component and a list of components.
    Transform* surface = nullptr;
    GameObject* self = nullptr;
    BoxCollider* trigger = nullptr;
    std::vector<engine::Ref<BoxCollider>> rails;
    GameObject* made = nullptr;  // set by code, never by a template

    // Linker is registered without a reader function, so the names given here are the members its
    // JSON may have. Reference takes a path to an object in the tree. Internal declares a pointer
    // that a template may not set: "made" in the JSON is refused as an unknown member.
    void Fields(engine::FieldVisitor& v) override {
        v.Reference("surface", surface);
        v.Reference("self", self);
        v.Reference("trigger", trigger);
        v.Reference("rails", rails);
        v.Internal("made", made);
    }
};

// Tests build templates through a registry of their own, filled with the engine's components and
// Linker. Spinner is left out on purpose: one test registers it itself, and the
// UnknownComponentType case relies on it being unknown.
class ObjectTemplateReaderTest : public rr::test::EngineTest {
protected:
    ObjectTemplateReaderTest() {
        engine::RegisterEngineComponents(registry_);
        registry_.Register<Linker>();
    }

    // Builds from a JSON value in memory. The file name is just a label for error messages, so
    // Build(document, "Bad") reports "dir/Bad.prefab.json" though no such file exists.
    GameObject& Build(const json& document, const std::string& name = "Asset") {
        return engine::BuildObjectTemplate(document, name, "dir/" + name + ".prefab.json", registry_);
    }

    // GoogleTest makes a new fixture for each test, so a type registered in one test is not known
    // in the next.
    engine::ComponentRegistry registry_;
};

// Checks the values of Tile.prefab.json one by one, from the root's layer and transform down to
// the nested marker.
TEST_F(ObjectTemplateReaderTest, BuildsTheTreeWithLayersTransformsAndColliders) {
    GameObject& tile = Build(ReadJson(kPlatform / "Tile.prefab.json"), "Tile");
    EXPECT_TRUE(tile.isTemplate());
    EXPECT_EQ(tile.name(), "Tile");
    // The layer is compared through its name, so the test does not depend on which number that
    // name has.
    EXPECT_EQ(tile.layer(), engine::Layers::NameToLayer("InPlatformTrigger"));
    ExpectVec(tile.transform().localPosition(), {0, -0.5f, 4}, "position");
    ExpectVec(tile.transform().localEulerAngles(), {0, 90, 0}, "euler");
    ExpectVec(tile.transform().localScale(), {2, 1, 3}, "scale");
    auto* box = tile.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ExpectVec(box->center, {0, 0.25f, 0}, "center");
    ExpectVec(box->size, {1, 0.5f, 1}, "size");
    EXPECT_TRUE(box->isTrigger);

    ASSERT_EQ(tile.transform().childCount(), 2);
    Transform* edge = tile.transform().Find("Edge");
    ASSERT_NE(edge, nullptr);
    // Being a template holds for the children too, not just for the root.
    EXPECT_TRUE(edge->gameObject().isTemplate());
    EXPECT_EQ(edge->gameObject().layer(), 14);
    auto* edgeBox = edge->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(edgeBox, nullptr);
    // Enabled is a state of the component and active a state of the object; the file turns off
    // Edge's collider and, further down, the Marker object.
    EXPECT_FALSE(edgeBox->enabled());
    EXPECT_FALSE(edgeBox->isTrigger);
    Transform* marker = tile.transform().Find("Edge/Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->gameObject().activeSelf());
    ExpectVec(tile.transform().Find("Body")->localScale(), {1, 0.2f, 1}, "body scale");
}

TEST_F(ObjectTemplateReaderTest, InstantiateCopiesALoadedTemplateIntoALiveObject) {
    GameObject& tile = Build(ReadJson(kPlatform / "Tile.prefab.json"), "Tile");
    GameObject& copy = engine::Instantiate(tile);
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.name(), "Tile(Clone)");
    EXPECT_EQ(copy.layer(), tile.layer());
    auto* box = copy.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The copy has to own a collider of its own; sharing the template's would let a change to one
    // show up in the other.
    EXPECT_NE(box, tile.GetComponent<BoxCollider>());
    EXPECT_TRUE(box->isTrigger);
    ExpectVec(box->size, {1, 0.5f, 1}, "size");
    Transform* marker = copy.transform().Find("Edge/Marker");
    ASSERT_NE(marker, nullptr);
    // Switched-off states are copied as they are: Marker stays inactive and Edge's collider
    // disabled, even though the copy as a whole is live.
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_FALSE(copy.transform().Find("Edge")->gameObject().GetComponent<BoxCollider>()->enabled());
    // The template itself is untouched by its copy.
    Frames(1);
    // Checked after a frame, so that a late effect of making the copy on the template would show
    // as well.
    EXPECT_TRUE(tile.alive());
    EXPECT_EQ(tile.transform().childCount(), 2);
}

TEST_F(ObjectTemplateReaderTest, ReadsBodyAndAudioFieldsWithEnumerationsByNameOrNumber) {
    GameObject& bumper = Build(ReadJson(kPlatform / "Bumper.prefab.json"), "Bumper");
    EXPECT_EQ(bumper.name(), "Bumper") << "without a name member the asset's name is used";
    EXPECT_EQ(bumper.layer(), 9);
    auto* body = bumper.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    // An enumeration is accepted by name or by number: "Interpolate" and 1 mean the same value.
    // The error text expected for a wrong name in kBadTemplates lists these pairs.
    EXPECT_EQ(body->interpolation, engine::Interpolation::Interpolate);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetection::Continuous);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.05f) << "an absent field keeps the component's default";
    auto* source = bumper.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->loop());
}

TEST_F(ObjectTemplateReaderTest, AnEmptyObjectIsAnActiveTemplateNamedAfterTheAsset) {
    // json::object() is an empty object. A default json value would be null, which is not an
    // object.
    GameObject& empty = Build(json::object(), "Nothing");
    EXPECT_EQ(empty.name(), "Nothing");
    EXPECT_EQ(empty.layer(), 0);
    EXPECT_TRUE(empty.activeSelf());
    // The transform is not counted among the components, so an object without any has an empty
    // list though its transform can be used.
    EXPECT_TRUE(empty.components().empty());
    EXPECT_EQ(empty.transform().childCount(), 0);
}

TEST_F(ObjectTemplateReaderTest, GameComponentsRegisterTheirOwnFieldReaders) {
    // The reader gets the new component and its JSON fields. Read leaves the member as it is when
    // the JSON has no such field, and Member gives null for an absent one. Fail throws, so the
    // loop after it meets nothing but a list.
    registry_.Register<Spinner>([](Spinner& s, engine::ComponentFields& f) {
        f.Read("speed", s.speed);
        if (const json* tags = f.Member("tags")) {
            if (!tags->is_array()) f.Fail("tags", "must be a list of names");
            for (const json& t : *tags) s.tags.push_back(t.get<std::string>());
        }
    });
    EXPECT_TRUE(registry_.Contains("Spinner"));
    GameObject& go = Build(json::parse(R"({"components": [{"type": "Spinner", "speed": 3, "tags": ["a", "b"]}]})"));
    auto* spinner = go.GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 3.0f);
    EXPECT_EQ(spinner->tags, (std::vector<std::string>{"a", "b"}));

    // An error raised through Fail carries the JSON path of the component plus the field it names,
    // here /components/0/tags.
    try {
        Build(json::parse(R"({"components": [{"type": "Spinner", "tags": 5}]})"), "Bad");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_STREQ(e.what(), "dir/Bad.prefab.json, at /components/0/tags: must be a list of names");
    }
    // A reader that fails in its own way (here a JSON type error) still gets the file named.
    try {
        // Getting a string from the number 1 makes the JSON library throw its own exception. It
        // still arrives as an AssetError, but with the file name alone, since that exception does
        // not say which field was being read.
        Build(json::parse(R"({"components": [{"type": "Spinner", "tags": [1]}]})"), "Odd");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), StartsWith("dir/Odd.prefab.json: "));
    }
}

TEST_F(ObjectTemplateReaderTest, FieldsNameObjectsOfTheTreeByPathAndCopiesPointIntoTheCopy) {
    // The component comes before the objects it names; the references resolve once the tree is built.
    GameObject& root = Build(json::parse(R"({"name": "Platform", "components": [
        {"type": "Linker", "surface": "Body/Surface", "self": "", "trigger": "Zone", "rails": ["Zone", "Body/Rail"]}],
      "children": [{"name": "Body", "children": [{"name": "Surface"}, {"name": "Rail", "components": [{"type": "BoxCollider"}]}]},
                   {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})"));
    // The component sits on the root and is listed ahead of the children, so its paths name
    // objects that are built after it.
    const auto* linker = root.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->surface, root.transform().Find("Body/Surface"));
    // Paths start at the template's root, and the empty path names the root itself.
    EXPECT_EQ(linker->self, &root);
    // For a component pointer the path finds the object and the pointer's type picks the component
    // on it: "Zone" gives the BoxCollider of Zone.
    EXPECT_EQ(linker->trigger, root.transform().Find("Zone")->gameObject().GetComponent<BoxCollider>());

    GameObject& copy = engine::Instantiate(root);
    const auto* copied = copy.GetComponent<Linker>();
    // Compared with objects found in the copy. A plain copy of the pointers would still lead into
    // the template and fail here.
    EXPECT_EQ(copied->surface, copy.transform().Find("Body/Surface"));
    EXPECT_EQ(copied->self, &copy);
    EXPECT_EQ(copied->trigger, copy.transform().Find("Zone")->gameObject().GetComponent<BoxCollider>());
    ASSERT_EQ(copied->rails.size(), 2u);
    // The list keeps the order of the JSON: "Zone" first, the same collider that trigger names,
    // then "Body/Rail".
    EXPECT_EQ(copied->rails[0].get(), copied->trigger);
    EXPECT_EQ(copied->rails[1].get(), copy.transform().Find("Body/Rail")->gameObject().GetComponent<BoxCollider>());

    // Outside a template there is no tree to name objects in.
    const json loose = json::parse(R"({"surface": "Body"})");
    // These fields are made by hand from a JSON value, with no template being built around them,
    // so a path has nothing to be looked up in and the read has to throw.
    engine::ComponentFields fields(loose, "loose.json", "");
    Transform* out = nullptr;
    EXPECT_THROW(fields.ReadReference("surface", out), engine::AssetError);
}

TEST_F(ObjectTemplateReaderTest, TreesNestedDeeperThanSixtyFourLevelsAreRefused) {
    // Wraps an empty object in the given number of parents. nested(0) is a lone object, nested(2)
    // an object with a child and a grandchild, so the number counts the levels below the root.
    auto nested = [](int levels) {
        json leaf = json::object();
        for (int i = 0; i < levels; ++i) leaf = json{{"children", json::array({leaf})}};
        return leaf;
    };
    // 64 levels below the root are the most that is accepted. The walk down the first children
    // counts them, to show that nothing was cut off without a word.
    GameObject& deep = Build(nested(64));
    Transform* t = &deep.transform();
    int depth = 0;
    while (t->childCount() > 0) {
        t = t->GetChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    try {
        Build(nested(65), "Deep");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("nest deeper than 64 levels"));
    }
}

TEST_F(ObjectTemplateReaderTest, AFileThatIsNoTemplateTextIsRefusedNamingIt) {
    rr::test::TempFolder folder("template-files");
    // Returns the path of the written file, so that the table below can create its files in place
    // while it is being filled.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / name, std::ios::binary) << text;
        return folder.path() / name;
    };
    const std::filesystem::path huge = write("Huge.prefab.json", "{}");
    std::filesystem::resize_file(huge, (16u << 20) + 1);  // sparse: nothing is written
    struct Case {
        std::filesystem::path file;
        const char* why;
    };
    // The cases fail at different stages. 1e999 does not fit a double, so the JSON parser itself
    // refuses it, while 1e30 parses and is turned down later as a position, with its JSON path.
    // Deep.prefab.json has 80 lists inside an object, 81 levels against a limit of 64. The device
    // file does not end, so its limit must hold while reading.
    const Case cases[] = {
        {folder.path() / "Missing.prefab.json", "cannot open the file"},
        {folder.path(), "is a folder, not a file"},
        {huge, "is larger than the limit of 16 MB"},
        {"/dev/zero", "is larger than the limit of 16 MB"},
        {write("Cut.prefab.json", R"({"name": )"), "not valid JSON"},
        {write("Overflow.prefab.json", R"({"transform": {"position": [0, 1e999, 0]}})"), "not valid JSON"},
        {write("Deep.prefab.json", R"({"children": )" + std::string(80, '[') + std::string(80, ']') + "}"),
         "nested more than 64 levels deep"},
        {write("Far.prefab.json", R"({"transform": {"position": [0, 1e30, 0]}})"), "at /transform/position: is out of range"},
    };
    // SCOPED_TRACE adds the file to a failure message. ADD_FAILURE is used and not FAIL, so the
    // loop goes on to the remaining cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            engine::LoadObjectTemplateFile(c.file, "Asset", registry_);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), StartsWith(c.file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.why));
        }
    }
    // The name in the file wins over the "Asset" passed in, which serves for a file without one.
    EXPECT_EQ(engine::LoadObjectTemplateFile(write("Fine.prefab.json", R"({"name": "Fine"})"), "Asset", registry_).name(),
              "Fine");
}

TEST_F(ObjectTemplateReaderTest, LongListsAreRefusedBeforeTheyMakeAnything) {
    // Repeats one item to make a list of the given length.
    auto many = [](std::size_t count, const json& item) { return json(std::vector<json>(count, item)); };
    const json box = {{"type", "BoxCollider"}};
    struct Case {
        const char* name;
        json document;
        const char* where;
        const char* why;
    };
    // Each list is one item past its limit. The object limit counts the root as well, so 4096
    // children make 4097 objects. The expected path names the list and not an item in it, which
    // shows that the length is checked first. The references case shows it too: "" names the root,
    // which has no BoxCollider, yet the error is about the number of names.
    const Case cases[] = {
        {"objects", {{"children", many(4096, json::object())}}, ", at /children: ", "more than 4096 objects"},
        {"components", {{"components", many(65, box)}}, ", at /components: ", "more than 64 components"},
        {"references", {{"components", {{{"type", "Linker"}, {"rails", many(4097, "")}}}}}, ", at /components/0/rails: ",
         "names more than 4096 objects"},
        {"shape points", {{"components", {{{"type", "SplineShape"}, {"points", many(1025, {0, 0})}}}}},
         ", at /components/0/points: ", "more than 1024 points"},
        {"control points", {{"components", {{{"type", "SplinePath"}, {"controlPoints", many(65537, json::object())}}}}},
         ", at /components/0/controlPoints: ", "more than 65536 control points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Build(c.document, "Long");
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), StartsWith(std::string("dir/Long.prefab.json") + c.where));
            EXPECT_THAT(e.what(), HasSubstr(c.why));
        }
    }
    // At the limits they still read.
    EXPECT_EQ(Build({{"children", many(4095, json::object())}}).transform().childCount(), 4095);
    // 64 components pass where 65 were refused, and the transform does not use up one of them.
    EXPECT_EQ(Build({{"components", many(64, box)}}).components().size(), 64u);
}

// One malformed template with the error expected for it. Adding a row to kBadTemplates is enough
// to add a test.
struct BadTemplate {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    const char* json;
    const char* where;  // expected right after the file name
    const char* why;
    // GoogleTest finds this function by argument lookup and uses it to print the parameter;
    // without it, the struct would be shown as raw bytes.
    friend void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to an existing fixture, so these cases share Build and the
// registry with the tests above.
class BadTemplates : public ObjectTemplateReaderTest, public ::testing::WithParamInterface<BadTemplate> {};

// Runs once for each row of kBadTemplates. The file name must be followed directly by the row's
// where text: ": " for an error about the whole document, or ", at " and a JSON path for one
// inside it.
TEST_P(BadTemplates, AreAnErrorNamingTheFileAndThePathAndLeaveNoObjectBehind) {
    const BadTemplate& c = GetParam();
    const std::size_t objectsBefore = engine_.objects().size();
    try {
        // The text of a row must be valid JSON. A syntax error would throw the parser's own
        // exception, which the handler for AssetError does not catch.
        Build(json::parse(c.json), "Broken");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), StartsWith(std::string("dir/Broken.prefab.json") + c.where));
        EXPECT_THAT(e.what(), HasSubstr(c.why));
    }
    // As in the asset store's tests, a frame runs before the count, so that the destroyed objects
    // are gone from the list.
    Frames(1);
    EXPECT_EQ(engine_.objects().size(), objectsBefore) << "the half-made tree is destroyed";
}

// Paths are JSON pointers, in which "~" is written ~0 and "/" ~1, so member "a/b~c" appears as
// a~1b~0c. Numbers are limited to 1000000 either way, also when combined along the tree. Scales of
// 1000 * 1000 reach exactly that and pass; the third level's 10 makes 10000000, so the error is at
// the grandchild. Positions of 900000 + 200000 give 1100000 and fail at the child. The huge count
// is the largest unsigned 64-bit number, which would turn into -1 if read as signed.
const BadTemplate kBadTemplates[] = {
    {"NotAnObject", "[1, 2]", ": ", "must be a JSON object"},
    {"NameNotAString", R"({"name": 3})", ", at /name: ", "must be a string"},
    {"UnknownComponentType", R"({"components": [{"type": "Spinner"}]})", ", at /components/0/type: ",
     "unknown component type \"Spinner\""},
    {"ComponentWithoutType", R"({"components": [{"size": [1, 1, 1]}]})", ", at /components/0: ", "needs a \"type\""},
    {"ComponentsNotAList", R"({"components": {"type": "BoxCollider"}})", ", at /components: ", "must be a list"},
    {"FieldOfTheWrongType", R"({"components": [{"type": "BoxCollider", "isTrigger": "yes"}]})",
     ", at /components/0/isTrigger: ", "true or false"},
    {"MisspeltField", R"({"components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})", ", at /components/0/sise: ",
     "unknown member \"sise\""},
    {"ShortVectorDeepDown", R"({"children": [{}, {"children": [{"components": [{"type": "BoxCollider", "size": [1, 1]}]}]}]})",
     ", at /children/1/children/0/components/0/size: ", "a list of 3 numbers"},
    {"NegativeSize", R"({"components": [{"type": "BoxCollider", "size": [1, -1, 1]}]})", ", at /components/0/size: ",
     "must not be negative"},
    {"UnknownLayerName", R"({"layer": "Lava"})", ", at /layer: ", "no layer is named \"Lava\""},
    {"LayerOutOfRange", R"({"layer": 32})", ", at /layer: ", "0 to 31"},
    {"UnknownObjectMember", R"({"colour": "red"})", ", at /colour: ", "unknown member"},
    {"UnknownTransformMember", R"({"transform": {"rotation": [0, 0, 0, 1]}})", ", at /transform/rotation: ",
     "unknown member"},
    {"TransformNotAnObject", R"({"transform": [0, 0, 0]})", ", at /transform: ", "must be a JSON object"},
    {"ChildrenNotAList", R"({"children": {"name": "a"}})", ", at /children: ", "must be a list"},
    {"ChildNotAnObject", R"({"children": ["a"]})", ", at /children/0: ", "must be a JSON object"},
    {"UnknownEnumerationName", R"({"components": [{"type": "Rigidbody", "interpolation": "Smooth"}]})",
     ", at /components/0/interpolation: ", "must be one of None (0), Interpolate (1), Extrapolate (2)"},
    {"EnumerationNumberOutOfRange", R"({"components": [{"type": "Rigidbody", "collisionDetectionMode": 5}]})",
     ", at /components/0/collisionDetectionMode: ", "must be one of"},
    {"ZeroMass", R"({"components": [{"type": "Rigidbody", "mass": 0}]})", ", at /components/0/mass: ", "between"},
    {"VolumeAboveOne", R"({"components": [{"type": "AudioSource", "volume": 2}]})", ", at /components/0/volume: ",
     "between 0 and 1"},
    {"WholeNumberTooLargeForAFloat", R"({"transform": {"position": [0, 1e300, 0]}})", ", at /transform/position: ",
     "out of range"},
    {"ReferenceToNoObject", R"({"children": [{"name": "A"}], "components": [{"type": "Linker", "surface": "A/B"}]})",
     ", at /components/0/surface: ", "no object of the template has the path \"A/B\""},
    {"ReferenceToAnObjectWithoutTheComponent", R"({"children": [{"name": "A"}], "components": [{"type": "Linker", "trigger": "A"}]})",
     ", at /components/0/trigger: ", "the object \"A\" has no BoxCollider"},
    {"ReferenceNotAText", R"({"components": [{"type": "Linker", "self": 3}]})", ", at /components/0/self: ",
     "must be the path of an object"},
    {"ReferenceListNotAList", R"({"components": [{"type": "Linker", "rails": "A"}]})", ", at /components/0/rails: ",
     "must be a list of paths"},
    {"ReferenceListItemNotAText", R"({"children": [{"name": "A", "components": [{"type": "BoxCollider"}]}],
       "components": [{"type": "Linker", "rails": ["A", 2]}]})", ", at /components/0/rails/1: ", "must be the path of an object"},
    {"ReferenceListItemToNoObject", R"({"components": [{"type": "Linker", "rails": ["", "B"]}]})",
     ", at /components/0/rails/0: ", "the object \"\" has no BoxCollider"},
    {"InternalReferenceIsNoMember", R"({"components": [{"type": "Linker", "made": ""}]})", ", at /components/0/made: ",
     "unknown member"},
    {"SlashInAMemberName", R"({"a/b~c": 1})", ", at /a~1b~0c: ", "unknown member"},
    // Numbers beyond what the game can place, in every kind of field.
    {"HugeFloat", R"({"components": [{"type": "Slider", "maxValue": 1e30}]})", ", at /components/0/maxValue: ",
     "out of range (a template number lies within -1000000 to 1000000)"},
    {"HugeVectorPart", R"({"components": [{"type": "BoxCollider", "center": [0, -1e7, 0]}]})",
     ", at /components/0/center: ", "out of range"},
    {"HugeVector2Part", R"({"components": [{"type": "SpriteRenderer", "size": [1e30, 1]}]})", ", at /components/0/size: ",
     "out of range"},
    {"HugePosition", R"({"transform": {"position": [0, 0, 1e30]}})", ", at /transform/position: ", "out of range"},
    {"HugeScale", R"({"children": [{"transform": {"scale": [1e7, 1, 1]}}]})", ", at /children/0/transform/scale: ",
     "out of range"},
    {"HugeEuler", R"({"transform": {"euler": [1e30, 0, 0]}})", ", at /transform/euler: ", "out of range"},
    {"HugeColourPart", R"({"components": [{"type": "MeshRenderer", "color": [1, 1, 1e30]}]})", ", at /components/0/color: ",
     "from 0 to 1"},
    {"HugeRangedFloat", R"({"components": [{"type": "Rigidbody", "mass": 1e30}]})", ", at /components/0/mass: ",
     "between 1e-06 and 1000000"},
    {"NegativeCount", R"({"components": [{"type": "ParticleSystem", "burstCount": -1}]})",
     ", at /components/0/burstCount: ", "a whole number from 0 to 1000"},
    {"HugeCount", R"({"components": [{"type": "ParticleSystem", "burstCount": 18446744073709551615}]})",
     ", at /components/0/burstCount: ", "a whole number from 0 to 1000"},
    {"FractionalCount", R"({"components": [{"type": "ParticleSystem", "burstCount": 2.5}]})",
     ", at /components/0/burstCount: ", "a whole number from 0 to 1000"},
    {"TooShortParticleLife", R"({"components": [{"type": "ParticleSystem", "lifetime": -1}]})",
     ", at /components/0/lifetime: ", "between 0.01 and 60"},
    // Each value within range, but their product or sum along the tree is not.
    {"ScalesThatMultiplyPastTheRange",
     R"({"transform": {"scale": [1000, 1, 1]}, "children": [{"transform": {"scale": [1000, 1, 1]},
       "children": [{"name": "Far", "transform": {"scale": [10, 1, 1]}}]}]})",
     ", at /children/0/children/0/transform: ", "scales the object by more than 1000000"},
    {"PositionsThatAddPastTheRange",
     R"({"transform": {"position": [900000, 0, 0]}, "children": [{"transform": {"position": [200000, 0, 0]}}]})",
     ", at /children/0/transform: ", "places the object further than 1000000"},
};

// The last argument names each test after its row in place of a number, so a failing case can be
// picked out and run by name.
INSTANTIATE_TEST_SUITE_P(Cases, BadTemplates, ::testing::ValuesIn(kBadTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
