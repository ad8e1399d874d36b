/*
 * Casts rays at box colliders, first against a single box, then through physics::Raycast over the
 * whole scene, and last from screen points through a camera with physics::RaycastScreen. The
 * fixture fixes the screen size and offers helpers that build boxes and a main camera as scene
 * objects. Expected hits follow from each box's local centre and size, carried through its
 * object's place and its parent's scale.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

using namespace engine;

namespace {

class RenderColliderRaycast : public testing_support::CleanWorld {
protected:
    // The base set-up has to run first. The screen size is fixed because screen points depend on
    // it: (360, 640) is the middle.
    void SetUp() override {
        CleanWorld::SetUp();
        Device::SetScreenSize(720, 1280);
    }
    // The position is local, so with a parent it is measured in the parent's space.
    static BoxCollider* Box(const char* name, Vec3 pos, Vec3 center, Vec3 size,
                            SceneObject* parent = nullptr) {
        auto* o = SceneObject::Create(name, parent);
        o->SetLocalPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetCenter(center);
        c->SetSize(size);
        return c;
    }
    // The camera stands at z = -10 and looks along +z, towards the boxes near z = 0.
    static Camera* MakeCamera(bool ortho) {
        auto* o = SceneObject::Create("Camera");
        o->SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        cam->SetMain(true);
        return cam;
    }
};

TEST_F(RenderColliderRaycast, BoxesAreHitByTheirLocalCentreAndSizeOrMissed) {
    // A flat box (no depth), as the lane's map objects have, lifted by its centre.
    BoxCollider* box = Box("Box", {3, 1, 0}, {0, 0.25f, 0}, {2, 0.6f, 0});
    struct Case {
        Vec3 origin;
        bool hit;
    };
    // The box spans x from 2 to 4 and y from 0.95 to 1.55: the centre is 1 + 0.25 and half the
    // height is 0.3. So y = 0.96 hits and 0.9 misses.
    const Case cases[] = {
        {{3, 1.25f, -5}, true},      // the centre
        {{2.01f, 0.96f, -5}, true},  // just inside the lower left corner
        {{3, 0.9f, -5}, false},      // below: the centre lifts the box
        {{4.2f, 1.25f, -5}, false},  // right of it
        {{3, 1.25f, 1}, false},      // behind the ray's start
    };
    for (const Case& c : cases) {
        auto t = box->Raycast({c.origin, {0, 0, 1}}, 100);
        EXPECT_EQ(t.has_value(), c.hit) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (t) {
            // The box lies flat at z = 0 and the direction has length 1, so the distance is 0
            // minus the start's z, here 5.
            EXPECT_NEAR(*t, -c.origin.z, 1e-4f);
        }
    }
    EXPECT_FALSE(box->Raycast({{3, 1.25f, -5}, {0, 0, 1}}, 4.0f)) << "beyond the reach";
}

TEST_F(RenderColliderRaycast, TheParentsScaleAndPlaceCarryToTheBox) {
    auto* parent = SceneObject::Create("Lane");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    BoxCollider* box = Box("Box", {1, 0, 0}, {}, {1, 1, 1}, parent);  // world x 11.0 to 13.0
    // The parent doubles x and y: the centre is at 10 + 2 * 1 = 12 and each half side is 1. So
    // 12.9 is inside and 13.1 outside.
    EXPECT_TRUE(box->Raycast({{12.9f, 0.9f, -5}, {0, 0, 1}}, 100));
    EXPECT_FALSE(box->Raycast({{13.1f, 0, -5}, {0, 0, 1}}, 100));
}

TEST_F(RenderColliderRaycast, TheNearestActiveColliderWins) {
    BoxCollider* back = Box("Back", {0, 0, 2}, {}, {1, 1, 1});
    BoxCollider* front = Box("Front", {0, 0, 1}, {}, {1, 1, 1});
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front);
    // The distance is to the near face, not the centre: from z = -10 to 1 - 0.5 = 0.5.
    EXPECT_NEAR(hit->distance, 10.5f, 1e-4f);
    // An inactive object, a disabled collider and a destroyed object each drop out of the cast,
    // and the next box behind takes over if there is one.
    front->gameObject()->SetActive(false);
    hit = physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, back);
    back->SetEnabled(false);
    EXPECT_FALSE(physics::Raycast(ray, 100));
    DestroyImmediate(back->gameObject());
    EXPECT_FALSE(physics::Raycast(ray, 100));
}

TEST_F(RenderColliderRaycast, ScreenPointsCastThroughOrthographicAndPerspectiveCameras) {
    BoxCollider* box = Box("Box", {1.5f, 2, 0}, {}, {0.5f, 0.5f, 0});
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(ortho);
        // The box's place is projected to the screen and cast back, so both directions of the
        // camera's mapping must agree.
        const Vec3 at = cam->WorldToScreenPoint({1.5f, 2, 0});
        auto hit = physics::RaycastScreen(*cam, {at.x, at.y});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, box);
        EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);
        EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
        EXPECT_FALSE(physics::RaycastScreen(*cam, {at.x + 200, at.y}));
        // Removed so that the next pass has a single camera marked main.
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(RenderColliderRaycast, AnOrthographicCameraPicksAtEveryDepthItDraws) {
    // The camera stands level with the box (or past it), as the battle camera does.
    BoxCollider* level = Box("Level", {0, 0, 0}, {}, {1, 1, 0});
    Camera* cam = MakeCamera(true);
    cam->gameObject()->SetPosition({0, 0, 0});
    auto hit = physics::RaycastScreen(*cam, {360, 640});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, level);
    BoxCollider* behind = Box("Behind", {0, 0, -5}, {}, {1, 1, 0});
    hit = physics::RaycastScreen(*cam, {360, 640});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, behind) << "the nearest along the view, wherever the camera stands";
    // The far distance also bounds the cast behind the camera: the box at z = -5 is 5 away, more
    // than 4, so the level one is picked again.
    cam->SetFarClipPlane(4);
    hit = physics::RaycastScreen(*cam, {360, 640});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, level) << "beyond the far distance behind it";
}

}  // namespace
