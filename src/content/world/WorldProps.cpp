/*
 * Puts scenery into the shared Build, from single trees and benches up to buildings and whole bus
 * terminals. The shapes collect in its mesh batches until Finish flushes them, so these calls must
 * come first. Shapes in the props batch have no collider of their own; Building and Terminal add
 * one through Solid, which creates its object at once. Box places a shape by its foot, while Add
 * takes its centre.
 */
#include "content/world/WorldKit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace busway::content::worldkit {

// --- Props ----------------------------------------------------------------------------------

void Tree(Build& w, Vector3 p, float s, bool palm) {
    // Each draw here advances the generator the whole build shares, so adding, dropping or
    // reordering one changes whatever is drawn at random after it.
    Color leaves = w.Rand(0, 1) < 0.5f ? palette::leaf1 : palette::leaf2;
    leaves = Shade(leaves, w.Rand(0.85f, 1.1f));
    if (palm) {
        w.props.Add(*w.proto.cylinder, p + Vector3(0, 3.5f * s, 0), {0.35f * s, 7.0f * s, 0.35f * s}, 0, palette::trunk);
        for (int k = 0; k < 5; ++k) {
            float yaw = k * 72.0f + w.Rand(0, 30);
            Quaternion q = Euler(20, yaw, 0);
            // A frond is 3 * s long and centred 1.4 * s out, so its inner end reaches 0.1 * s past
            // the trunk's axis and leaves no gap. The pitch tips it 20 degrees down.
            Matrix4 at = glm::translate(Matrix4(1.0f), p + Vector3(0, 7.0f * s, 0) + q * Vector3(0, 0, 1.4f * s)) *
                         glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), Vector3(1.0f * s, 0.12f * s, 3.0f * s));
            w.props.Add(*w.proto.box, at, leaves);
        }
        return;
    }
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 1.2f * s, 0), {0.35f * s, 2.4f * s, 0.35f * s}, 0, palette::trunk);
    w.props.Add(*w.proto.sphere, p + Vector3(0, 3.2f * s, 0), Vector3(2.8f * s), w.Rand(0, 90), leaves);
    w.props.Add(*w.proto.sphere, p + Vector3(0.4f * s, 4.3f * s, 0.2f * s), Vector3(1.9f * s), 0, Shade(leaves, 1.08f));
}

// `towardRoad` must be flat and of unit length, since it is scaled straight into distances: the
// 1.9 arm centred 0.9 out spans -0.05 to 1.85, and the lamp head sits at its end.
void Lamp(Build& w, Vector3 p, Vector3 towardRoad) {
    float yaw = YawOf(towardRoad);
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 3.5f, 0), {0.18f, 7.0f, 0.18f}, 0, palette::metal);
    w.props.Add(*w.proto.box, p + Vector3(0, 7.0f, 0) + towardRoad * 0.9f, {0.14f, 0.14f, 1.9f}, yaw, palette::metal);
    w.props.Add(*w.proto.box, p + Vector3(0, 6.9f, 0) + towardRoad * 1.8f, {0.45f, 0.18f, 0.8f}, yaw, Color::FromHex(0xfff3c4));
}

void Bench(Build& w, Vector3 p, float yaw) {
    Quaternion q = Euler(0, yaw, 0);
    w.props.Box(p, {1.8f, 0.45f, 0.5f}, yaw, palette::trunk);
    w.props.Box(p + q * Vector3(0, 0.45f, -0.25f), {1.8f, 0.5f, 0.08f}, yaw, palette::trunk);
}

void Sign(Build& w, Vector3 p, float yaw, Color board) {
    w.props.Add(*w.proto.cylinder, p + Vector3(0, 1.6f, 0), {0.12f, 3.2f, 0.12f}, 0, palette::metal);
    w.props.Box(p + Vector3(0, 2.6f, 0), {2.4f, 1.3f, 0.1f}, yaw, board);
    w.props.Box(p + Vector3(0, 2.75f, 0) + Euler(0, yaw, 0) * Vector3(0, 0, -0.06f), {2.0f, 0.18f, 0.02f}, yaw, palette::marking);
}

void Fence(Build& w, const std::vector<Vector3>& line, float offset) {
    auto l = Resample(Offset(line, offset), 4.0f);
    for (size_t i = 0; i < l.size(); ++i) {
        w.props.Box(l[i], {0.12f, 1.2f, 0.12f}, 0, palette::metal);
        if (i + 1 < l.size()) {
            Vector3 d = l[i + 1] - l[i];
            for (float y : {0.5f, 1.0f})
                w.props.Box((l[i] + l[i + 1]) * 0.5f + Vector3(0, y, 0), {0.06f, 0.08f, glm::length(d)}, YawOf(d), palette::metal);
        }
    }
}

// A fixed box collider standing on its foot, for scenery the mesh batch draws.
void Solid(Transform* colliders, const char* name, Vector3 foot, Vector3 size, float yaw, bool camerasOnly) {
    auto* go = GameObject::Create(name, colliders);
    if (camerasOnly) go->layer = Physics::kQueryOnlyLayer;
    // The box is centred on its object, hence the lift by half the height. The position is local
    // to `colliders`, whose frame has to match the batch's, or collider and drawing part.
    go->transform().localPosition = foot + Vector3(0, size.y * 0.5f, 0);
    go->transform().localRotation = Euler(0, yaw, 0);
    go->AddComponent<BoxCollider>(Vector3(0.0f), size);
}

// A low-poly block with window bands and a roof, with a collider.
void Building(Build& w, Transform* colliders, Vector3 foot, Vector3 size, float yaw, Color wall) {
    w.props.Box(foot, size, yaw, wall);
    Quaternion q = Euler(0, yaw, 0);
    int floors = std::max(1, int(size.y / 3.2f));
    for (int f = 0; f < floors; ++f) {
        float y = 1.2f + f * 3.2f;
        // Keeps a band from rising above the wall, which can happen only in blocks lower than 2.5
        // units. A 9-unit hall gets int(9 / 3.2) = 2 bands, at 1.2 and 4.4.
        if (y + 1.3f > size.y) break;
        w.props.Box(foot + Vector3(0, y, 0), {size.x + 0.08f, 1.3f, size.z + 0.08f}, yaw, palette::glass);
    }
    Color roof = size.y > 14 ? Shade(wall, 0.7f) : palette::roof;
    w.props.Box(foot + Vector3(0, size.y, 0), {size.x + 0.6f, 0.5f, size.z + 0.6f}, yaw, roof);
    if (size.y > 14) w.props.Box(foot + Vector3(0, size.y + 0.5f, 0) + q * Vector3(size.x * 0.2f, 0, 0), {size.x * 0.3f, 2.0f, size.z * 0.3f}, yaw, palette::metal);
    Solid(colliders, "Building", foot, size, yaw);
}

// A bus terminal: paved plaza, the hall, platform canopies, bay markings.
// With `baysRight` the station's own bays stand on the right of the approach, so only the left
// gets a platform: one there would wall the bays off from the road.
void Terminal(Build& w, Transform* colliders, Vector3 end, Vector3 out, float roadHalf, const std::string& name,
              bool baysRight) {
    float yaw = YawOf(out);
    Vector3 side = RightOf(out);
    Vector3 plaza = end + out * 24.0f;
    SurfaceQuad(w, plaza, {30.0f, 24.0f}, yaw, palette::asphalt, true);
    // Bays.
    for (int k = -2; k <= 2; ++k) {
        Vector3 c = plaza + side * (k * 8.0f) + Vector3(0, kMarkY, 0);
        w.markings.Box(c + side * 4.0f, {0.2f, 0.02f, 16.0f}, yaw, palette::marking);
        // Each bay draws the line on its right, and the first also the one on its left. That gives
        // six lines, from -20 to 20 in steps of 8, round five bays.
        if (k == -2) w.markings.Box(c - side * 4.0f, {0.2f, 0.02f, 16.0f}, yaw, palette::marking);
    }
    // Hall at the far end.
    Building(w, colliders, plaza + out * 33.0f, {46.0f, 9.0f, 14.0f}, yaw, palette::wall);
    w.props.Box(plaza + out * 25.5f + Vector3(0, 9.0f, 0), {40.0f, 0.5f, 3.5f}, yaw, palette::busStripe);
    Sign(w, plaza + out * 25.0f + side * 18.0f, yaw + 180.0f, palette::accent);
    // Platforms with canopies on both sides of the approach.
    for (float s : {-1.0f, 1.0f}) {
        if (baysRight && s > 0) continue;
        // A platform is 5 wide, so its inner edge meets the road's: with `roadHalf` 8 the centre
        // is at 10.5 and the slab covers 8 to 13. Lengthwise it runs 1 unit into the plaza.
        Vector3 base = end - out * 26.0f + side * s * (roadHalf + 2.5f);
        w.roads.Box(base + Vector3(0, -0.0f, 0), {5.0f, 0.25f, 54.0f}, yaw, kPavement);
        w.props.Box(base - side * s * 2.4f, {0.3f, 0.3f, 54.0f}, yaw, kKerb);
        // Buses pull up at the kerb below the canopy's edge, so it stops short of the kerb by
        // more than a body overhangs its wheels; the cameras keep out of it.
        for (float d : {-22.0f, -8.0f, 8.0f, 22.0f}) {
            w.props.Box(base + out * d + side * s * 1.6f, {0.25f, 3.6f, 0.25f}, 0, palette::metal);
            Solid(colliders, "CanopyPillar", base + out * d + side * s * 1.6f, {0.25f, 3.6f, 0.25f}, 0, true);
        }
        // From the platform's centre the roof spans 1.8 toward the road and 2.7 away from it,
        // which leaves 0.7 to the slab's edge at 2.5.
        Vector3 roof = base + side * s * 0.45f + Vector3(0, 3.6f, 0);
        w.props.Box(roof, {4.5f, 0.3f, 50.0f}, yaw, palette::busStripe);
        Solid(colliders, "Canopy", roof, {4.5f, 0.3f, 50.0f}, yaw, true);
        for (float d : {-12.0f, 0.0f, 12.0f}) Bench(w, base + out * d + side * s * 1.4f, yaw + s * 90.0f);
        // The walkable quad matches the slab's 5 by 54 outline at its top, 0.25 up. The corners
        // use `side` without `s`, so both platforms wind the same way.
        w.nav.AddQuad(base + out * -27.0f - side * 2.5f + Vector3(0, 0.25f, 0), base + out * -27.0f + side * 2.5f + Vector3(0, 0.25f, 0),
                      base + out * 27.0f + side * 2.5f + Vector3(0, 0.25f, 0), base + out * 27.0f - side * 2.5f + Vector3(0, 0.25f, 0));
    }
    (void)name;
}

}  // namespace busway::content::worldkit
